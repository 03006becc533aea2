#pragma once

#include <functional>

#include "update/ui/update_dialog.h"
#include "update/ui/update_pages.h"
#include "update/updater_call.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace gw {

class UserPrompt;

// Lists the serial ports the system offers (serialPorts).
using PortLister = std::function<QStringList()>;

// Update Device by CAN bus: the converter's port and the CAN bit rate, then
// the four update options and Execute.
class CanUpdateDialog : public UpdateDialog {
    Q_OBJECT
public:
    CanUpdateDialog(const AppContext &context, UserPrompt &prompt, PortLister ports = {}, ProgramRunner runner = {},
                    QWidget *parent = nullptr);
    void applyTexts();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPorts();
    void nextClicked();
    void executeClicked();

    PortLister m_ports;
    QStackedWidget *m_pages = nullptr;
    QLabel *m_portLabel = nullptr;
    QLabel *m_bitRateLabel = nullptr;
    QLabel *m_optionsLabel = nullptr;
    QListWidget *m_portList = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QComboBox *m_bitRateBox = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_nextButton = nullptr;
    QPushButton *m_executeButton = nullptr;
    UpdateOptionBoxes m_optionBoxes;
};

// The generic update dialog in its USB form (formType 2): port, update
// choice and Read Back on one page.
class UsbUpdateDialog : public UpdateDialog {
    Q_OBJECT
public:
    UsbUpdateDialog(const AppContext &context, UserPrompt &prompt, PortLister ports = {}, ProgramRunner runner = {},
                    QWidget *parent = nullptr);
    void applyTexts();

    int formType = 2;
    int updateOption = 0;
    bool readBack = true;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void refreshPorts();
    void executeClicked();

    PortLister m_ports;
    QLabel *m_portLabel = nullptr;
    QLabel *m_optionsLabel = nullptr;
    QListWidget *m_portList = nullptr;
    QPushButton *m_refreshButton = nullptr;
    QComboBox *m_updateChoice = nullptr;
    QCheckBox *m_readBackCheck = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_executeButton = nullptr;
};

} // namespace gw
