#pragma once

#include <QString>

#include "app/ui/dialog_frame.h"

class QLabel;
class QLineEdit;

namespace gw {

class AppContext;
class UserPrompt;

// The dialog that asks for the user's part of the GSDML file name between
// its two fixed parts; a blank or a minus is refused and the dialog stays.
class ProfinetFileNameDialog : public DialogFrame {
    Q_OBJECT
public:
    ProfinetFileNameDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    void applyTexts();
    // Empties the user part, shows the fixed parts of `date` and runs the dialog.
    int ask(const QDate &date);
    QString userPart() const;

private:
    void confirm();

    UserPrompt &m_prompt;
    QLabel *m_selectLabel = nullptr;
    QLabel *m_fixedPart1Caption = nullptr;
    QLabel *m_userPartCaption = nullptr;
    QLabel *m_fixedPart2Caption = nullptr;
    QLabel *m_fixedPart1 = nullptr;
    QLineEdit *m_userPartEdit = nullptr;
    QLabel *m_fixedPart2 = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

// The main window's step "GSD File" (variant 3).
void runGsdFileStep(QWidget *parent, const AppContext &context, UserPrompt &prompt);
// The network editor's "EDS File" (variants 8 and 13).
void runEdsFileStep(QWidget *parent, const AppContext &context, UserPrompt &prompt);
// The main window's step "PROFINET XML" (variant 6).
void runGsdmlStep(QWidget *parent, const AppContext &context, UserPrompt &prompt, ProfinetFileNameDialog &nameDialog);

} // namespace gw
