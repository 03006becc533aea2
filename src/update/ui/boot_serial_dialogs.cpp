/*
 * Two dialogs that gather a serial port and update options, build an UpdateRequest from them and
 * pass it to runUpdate. TFBootCAN spreads this over two stacked pages and tests for a port on
 * Next; TFBoot has one page and tests on Execute. Both use the port lister and program runner
 * given by the caller, or a default when these are empty, and refill the port list when shown. The
 * widgets themselves hold the choices until Execute reads them, and a run that succeeds brings up
 * no message from here.
 */
#include "update/ui/boot_serial_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/ui/program_indicator.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "update/ui/update_pages.h"

namespace gw {

namespace {

// Used on showing and on Refresh. Clearing drops the user's selection, so the first port becomes
// current again; with no ports no row is current and selectedPort returns an empty string.
void fillPorts(QListWidget *list, const PortLister &ports)
{
    list->clear();
    list->addItems(ports());
    if (list->count() > 0)
        list->setCurrentRow(0);
}

// An empty result means that no row is current, which TFBootCAN::nextClicked and
// TFBoot::executeClicked test for before going on.
QString selectedPort(const QListWidget *list)
{
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

void reportFailure(UserPrompt &prompt, const UpdateRun &run)
{
    if (!run.succeeded())
        prompt.error(run.message());
}

} // namespace

TFBootCAN::TFBootCAN(const Comon &comon, UserPrompt &prompt, PortLister ports, ProgramRunner runner, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBootCAN"), parent), m_prompt(prompt),
      m_ports(ports ? std::move(ports) : PortLister(Enum_COM_Ports)), m_runner(std::move(runner))
{
    // The default runner hands this dialog to the indicator, so it can only be made here, where
    // `this` exists, and must not be called after the dialog is gone.
    if (!m_runner)
        m_runner = [this](const ProgramCall &call) { return runProgramWithIndicator(this, call); };
    m_pages = new QStackedWidget(this);

    auto *portPage = new QWidget(m_pages);
    portPage->setObjectName(QStringLiteral("P_Port"));
    auto *p = new QVBoxLayout(portPage);
    L_Port = new QLabel(portPage);
    p->addWidget(L_Port);
    auto *portRow = new QHBoxLayout;
    LB_Ports = new QListWidget(portPage);
    LB_Ports->setObjectName(QStringLiteral("LB_Ports"));
    B_Refresh = makeButton(QStringLiteral("B_Refresh"), QStyle::SP_BrowserReload, portPage);
    portRow->addWidget(LB_Ports, 1);
    portRow->addWidget(B_Refresh);
    p->addLayout(portRow);
    L_BaudRate = new QLabel(portPage);
    p->addWidget(L_BaudRate);
    CB_BaudRate = new QComboBox(portPage);
    CB_BaudRate->setObjectName(QStringLiteral("CB_BaudRate"));
    p->addWidget(CB_BaudRate);
    addCancelNextRow(p, portPage, B_Cancel, B_Next);

    m_pages->addWidget(portPage);
    // The check box pointers and B_Execute are still null here. They go in by address for
    // addOptionsPage to fill, and have to be set before the connects and Set_Lang below use them.
    addOptionsPage(m_pages, L_Options,
                   {{&CB_Firmware, "CB_Firmware"},
                    {&CB_ReadFirmware, "CB_ReadFirmware"},
                    {&CB_Configuration, "CB_Configuration"},
                    {&CB_ReadConfiguration, "CB_ReadConfiguration"}},
                   B_Execute);
    body()->addWidget(m_pages);

    connect(B_Refresh, &QPushButton::clicked, this, &TFBootCAN::refreshPorts);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Next, &QPushButton::clicked, this, &TFBootCAN::nextClicked);
    connect(B_Execute, &QPushButton::clicked, this, &TFBootCAN::executeClicked);
    Set_Lang();
}

void TFBootCAN::Set_Lang()
{
    setWindowTitle(m_comon.text(944));
    setSubtitle(m_comon.text(945));
    B_Refresh->setToolTip(m_comon.text(946));
    L_Port->setText(m_comon.text(947));
    L_BaudRate->setText(m_comon.text(948));
    // Clearing the box resets its index to -1, so the choice is saved first and restored by
    // position. On the first call the box is empty, `chosen` is -1 and entry 0 is taken. Texts 949
    // to 960 give 12 entries, so the text 951 is index 2, and that index is what the request
    // carries.
    const int chosen = CB_BaudRate->currentIndex();
    CB_BaudRate->clear();
    for (int i = 949; i <= 960; ++i)
        CB_BaudRate->addItem(m_comon.text(i));
    CB_BaudRate->setCurrentIndex(chosen < 0 ? 0 : chosen);
    L_Options->setText(m_comon.text(961));
    CB_Firmware->setText(m_comon.text(962));
    CB_ReadFirmware->setText(m_comon.text(963));
    CB_Configuration->setText(m_comon.text(964));
    CB_ReadConfiguration->setText(m_comon.text(965));
    B_Cancel->setText(m_comon.text(966));
    B_Next->setText(m_comon.text(967));
    B_Execute->setText(m_comon.text(968));
}

// Listing the ports here and not in the constructor keeps the list current each time the dialog
// opens. A dialog shown again starts on the port page, while the bit rate and the check boxes keep
// their last state.
void TFBootCAN::showEvent(QShowEvent *event)
{
    refreshPorts();
    m_pages->setCurrentIndex(0);
    DialogFrame::showEvent(event);
}

void TFBootCAN::refreshPorts() { fillPorts(LB_Ports, m_ports); }

void TFBootCAN::nextClicked()
{
    if (selectedPort(LB_Ports).isEmpty()) {
        m_prompt.error(m_comon.text(969));
        return;
    }
    m_pages->setCurrentIndex(1);
}

void TFBootCAN::executeClicked()
{
    UpdateRequest request;
    // The port page is hidden by now, but its widgets still hold the choices. This page is reached
    // only through nextClicked, which requires a selected port.
    request.port = selectedPort(LB_Ports);
    request.bitRateIndex = CB_BaudRate->currentIndex();
    // The values go in by position, so their order has to match the fields of the options type.
    request.options = {CB_Firmware->isChecked(), CB_ReadFirmware->isChecked(), CB_Configuration->isChecked(),
                       CB_ReadConfiguration->isChecked()};
    reportFailure(m_prompt, runUpdate(m_comon, request, m_runner));
}

TFBoot::TFBoot(const Comon &comon, UserPrompt &prompt, PortLister ports, ProgramRunner runner, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFBoot"), parent), m_prompt(prompt),
      m_ports(ports ? std::move(ports) : PortLister(Enum_COM_Ports)), m_runner(std::move(runner))
{
    if (!m_runner)
        m_runner = [this](const ProgramCall &call) { return runProgramWithIndicator(this, call); };
    L_Port = new QLabel(this);
    body()->addWidget(L_Port);
    auto *portRow = new QHBoxLayout;
    LB_Ports = new QListWidget(this);
    LB_Ports->setObjectName(QStringLiteral("LB_Ports"));
    B_Refresh = makeButton(QStringLiteral("B_Refresh"), QStyle::SP_BrowserReload, this);
    portRow->addWidget(LB_Ports, 1);
    portRow->addWidget(B_Refresh);
    body()->addLayout(portRow);
    L_Options = new QLabel(this);
    body()->addWidget(L_Options);
    CB_Option = new QComboBox(this);
    CB_Option->setObjectName(QStringLiteral("CB_Option"));
    body()->addWidget(CB_Option);
    CB_ReadBack = new QCheckBox(this);
    CB_ReadBack->setObjectName(QStringLiteral("CB_ReadBack"));
    body()->addWidget(CB_ReadBack);
    B_Cancel = addButton(QStringLiteral("B_Cancel"), QStyle::SP_DialogCancelButton);
    B_Execute = addButton(QStringLiteral("B_Execute"), QStyle::SP_DialogApplyButton);
    connect(B_Refresh, &QPushButton::clicked, this, &TFBoot::refreshPorts);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(B_Execute, &QPushButton::clicked, this, &TFBoot::executeClicked);
    Set_Lang();
}

void TFBoot::Set_Lang()
{
    setWindowTitle(m_comon.text(1204));
    setSubtitle(m_comon.text(1205));
    L_Port->setText(m_comon.text(1226));
    B_Refresh->setToolTip(m_comon.text(1228));
    L_Options->setText(m_comon.text(1214));
    // Refilling loses the chosen entry, which is not restored here as TFBootCAN does for its bit
    // rate; showEvent sets the index afterwards.
    CB_Option->clear();
    CB_Option->addItems({m_comon.text(1215), m_comon.text(1216), m_comon.text(1217)});
    CB_Option->setToolTip(m_comon.text(1232));
    CB_ReadBack->setText(m_comon.text(1218));
    CB_ReadBack->setToolTip(m_comon.text(1233));
    B_Cancel->setText(m_comon.text(1219));
    B_Cancel->setToolTip(m_comon.text(1234));
    B_Execute->setText(m_comon.text(1220));
    B_Execute->setToolTip(m_comon.text(1235));
}

// Each showing starts again from option 0 with Read Back on. Set_Lang must come before
// setCurrentIndex, because it empties and refills CB_Option.
void TFBoot::showEvent(QShowEvent *event)
{
    Update_Option = 0;
    UpOpt_ReadBack = true;
    Set_Lang();
    CB_Option->setCurrentIndex(Update_Option);
    CB_ReadBack->setChecked(UpOpt_ReadBack);
    refreshPorts();
    LB_Ports->setFocus();
    DialogFrame::showEvent(event);
}

void TFBoot::refreshPorts() { fillPorts(LB_Ports, m_ports); }

void TFBoot::executeClicked()
{
    Update_Option = CB_Option->currentIndex();
    UpOpt_ReadBack = CB_ReadBack->isChecked();
    // Any other form type, or a variant whose update dialog is not the USB one, ends here without
    // a message; the two public fields above have been updated all the same.
    if (Form_Type != 2 || m_comon.variant.updateDialog() != UpdateDialogKind::Usb)
        return;
    if (selectedPort(LB_Ports).isEmpty()) {
        m_prompt.error(m_comon.text(969));
        return;
    }
    UpdateRequest request;
    request.port = selectedPort(LB_Ports);
    // The single choice and Read Back are turned into the same kind of option set that TFBootCAN
    // reads from its four check boxes.
    request.options = usbUpdateOptions(Update_Option, UpOpt_ReadBack);
    reportFailure(m_prompt, runUpdate(m_comon, request, m_runner));
}

} // namespace gw
