#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace gw {

class AppContext;
class UserPrompt;

// Open Configuration: lists the project folders under PROJECTS; on OK the
// main window opens `chosenProject`.
class OpenProjectDialog : public DialogFrame {
    Q_OBJECT
public:
    OpenProjectDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    void applyTexts();

    QString chosenProject;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void confirm();

    UserPrompt &m_prompt;
    QLabel *m_label = nullptr;
    QListWidget *m_projectList = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
