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
class TFAddModule : public DialogFrame {
    Q_OBJECT
public:
    TFAddModule(const Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    void Set_Lang();

    // Before showing: the title, the name field (its initial text stays
    // "E_Desc_Mod" until a caller sets one) and the identifier bytes shown.
    void prepare(const QString &title, const QString &name, const std::uint8_t *bytes, int len);
    QString moduleName() const;
    // Valid after OK.
    const ModuleConfigRead &result() const { return m_result; }

private:
    void Btn_OKClick();

    UserPrompt &m_prompt;
    ModuleConfigRead m_result;
    QLabel *m_descLabel = nullptr;
    QLabel *m_confLabel = nullptr;
    QLineEdit *E_Desc_Mod = nullptr;
    QTableWidget *ASG_Add_Mod = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

// Takes user parameter bytes typed by hand.
class TFAddUsrPrm : public DialogFrame {
    Q_OBJECT
public:
    TFAddUsrPrm(const Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    void Set_Lang();

    void prepare(int count, const std::uint8_t *bytes);
    // Valid after OK.
    const UserPrmRead &result() const { return m_result; }

private:
    void resizeGrid();
    void Btn_OKClick();

    UserPrompt &m_prompt;
    UserPrmRead m_result;
    QLabel *m_countLabel = nullptr;
    QLabel *m_bytesLabel = nullptr;
    QLineEdit *E_Num_Usr_Prm = nullptr;
    QTableWidget *ASG_Add_Usr_Prm = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

// Asks for the new slot of a selected module.
class TFMoveModule : public DialogFrame {
    Q_OBJECT
public:
    TFMoveModule(const Comon &comon, QWidget *parent = nullptr);
    void Set_Lang();

    // Offers the slots 1..count with `current` (0-based) preselected.
    void prepare(int count, int current);
    int position() const; // 0-based

private:
    QLabel *m_label = nullptr;
    QComboBox *CB_Pos = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

// Sets the master's watchdog factors; the result label shows the time.
class TFMasterOptions : public DialogFrame {
    Q_OBJECT
public:
    TFMasterOptions(const Comon &comon, QWidget *parent = nullptr);
    void Set_Lang();

    void setFactors(const QString &fact1, const QString &fact2);
    QString fact1() const;
    QString fact2() const;

private:
    void updateResult();
    void Btn_OKClick();

    QLabel *m_factorLabel = nullptr;
    QLabel *m_f1Label = nullptr;
    QLabel *m_f2Label = nullptr;
    QLabel *m_times1 = nullptr;
    QLabel *m_equals = nullptr;
    QLabel *L_Result = nullptr;
    QLineEdit *E_Fact1 = nullptr;
    QLineEdit *E_Fact2 = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
