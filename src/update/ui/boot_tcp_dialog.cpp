/*
 * Leads the user from a device address to a network update in two stacked pages. The address page
 * has four fields and a ping; Esegui_Ping records whether the last ping since the dialog was shown
 * found the device, and Next goes on only when it is set. Next also stores the address in the
 * shared settings, from which showEvent fills the fields the next time. Execute reads the address
 * fields and check boxes again, runs the updater and shows a message only on failure.
 */
#include "update/ui/boot_tcp_dialog.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/ui/program_indicator.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "update/ui/update_pages.h"

namespace gw {

// The base class is content with a const Comon, so the writable reference is kept separately in
// m_settingsOwner for nextClicked to store the address. An empty `runner` is replaced by one that
// shows the progress indicator over this dialog.
TFBootTCP::TFBootTCP(Comon &comon, UserPrompt &prompt, PingTools pingTools, ProgramRunner runner, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBootTCP"), parent), m_settingsOwner(comon), m_prompt(prompt),
      m_pingTools(std::move(pingTools)), m_runner(std::move(runner))
{
    if (!m_runner)
        m_runner = [this](const ProgramCall &call) { return runProgramWithIndicator(this, call); };

    m_pages = new QStackedWidget(this);
    auto *addressPage = new QWidget(m_pages);
    addressPage->setObjectName(QStringLiteral("P_Address"));
    auto *a = new QVBoxLayout(addressPage);
    L_Address = new QLabel(addressPage);
    a->addWidget(L_Address);
    auto *fields = new QHBoxLayout;
    for (size_t i = 0; i < E_IP.size(); ++i) {
        E_IP[i] = new QLineEdit(QStringLiteral("0"), addressPage);
        E_IP[i]->setObjectName(QStringLiteral("E_IP%1").arg(i + 1));
        E_IP[i]->setMaxLength(3);
        // The dialog sees the key presses of each field before the field does, which lets
        // eventFilter take the "." away.
        E_IP[i]->installEventFilter(this);
        fields->addWidget(E_IP[i]);
    }
    a->addLayout(fields);
    L_Check = new QLabel(addressPage);
    a->addWidget(L_Check);
    auto *pingRow = new QHBoxLayout;
    B_Ping = makeButton(QStringLiteral("B_Ping"), QStyle::SP_MediaPlay, addressPage);
    L_Result = new QLabel(addressPage);
    L_Result->setObjectName(QStringLiteral("L_Result"));
    pingRow->addWidget(B_Ping);
    pingRow->addWidget(L_Result, 1);
    a->addLayout(pingRow);
    addCancelNextRow(a, addressPage, B_Cancel, B_Next);

    m_pages->addWidget(addressPage);
    // This call has to fill in the four check boxes and B_Execute, all null until now, before they
    // are connected and given their texts.
    addOptionsPage(m_pages, L_Options,
                   {{&CB_Firmware, "CB_Firmware"},
                    {&CB_ReadFirmware, "CB_ReadFirmware"},
                    {&CB_Project, "CB_Project"},
                    {&CB_ReadProject, "CB_ReadProject"}},
                   B_Execute);
    body()->addWidget(m_pages);

    connect(B_Ping, &QPushButton::clicked, this, &TFBootTCP::pingClicked);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Next, &QPushButton::clicked, this, &TFBootTCP::nextClicked);
    connect(B_Execute, &QPushButton::clicked, this, &TFBootTCP::executeClicked);
    Set_Lang();
}

void TFBootTCP::Set_Lang()
{
    setWindowTitle(m_comon.text(147));
    setSubtitle(m_comon.text(147));
    L_Address->setText(m_comon.text(148) + m_comon.variant.deviceCode());
    L_Check->setText(m_comon.text(149));
    B_Ping->setText(m_comon.text(150));
    B_Cancel->setText(m_comon.text(151));
    B_Next->setText(m_comon.text(152));
    L_Options->setText(m_comon.text(153));
    CB_Firmware->setText(m_comon.text(154));
    CB_ReadFirmware->setText(m_comon.text(155));
    CB_Project->setText(m_comon.text(156));
    CB_ReadProject->setText(m_comon.text(157));
    B_Execute->setText(m_comon.text(158));
}

// Shows the address page with the stored address. If that does not split into four valid parts,
// the fields keep what they had, which is "0" in each on the first showing. The ping result is
// cleared, so every showing needs a new ping before Next works.
void TFBootTCP::showEvent(QShowEvent *event)
{
    m_pages->setCurrentIndex(0);
    const IpParts parts = Split_IP(m_comon.settings.Device_IP);
    if (parts.valid)
        for (size_t i = 0; i < E_IP.size(); ++i)
            E_IP[i]->setText(parts.parts[i]);
    Esegui_Ping = false;
    L_Result->clear();
    DialogFrame::showEvent(event);
}

bool TFBootTCP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")) {
        for (size_t i = 0; i < E_IP.size(); ++i)
            if (watched == E_IP[i]) {
                if (i + 1 < E_IP.size())
                    E_IP[i + 1]->setFocus();
                return true; // the "." is never typed
            }
    }
    return DialogFrame::eventFilter(watched, event);
}

QString TFBootTCP::address() const
{
    QStringList parts;
    for (const QLineEdit *e : E_IP)
        parts << e->text();
    return parts.join(u'.');
}

UpdateOptions TFBootTCP::options() const
{
    return {CB_Firmware->isChecked(), CB_ReadFirmware->isChecked(), CB_Project->isChecked(),
            CB_ReadProject->isChecked()};
}

void TFBootTCP::pingClicked()
{
    // Cleared before the ping, so an earlier success does not outlast a new attempt that fails.
    Esegui_Ping = false;
    B_Ping->setEnabled(false);
    const PingOutcome outcome = pingOnce(address(), m_pingTools);
    B_Ping->setEnabled(true);
    const bool found = outcome.kind == PingOutcome::Kind::Found;
    Esegui_Ping = found;
    // Found shows text 159, NotFound 160 and every other outcome 161. The reason goes into the
    // tooltip, which is replaced on each ping.
    const int text = found ? 159 : outcome.kind == PingOutcome::Kind::NotFound ? 160 : 161;
    L_Result->setStyleSheet(found ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    L_Result->setText(m_comon.text(text));
    L_Result->setToolTip(outcome.reason);
}

void TFBootTCP::nextClicked()
{
    if (!Esegui_Ping) {
        m_prompt.error(m_comon.text(162));
        return;
    }
    m_pages->setCurrentIndex(1);
    // The shared settings change here, on Next, so the address is remembered even if the user then
    // closes the dialog without running an update.
    m_settingsOwner.settings.Device_IP = address();
}

void TFBootTCP::executeClicked()
{
    // Only the address, the options and the BACnet type are set; the port and bit rate belong to
    // the serial dialogs and stay at their defaults.
    UpdateRequest request;
    request.ip = address();
    request.options = options();
    request.bacnetType = BACnetType;
    const UpdateRun run = runUpdate(m_comon, request, m_runner);
    if (!run.succeeded())
        m_prompt.error(run.message());
}

} // namespace gw
