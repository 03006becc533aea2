#pragma once

#include <functional>

#include "app/ui/dialog_frame.h"
#include "update/updater_call.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace gw {

class UserPrompt;

// Lists the serial ports the system offers (Enum_COM_Ports).
using PortLister = std::function<QStringList()>;

// Update Device by CAN bus: the converter's port and the CAN bit rate, then
// the four update options and Execute.
class TFBootCAN : public DialogFrame {
    Q_OBJECT
public:
    TFBootCAN(const Comon &comon, UserPrompt &prompt, PortLister ports = {}, ProgramRunner runner = {},
              QWidget *parent = nullptr);
    void Set_Lang();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPorts();
    void nextClicked();
    void executeClicked();

    UserPrompt &m_prompt;
    PortLister m_ports;
    ProgramRunner m_runner;
    QStackedWidget *m_pages = nullptr;
    QLabel *L_Port = nullptr;
    QLabel *L_BaudRate = nullptr;
    QLabel *L_Options = nullptr;
    QListWidget *LB_Ports = nullptr;
    QPushButton *B_Refresh = nullptr;
    QComboBox *CB_BaudRate = nullptr;
    QPushButton *B_Cancel = nullptr;
    QPushButton *B_Next = nullptr;
    QPushButton *B_Execute = nullptr;
    QCheckBox *CB_Firmware = nullptr;
    QCheckBox *CB_ReadFirmware = nullptr;
    QCheckBox *CB_Configuration = nullptr;
    QCheckBox *CB_ReadConfiguration = nullptr;
};

// The generic update dialog in its USB form (Form_Type 2): port, update
// choice and Read Back on one page.
class TFBoot : public DialogFrame {
    Q_OBJECT
public:
    TFBoot(const Comon &comon, UserPrompt &prompt, PortLister ports = {}, ProgramRunner runner = {},
           QWidget *parent = nullptr);
    void Set_Lang();

    int Form_Type = 2;
    int Update_Option = 0;
    bool UpOpt_ReadBack = true;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPorts();
    void executeClicked();

    UserPrompt &m_prompt;
    PortLister m_ports;
    ProgramRunner m_runner;
    QLabel *L_Port = nullptr;
    QLabel *L_Options = nullptr;
    QListWidget *LB_Ports = nullptr;
    QPushButton *B_Refresh = nullptr;
    QComboBox *CB_Option = nullptr;
    QCheckBox *CB_ReadBack = nullptr;
    QPushButton *B_Cancel = nullptr;
    QPushButton *B_Execute = nullptr;
};

} // namespace gw
