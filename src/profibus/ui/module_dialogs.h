#pragma once

#include "app/ui/dialog_frame.h"
#include "profibus/module_dialogs.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QTableWidget;

namespace gw {

class UserPrompt;

// A byte grid of 16 hexadecimal cells per row; the row offsets are its
// vertical headings.
QTableWidget *makeByteGrid(const QString &objectName, int rows, bool editable, QWidget *parent);

// Takes the name and identifier bytes of a module defined by hand.
class ManualModuleDialog : public DialogFrame {
    Q_OBJECT
public:
    ManualModuleDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    void applyTexts();

    // Before showing: the title, the name field (its initial text stays
    // "E_Desc_Mod" until a caller sets one) and the identifier bytes shown.
    // The cells show the bytes, as many as the two rows hold.
    void prepare(const QString &title, const QString &name, const GsdConfigBytes &bytes);
    QString moduleName() const;
    // Valid after OK.
    const ModuleConfigRead &result() const { return m_result; }

private:
    void confirm();

    UserPrompt &m_prompt;
    ModuleConfigRead m_result;
    QLabel *m_nameLabel = nullptr;
    QLabel *m_configLabel = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QTableWidget *m_configGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Takes user parameter bytes typed by hand.
class ManualParametersDialog : public DialogFrame {
    Q_OBJECT
public:
    ManualParametersDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    void applyTexts();

    void prepare(int count, const std::uint8_t *bytes);
    // Valid after OK.
    const UserPrmRead &result() const { return m_result; }

private:
    void resizeGrid();
    void confirm();

    UserPrompt &m_prompt;
    UserPrmRead m_result;
    QLabel *m_countLabel = nullptr;
    QLabel *m_bytesLabel = nullptr;
    QLineEdit *m_countEdit = nullptr;
    QTableWidget *m_bytesGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Asks for the new slot of a selected module.
class MoveModuleDialog : public DialogFrame {
    Q_OBJECT
public:
    MoveModuleDialog(const AppContext &context, QWidget *parent = nullptr);
    void applyTexts();

    // Offers the slots 1..count with `current` (0-based) preselected.
    void prepare(int count, int current);
    int position() const; // 0-based

private:
    QLabel *m_label = nullptr;
    QComboBox *m_positionCombo = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// Sets the master's watchdog factors; the result label shows the time.
class MasterOptionsDialog : public DialogFrame {
    Q_OBJECT
public:
    MasterOptionsDialog(const AppContext &context, QWidget *parent = nullptr);
    void applyTexts();

    void setFactors(const QString &fact1, const QString &fact2);
    QString fact1() const;
    QString fact2() const;

private:
    void updateResult();
    void confirm();

    QLabel *m_factorLabel = nullptr;
    QLabel *m_f1Label = nullptr;
    QLabel *m_f2Label = nullptr;
    QLabel *m_times1 = nullptr;
    QLabel *m_equals = nullptr;
    QLabel *m_watchdogTimeLabel = nullptr;
    QLineEdit *m_factor1Edit = nullptr;
    QLineEdit *m_factor2Edit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
