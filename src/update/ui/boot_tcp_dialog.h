#pragma once

#include <array>

#include "app/ui/dialog_frame.h"
#include "update/ping.h"
#include "update/updater_call.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace gw {

class UserPrompt;

// Update Firmware from Ethernet: the device address (checked by a ping),
// then the four update options and Execute, which hands the job to the
// variant's updater. The options stay as the user left them.
class TFBootTCP : public DialogFrame {
    Q_OBJECT
public:
    // `runner` empty: the updater runs under the progress indicator.
    TFBootTCP(Comon &comon, UserPrompt &prompt, PingTools pingTools = {}, ProgramRunner runner = {},
              QWidget *parent = nullptr);
    void Set_Lang();

    int BACnetType = 0; // set by the main window before showing (variant 7)

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString address() const;
    UpdateOptions options() const;
    void pingClicked();
    void nextClicked();
    void executeClicked();

    Comon &m_settingsOwner;
    UserPrompt &m_prompt;
    PingTools m_pingTools;
    ProgramRunner m_runner;
    bool Esegui_Ping = false;

    QStackedWidget *m_pages = nullptr;
    QLabel *L_Address = nullptr;
    QLabel *L_Check = nullptr;
    QLabel *L_Result = nullptr;
    QLabel *L_Options = nullptr;
    std::array<QLineEdit *, 4> E_IP{};
    QPushButton *B_Ping = nullptr;
    QPushButton *B_Cancel = nullptr;
    QPushButton *B_Next = nullptr;
    QPushButton *B_Execute = nullptr;
    QCheckBox *CB_Firmware = nullptr;
    QCheckBox *CB_ReadFirmware = nullptr;
    QCheckBox *CB_Project = nullptr;
    QCheckBox *CB_ReadProject = nullptr;
};

} // namespace gw
