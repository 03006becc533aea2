#include "update/ui/ethernet_update_dialog.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "update/ui/update_pages.h"

namespace gw {

// The prompt and runner go to the base class, which uses them when the update runs. The context is
// kept a second time as a writable reference, because nextClicked changes its settings.
EthernetUpdateDialog::EthernetUpdateDialog(AppContext &context, UserPrompt &prompt, PingTools pingTools,
                                           ProgramRunner runner, QWidget *parent)
    : UpdateDialog(context, QStringLiteral("ethernetUpdateDialog"), prompt, std::move(runner), parent),
      m_settingsOwner(context),
      m_pingTools(std::move(pingTools))
{
    m_pages = new QStackedWidget(this);
    auto *addressPage = new QWidget(m_pages);
    addressPage->setObjectName(QStringLiteral("addressPage"));
    auto *a = new QVBoxLayout(addressPage);
    m_addressLabel = new QLabel(addressPage);
    a->addWidget(m_addressLabel);
    auto *fields = new QHBoxLayout;
    for (size_t i = 0; i < m_addressEdits.size(); ++i) {
        m_addressEdits[i] = new QLineEdit(QStringLiteral("0"), addressPage);
        m_addressEdits[i]->setObjectName(QStringLiteral("addressEdit%1").arg(i + 1));
        m_addressEdits[i]->setMaxLength(3);
        m_addressEdits[i]->installEventFilter(this);
        // textEdited fires for the user's own edits but not for setText, so filling the fields in
        // showEvent does not count as typing.
        connect(m_addressEdits[i], &QLineEdit::textEdited, this, [this] { m_addressTyped = true; });
        fields->addWidget(m_addressEdits[i]);
    }
    a->addLayout(fields);
    m_checkLabel = new QLabel(addressPage);
    a->addWidget(m_checkLabel);
    auto *pingRow = new QHBoxLayout;
    m_pingButton = makeButton(QStringLiteral("pingButton"), QStyle::SP_MediaPlay, addressPage);
    m_resultLabel = new QLabel(addressPage);
    m_resultLabel->setObjectName(QStringLiteral("resultLabel"));
    pingRow->addWidget(m_pingButton);
    pingRow->addWidget(m_resultLabel, 1);
    a->addLayout(pingRow);
    addCancelNextRow(a, addressPage, m_cancelButton, m_nextButton);

    m_pages->addWidget(addressPage);
    // Has to come before the connect to m_executeButton and before applyTexts, since it creates
    // that button, the options label and the boxes.
    addOptionsPage(m_pages, m_optionsLabel, m_optionBoxes, m_executeButton);
    body()->addWidget(m_pages);

    connect(m_pingButton, &QPushButton::clicked, this, &EthernetUpdateDialog::pingClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_nextButton, &QPushButton::clicked, this, &EthernetUpdateDialog::nextClicked);
    connect(m_executeButton, &QPushButton::clicked, this, &EthernetUpdateDialog::executeClicked);
    applyTexts();
}

void EthernetUpdateDialog::applyTexts()
{
    setWindowTitle(m_context.text(147));
    setSubtitle(m_context.text(147));
    m_addressLabel->setText(m_context.text(148) + m_context.variant.deviceCode());
    m_checkLabel->setText(m_context.text(149));
    m_pingButton->setText(m_context.text(150));
    m_cancelButton->setText(m_context.text(151));
    m_nextButton->setText(m_context.text(152));
    m_optionsLabel->setText(m_context.text(153));
    // One call labels all the option boxes, starting from text 154; the Execute button's own text
    // is 158.
    m_optionBoxes.setTexts(m_context, 154);
    m_executeButton->setText(m_context.text(158));
}

void EthernetUpdateDialog::showEvent(QShowEvent *event)
{
    m_pages->setCurrentIndex(0);
    // The open project's own address comes first: the tool-wide last address
    // may belong to another plant.
    const QString projectAddress = projectDeviceAddress(m_context);
    const IpParts parts = splitIp(projectAddress.isEmpty() ? m_context.settings.deviceIp : projectAddress);
    // An address that does not split into valid parts leaves the fields as they were: "0" in each
    // on the first showing, the previous contents later.
    if (parts.valid)
        for (size_t i = 0; i < m_addressEdits.size(); ++i)
            m_addressEdits[i]->setText(parts.parts[i]);
    // A ping result from an earlier showing does not count, so Next asks for a new ping even if
    // the address is the same.
    m_pingFound = false;
    m_addressTyped = false;
    m_resultLabel->clear();
    DialogFrame::showEvent(event);
    // The first field is focused with its text selected, so the user can type over the address at
    // once, just as when moving between fields.
    m_addressEdits[0]->setFocus(Qt::OtherFocusReason);
    m_addressEdits[0]->selectAll();
}

// In the address fields "." is never typed: it moves to the next field with
// its text selected, so a filled address is typed over. Enter moves on too;
// in the last field it pings, but only once the user typed an address.
bool EthernetUpdateDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Anything other than a key press, and any key but "." or Enter, goes to the base class
    // unchanged.
    if (event->type() != QEvent::KeyPress)
        return DialogFrame::eventFilter(watched, event);
    const auto *key = static_cast<QKeyEvent *>(event);
    const bool dot = key->text() == QStringLiteral(".");
    const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
    if (!dot && !enter)
        return DialogFrame::eventFilter(watched, event);
    for (size_t i = 0; i < m_addressEdits.size(); ++i) {
        if (watched != m_addressEdits[i])
            continue;
        if (i + 1 < m_addressEdits.size()) {
            m_addressEdits[i + 1]->setFocus(Qt::TabFocusReason);
            m_addressEdits[i + 1]->selectAll();
        } else if (enter && m_addressTyped) {
            pingClicked();
        }
        // Both keys are consumed in every address field, even when nothing else happens. An Enter
        // let through would reach the dialog, where Qt clicks the default button if there is one.
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

QString EthernetUpdateDialog::address() const
{
    QStringList parts;
    for (const QLineEdit *e : m_addressEdits)
        parts << e->text();
    return parts.join(u'.');
}

UpdateOptions EthernetUpdateDialog::options() const { return m_optionBoxes.options(); }

void EthernetUpdateDialog::pingClicked()
{
    // Cleared first, so that a failed attempt takes back an earlier success and Next is refused
    // again.
    m_pingFound = false;
    m_pingButton->setEnabled(false);
    const PingOutcome outcome = pingOnce(address(), m_pingTools);
    m_pingButton->setEnabled(true);
    const bool found = outcome.kind == PingOutcome::Kind::Found;
    m_pingFound = found;
    // Found gives text 159, NotFound 160 and any other outcome 161, with the reason as the
    // tooltip.
    const int text = found ? 159 : outcome.kind == PingOutcome::Kind::NotFound ? 160 : 161;
    m_resultLabel->setStyleSheet(found ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    m_resultLabel->setText(m_context.text(text));
    m_resultLabel->setToolTip(outcome.reason);
}

void EthernetUpdateDialog::nextClicked()
{
    // The flag tells that the latest ping since the dialog was shown found the device; without it
    // text 162 is shown and the page stays.
    if (!m_pingFound) {
        m_prompt.error(m_context.text(162));
        return;
    }
    m_pages->setCurrentIndex(1);
    // Stored on Next and not on Execute, so the address is kept even if no update follows. The
    // next showing uses it only when the project has no address of its own.
    m_settingsOwner.settings.deviceIp = address();
}

void EthernetUpdateDialog::executeClicked()
{
    UpdateRequest request;
    request.ip = address();
    request.options = options();
    // Taken from the public field at the moment of Execute, so the owner has to set it before
    // then.
    request.bacnetType = bacnetType;
    runUpdateAndReport(request);
}

} // namespace gw
