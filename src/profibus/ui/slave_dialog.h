#pragma once

#include <QList>
#include <memory>
#include <utility>

#include "app/ui/dialog_frame.h"
#include "profibus/slave_editor.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QTabWidget;
class QTableWidget;

namespace gw {

class ManualModuleDialog;
class ManualParametersDialog;
class MoveModuleDialog;
class UserPrompt;

// The slave editor: binds the pages of one slave to the SlaveEditor rules.
// The network editor prepares it with prepare(), shows it modally and,
// after OK, takes fields() and fills its record through editor().
class SlaveDialog : public DialogFrame {
    Q_OBJECT
public:
    SlaveDialog(const AppContext &context, UserPrompt &prompt, ManualModuleDialog *manualModule,
                ManualParametersDialog *manualParameters, MoveModuleDialog *moveModule, QWidget *parent = nullptr);
    ~SlaveDialog() override;

    void applyTexts();
    // Decodes the slave's GSD file and fills every page. False (after a
    // message) when the file cannot be read: the dialog must not be shown.
    bool prepare(const SlaveInput &input, const SlaveFields &fields);
    SlaveFields fields() const;
    const SlaveEditor &editor() const { return m_editor; }

    QTabWidget *pages() const { return m_pages; }

protected:
    // Enter in the catalogue inserts its current module, but only while the
    // catalogue has the focus; everywhere else Enter means OK.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct ParamPage;

    void buildModulePage();
    std::unique_ptr<ParamPage> buildParamPage(PrmPage kind, QWidget *page);
    void buildCapabilityPage();
    void buildOptionsPage();

    void setFields(const SlaveFields &fields);
    void refreshAll();
    void refreshModules();
    void refreshParamPage(ParamPage &page);
    void refreshValueSide(ParamPage &page);
    void refreshCapabilities();
    void showConfig(int catalogueRow);
    int selectedSlot() const;
    void selectSlot(int slot);
    int paramSlot(const ParamPage &page) const;
    int paramRow(const ParamPage &page) const;

    void insertModule();
    void moveInPosition();
    void addManualModule();
    void changeManualModule(int slot);
    void modifyManualPrm();
    void confirm();

    UserPrompt &m_prompt;
    SlaveEditor m_editor;
    ManualModuleDialog *m_manualModule;
    ManualParametersDialog *m_manualParameters;
    MoveModuleDialog *m_moveModule;
    QList<std::pair<int, QWidget *>> m_texts; // language text index -> control
    QList<std::pair<int, QWidget *>> m_hints; // language text index -> tool tip

    QTabWidget *m_pages = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_modbusAddressLabel = nullptr;
    QLineEdit *m_addressEdit = nullptr;
    QLineEdit *m_modbusAddressEdit = nullptr;

    QTableWidget *m_selectedModulesGrid = nullptr;
    QTableWidget *m_availableModulesGrid = nullptr;
    QTableWidget *m_moduleConfigGrid = nullptr;
    QList<QLabel *> m_summary;     // model, vendor, ident, GSD name, prm len, prm data
    QList<QLabel *> m_limitValues; // max input, output, data, modules
    QLabel *m_inUse = nullptr;
    QLabel *m_inUseValues = nullptr;
    QPushButton *m_addModuleButton = nullptr;
    QPushButton *m_removeModuleButton = nullptr;
    QPushButton *m_addAllButton = nullptr;
    QPushButton *m_removeAllButton = nullptr;
    QPushButton *m_manualModuleButton = nullptr;
    QPushButton *m_moveUpButton = nullptr;
    QPushButton *m_moveDownButton = nullptr;
    QPushButton *m_moveToButton = nullptr;
    QMenu *m_moveMenu = nullptr;
    QCheckBox *m_readConfigCheck = nullptr;
    QCheckBox *m_broadcastCheck = nullptr;

    std::unique_ptr<ParamPage> m_userPage;
    std::unique_ptr<ParamPage> m_modulePage;
    QTableWidget *m_prmModulesGrid = nullptr;
    QCheckBox *m_useManualPrmCheck = nullptr;
    QPushButton *m_manualPrmButton = nullptr;
    QLabel *m_manualLengthLabel = nullptr;
    QLabel *m_manualBytesLabel = nullptr;

    QList<std::pair<QLabel *, bool GsdFile::*>> m_marks;
    QLabel *m_legendYes = nullptr;
    QLabel *m_legendNo = nullptr;

    QCheckBox *m_syncCheck = nullptr;
    QCheckBox *m_freezeCheck = nullptr;
    QCheckBox *m_profibusTimeoutCheck = nullptr;
    QCheckBox *m_modbusTimeoutCheck = nullptr;
    QLineEdit *m_modbusTimeoutEdit = nullptr;
    QLabel *m_toUnit = nullptr;

    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    bool m_filling = false;
};

} // namespace gw
