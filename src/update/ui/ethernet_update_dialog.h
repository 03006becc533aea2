#pragma once

#include <array>

#include "update/ui/update_dialog.h"
#include "update/ui/update_pages.h"
#include "update/ping.h"
#include "update/updater_call.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;

namespace gw {

class UserPrompt;

// Update Firmware from Ethernet: the device address (checked by a ping),
// then the four update options and Execute, which hands the job to the
// variant's updater. The options stay as the user left them.
class EthernetUpdateDialog : public UpdateDialog {
    Q_OBJECT
public:
    // `runner` empty: the updater runs under the progress indicator.
    EthernetUpdateDialog(AppContext &context, UserPrompt &prompt, PingTools pingTools = {}, ProgramRunner runner = {},
                         QWidget *parent = nullptr);
    void applyTexts();

    int bacnetType = 0; // set by the main window before showing (variant 7)

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QString address() const;
    UpdateOptions options() const;
    void pingClicked();
    void nextClicked();
    void executeClicked();

    AppContext &m_settingsOwner;
    PingTools m_pingTools;
    bool m_pingFound = false;
    bool m_addressTyped = false; // the user typed in the address fields since the dialog was shown

    QStackedWidget *m_pages = nullptr;
    QLabel *m_addressLabel = nullptr;
    QLabel *m_checkLabel = nullptr;
    QLabel *m_resultLabel = nullptr;
    QLabel *m_optionsLabel = nullptr;
    std::array<QLineEdit *, 4> m_addressEdits{};
    QPushButton *m_pingButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_executeButton = nullptr;
    UpdateOptionBoxes m_optionBoxes;
};

} // namespace gw
