/*
 * Collects a port and the update choices from the user, packs them into an UpdateRequest and hands
 * that to runUpdateAndReport in the base class, which runs the updater and shows the result. Both
 * dialogs fill and read their port lists through the two helpers below. Each constructor builds
 * its widgets and connections first and calls applyTexts last, because applyTexts writes through
 * the member pointers. Showing a dialog lists the ports anew, so a port picked during an earlier
 * showing is not kept.
 */
#include "update/ui/serial_update_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "update/serial_ports.h"
#include "update/ui/update_pages.h"

namespace gw {

namespace {

// Rebuilds the list and selects its first row, so a refresh also moves the user's selection back
// to the top. `ports` must hold a function, since calling an empty std::function throws; both
// constructors see to that.
void fillPorts(QListWidget *list, const PortLister &ports)
{
    list->clear();
    list->addItems(ports());
    if (list->count() > 0)
        list->setCurrentRow(0);
}

QString selectedPort(const QListWidget *list)
{
    // There is no current item when no port was listed; the empty string is what the callers test
    // for.
    const QListWidgetItem *item = list->currentItem();
    return item ? item->text() : QString();
}

} // namespace

// An empty `ports` is replaced by serialPorts, so refreshPorts can call m_ports without a check.
// An empty `runner` is passed on as it is, and the base class fills it in.
CanUpdateDialog::CanUpdateDialog(const AppContext &context, UserPrompt &prompt, PortLister ports, ProgramRunner runner,
                                 QWidget *parent)
    : UpdateDialog(context, QStringLiteral("canUpdateDialog"), prompt, std::move(runner), parent),
      m_ports(ports ? std::move(ports) : PortLister(serialPorts))
{
    m_pages = new QStackedWidget(this);

    auto *portPage = new QWidget(m_pages);
    portPage->setObjectName(QStringLiteral("portPage"));
    auto *p = new QVBoxLayout(portPage);
    m_portLabel = new QLabel(portPage);
    p->addWidget(m_portLabel);
    auto *portRow = new QHBoxLayout;
    m_portList = new QListWidget(portPage);
    m_portList->setObjectName(QStringLiteral("portList"));
    m_refreshButton = makeButton(QStringLiteral("refreshButton"), QStyle::SP_BrowserReload, portPage);
    portRow->addWidget(m_portList, 1);
    portRow->addWidget(m_refreshButton);
    p->addLayout(portRow);
    m_bitRateLabel = new QLabel(portPage);
    p->addWidget(m_bitRateLabel);
    m_bitRateBox = new QComboBox(portPage);
    m_bitRateBox->setObjectName(QStringLiteral("bitRateBox"));
    p->addWidget(m_bitRateBox);
    addCancelNextRow(p, portPage, m_cancelButton, m_nextButton);

    // The order of these two calls fixes the page numbers: 0 is the port page and 1 the options
    // page, as showEvent and nextClicked assume.
    m_pages->addWidget(portPage);
    addOptionsPage(m_pages, m_optionsLabel, m_optionBoxes, m_executeButton);
    body()->addWidget(m_pages);

    // Cancel, Next and Execute are created inside the two page helpers, which set the members by
    // reference, so the connections have to follow those calls.
    connect(m_refreshButton, &QPushButton::clicked, this, &CanUpdateDialog::refreshPorts);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nextButton, &QPushButton::clicked, this, &CanUpdateDialog::nextClicked);
    connect(m_executeButton, &QPushButton::clicked, this, &CanUpdateDialog::executeClicked);
    applyTexts();
}

void CanUpdateDialog::applyTexts()
{
    setWindowTitle(m_context.text(944));
    setSubtitle(m_context.text(945));
    m_refreshButton->setToolTip(m_context.text(946));
    m_portLabel->setText(m_context.text(947));
    m_bitRateLabel->setText(m_context.text(948));
    // Clearing the box loses the selection, so it is saved first and put back after the refill. On
    // the first call the box is empty and the index is -1, which becomes 0.
    const int chosen = m_bitRateBox->currentIndex();
    m_bitRateBox->clear();
    // Twelve texts give the positions 0 to 11, and the position itself is what reaches the
    // updater: text 949 is 0 and text 960 is 11. Reordering the texts would change the rate
    // requested.
    for (int i = 949; i <= 960; ++i)
        m_bitRateBox->addItem(m_context.text(i));
    m_bitRateBox->setCurrentIndex(chosen < 0 ? 0 : chosen);
    m_optionsLabel->setText(m_context.text(961));
    // Takes the texts 962 to 965, one for each box.
    m_optionBoxes.setTexts(m_context, 962);
    m_cancelButton->setText(m_context.text(966));
    m_nextButton->setText(m_context.text(967));
    m_executeButton->setText(m_context.text(968));
}

void CanUpdateDialog::showEvent(QShowEvent *event)
{
    refreshPorts();
    // Starts again at the port page, while the bit rate and the ticked options stay as the user
    // left them.
    m_pages->setCurrentIndex(0);
    DialogFrame::showEvent(event);
}

void CanUpdateDialog::refreshPorts() { fillPorts(m_portList, m_ports); }

void CanUpdateDialog::nextClicked()
{
    // Execute is only on the next page, so this test keeps a request without a port from being
    // made.
    if (selectedPort(m_portList).isEmpty()) {
        m_prompt.error(m_context.text(969));
        return;
    }
    m_pages->setCurrentIndex(1);
}

void CanUpdateDialog::executeClicked()
{
    UpdateRequest request;
    // The list keeps its selection while its page is hidden, so the port accepted by nextClicked
    // is still the current one.
    request.port = selectedPort(m_portList);
    request.bitRateIndex = m_bitRateBox->currentIndex();
    request.options = m_optionBoxes.options();
    runUpdateAndReport(request);
}

UsbUpdateDialog::UsbUpdateDialog(const AppContext &context, UserPrompt &prompt, PortLister ports, ProgramRunner runner,
                                 QWidget *parent)
    : UpdateDialog(context, QStringLiteral("usbUpdateDialog"), prompt, std::move(runner), parent),
      m_ports(ports ? std::move(ports) : PortLister(serialPorts))
{
    m_portLabel = new QLabel(this);
    body()->addWidget(m_portLabel);
    auto *portRow = new QHBoxLayout;
    m_portList = new QListWidget(this);
    m_portList->setObjectName(QStringLiteral("portList"));
    m_refreshButton = makeButton(QStringLiteral("refreshButton"), QStyle::SP_BrowserReload, this);
    portRow->addWidget(m_portList, 1);
    portRow->addWidget(m_refreshButton);
    body()->addLayout(portRow);
    m_optionsLabel = new QLabel(this);
    body()->addWidget(m_optionsLabel);
    m_updateChoice = new QComboBox(this);
    m_updateChoice->setObjectName(QStringLiteral("updateChoice"));
    body()->addWidget(m_updateChoice);
    m_readBackCheck = new QCheckBox(this);
    m_readBackCheck->setObjectName(QStringLiteral("readBackCheck"));
    body()->addWidget(m_readBackCheck);
    m_cancelButton = addButton(QStringLiteral("cancelButton"), QStyle::SP_DialogCancelButton);
    m_executeButton = addButton(QStringLiteral("executeButton"), QStyle::SP_DialogApplyButton);
    connect(m_refreshButton, &QPushButton::clicked, this, &UsbUpdateDialog::refreshPorts);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_executeButton, &QPushButton::clicked, this, &UsbUpdateDialog::executeClicked);
    applyTexts();
}

void UsbUpdateDialog::applyTexts()
{
    setWindowTitle(m_context.text(1204));
    setSubtitle(m_context.text(1205));
    m_portLabel->setText(m_context.text(1226));
    m_refreshButton->setToolTip(m_context.text(1228));
    m_optionsLabel->setText(m_context.text(1214));
    // Refilling drops the current choice, and unlike the bit rate box above it is not restored
    // here. The order must match UsbUpdateChoice, because the position is later cast to it.
    m_updateChoice->clear();
    m_updateChoice->addItems({m_context.text(1215), m_context.text(1216), m_context.text(1217)});
    m_updateChoice->setToolTip(m_context.text(1232));
    m_readBackCheck->setText(m_context.text(1218));
    m_readBackCheck->setToolTip(m_context.text(1233));
    m_cancelButton->setText(m_context.text(1219));
    m_cancelButton->setToolTip(m_context.text(1234));
    m_executeButton->setText(m_context.text(1220));
    m_executeButton->setToolTip(m_context.text(1235));
}

void UsbUpdateDialog::showEvent(QShowEvent *event)
{
    // Each showing starts from the same defaults, whatever was chosen before.
    updateOption = 0;
    readBack = true;
    // Has to come before setCurrentIndex, since it empties and refills the choice box.
    applyTexts();
    m_updateChoice->setCurrentIndex(updateOption);
    m_readBackCheck->setChecked(readBack);
    refreshPorts();
    m_portList->setFocus();
    DialogFrame::showEvent(event);
}

void UsbUpdateDialog::refreshPorts() { fillPorts(m_portList, m_ports); }

void UsbUpdateDialog::executeClicked()
{
    updateOption = m_updateChoice->currentIndex();
    readBack = m_readBackCheck->isChecked();
    // updaterCall chooses the argument layout from the variant, not from the dialog that asked, so
    // a variant of another kind would get arguments this dialog never collected.
    if (formType != 2 || m_context.variant.updateDialog() != UpdateDialogKind::Usb)
        return;
    if (selectedPort(m_portList).isEmpty()) {
        m_prompt.error(m_context.text(969));
        return;
    }
    UpdateRequest request;
    request.port = selectedPort(m_portList);
    // Choice 1 with Read Back ticked, for example, asks to write and read firmware and leaves the
    // configuration alone. The bit rate index keeps its default, as the USB arguments have no
    // place for it.
    request.options = usbUpdateOptions(updateOption, readBack);
    runUpdateAndReport(request);
}

} // namespace gw
