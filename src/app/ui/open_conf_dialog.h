#pragma once

#include "app/ui/dialog_frame.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace gw {

class Comon;
class UserPrompt;

// Open Configuration: lists the project folders under PROJECTS; on OK the
// main window opens `Name_Conf`.
class TFOpenConf : public DialogFrame {
    Q_OBJECT
public:
    TFOpenConf(const Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    void Set_Lang();

    QString Name_Conf;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fillList();
    void Btn_OKClick();

    UserPrompt &m_prompt;
    QLabel *m_label = nullptr;
    QListWidget *LB_Conf = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
