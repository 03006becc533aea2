#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace gw {

class Comon;
class UserPrompt;

// New Configuration: creates an empty project folder under PROJECTS and
// makes it the open project.
class TFsaveproj : public DialogFrame {
    Q_OBJECT
public:
    TFsaveproj(Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void Btn_OKClick();

    Comon &m_project;
    UserPrompt &m_prompt;
    QLabel *m_label = nullptr;
    QLineEdit *E_New_Proj = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
