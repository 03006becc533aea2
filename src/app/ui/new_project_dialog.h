#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

class AppContext;
class UserPrompt;

// New Configuration: creates an empty project folder under PROJECTS and
// makes it the open project.
class NewProjectDialog : public DialogFrame {
    Q_OBJECT
public:
    NewProjectDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    void applyTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void confirm();

    AppContext &m_project;
    UserPrompt &m_prompt;
    QLabel *m_label = nullptr;
    QLineEdit *m_nameEdit = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
