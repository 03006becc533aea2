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

class TFAddModule;
class TFAddUsrPrm;
class TFMoveModule;
class UserPrompt;

// The slave editor: binds the pages of one slave to the SlaveEditor rules.
// The network editor prepares it with Prepare_Show, shows it modally and,
// after OK, takes fields() and fills its record through editor().
class TFProfi_Dev : public DialogFrame {
    Q_OBJECT
public:
    TFProfi_Dev(const Comon &comon, UserPrompt &prompt, TFAddModule *addModule, TFAddUsrPrm *addUsrPrm,
                TFMoveModule *moveModule, QWidget *parent = nullptr);
    ~TFProfi_Dev() override;

    void Set_Lang();
    // Decodes the slave's GSD file and fills every page. False (after a
    // message) when the file cannot be read: the dialog must not be shown.
    bool Prepare_Show(const SlaveInput &input, const SlaveFields &fields);
    SlaveFields fields() const;
    const SlaveEditor &editor() const { return m_editor; }

    QTabWidget *pages() const { return m_pages; }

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
    void manualModule();
    void changeManualModule(int slot);
    void modifyManualPrm();
    void Btn_OKClick();

    UserPrompt &m_prompt;
    SlaveEditor m_editor;
    TFAddModule *m_addModule;
    TFAddUsrPrm *m_addUsrPrm;
    TFMoveModule *m_moveModule;
    QList<std::pair<int, QWidget *>> m_texts; // language text index -> control
    QList<std::pair<int, QWidget *>> m_hints; // language text index -> tool tip

    QTabWidget *m_pages = nullptr;
    QLabel *m_idLabel = nullptr;
    QLabel *m_idModbusLabel = nullptr;
    QLineEdit *E_ID = nullptr;
    QLineEdit *E_ID_Modbus = nullptr;

    QTableWidget *ASG_Sel = nullptr;
    QTableWidget *ASG_Ava = nullptr;
    QTableWidget *ASG_Conf = nullptr;
    QList<QLabel *> m_summary;     // model, vendor, ident, GSD name, prm len, prm data
    QList<QLabel *> m_limitValues; // max input, output, data, modules
    QLabel *m_inUse = nullptr;
    QLabel *m_inUseValues = nullptr;
    QPushButton *Btn_Add_Mod = nullptr;
    QPushButton *Btn_Del_Mod = nullptr;
    QPushButton *Btn_Add_All = nullptr;
    QPushButton *Btn_Del_All = nullptr;
    QPushButton *Btn_Manual_Mod = nullptr;
    QPushButton *Btn_Mod_Up = nullptr;
    QPushButton *Btn_Mod_Down = nullptr;
    QPushButton *Btn_Mod_Pos = nullptr;
    QMenu *m_moveMenu = nullptr;
    QCheckBox *CB_Read_Mod_Conf = nullptr;
    QCheckBox *CB_SendBroadcast = nullptr;

    std::unique_ptr<ParamPage> m_userPage;
    std::unique_ptr<ParamPage> m_modulePage;
    QTableWidget *ACG_Sel_Prm = nullptr;
    QCheckBox *CB_Use_PRM_Man = nullptr;
    QPushButton *Btn_Man_Prm = nullptr;
    QLabel *L_Len_PRM_Man = nullptr;
    QLabel *L_PRM_Man = nullptr;

    QList<std::pair<QLabel *, bool TGSD_File::*>> m_marks;
    QLabel *m_legendYes = nullptr;
    QLabel *m_legendNo = nullptr;

    QCheckBox *CB_En_Sync = nullptr;
    QCheckBox *CB_En_Freeze = nullptr;
    QCheckBox *CB_En_PROFI_TO = nullptr;
    QCheckBox *CB_En_Modbus_TO = nullptr;
    QLineEdit *E_TO_Modbus = nullptr;
    QLabel *m_toUnit = nullptr;

    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    bool m_filling = false;
};

} // namespace gw
