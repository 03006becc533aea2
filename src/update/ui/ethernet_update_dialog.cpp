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

EthernetUpdateDialog::EthernetUpdateDialog(AppContext &context, UserPrompt &prompt, PingTools pingTools,
                                           ProgramRunner runner, QWidget *parent)
    : DialogFrame(context, QStringLiteral("ethernetUpdateDialog"), parent),
      m_settingsOwner(context),
      m_prompt(prompt),
      m_pingTools(std::move(pingTools)),
      m_runner(runnerOrIndicator(std::move(runner), this))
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
    m_optionBoxes.setTexts(m_context, 154);
    m_executeButton->setText(m_context.text(158));
}

void EthernetUpdateDialog::showEvent(QShowEvent *event)
{
    m_pages->setCurrentIndex(0);
    const IpParts parts = splitIp(m_context.settings.deviceIp);
    if (parts.valid)
        for (size_t i = 0; i < m_addressEdits.size(); ++i)
            m_addressEdits[i]->setText(parts.parts[i]);
    m_pingFound = false;
    m_resultLabel->clear();
    DialogFrame::showEvent(event);
}

bool EthernetUpdateDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")) {
        for (size_t i = 0; i < m_addressEdits.size(); ++i)
            if (watched == m_addressEdits[i]) {
                if (i + 1 < m_addressEdits.size())
                    m_addressEdits[i + 1]->setFocus();
                return true; // the "." is never typed
            }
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

UpdateOptions EthernetUpdateDialog::options() const
{
    return m_optionBoxes.options();
}

void EthernetUpdateDialog::pingClicked()
{
    m_pingFound = false;
    m_pingButton->setEnabled(false);
    const PingOutcome outcome = pingOnce(address(), m_pingTools);
    m_pingButton->setEnabled(true);
    const bool found = outcome.kind == PingOutcome::Kind::Found;
    m_pingFound = found;
    const int text = found ? 159 : outcome.kind == PingOutcome::Kind::NotFound ? 160 : 161;
    m_resultLabel->setStyleSheet(found ? QStringLiteral("color: green") : QStringLiteral("color: red"));
    m_resultLabel->setText(m_context.text(text));
    m_resultLabel->setToolTip(outcome.reason);
}

void EthernetUpdateDialog::nextClicked()
{
    if (!m_pingFound) {
        m_prompt.error(m_context.text(162));
        return;
    }
    m_pages->setCurrentIndex(1);
    m_settingsOwner.settings.deviceIp = address();
}

void EthernetUpdateDialog::executeClicked()
{
    UpdateRequest request;
    request.ip = address();
    request.options = options();
    request.bacnetType = bacnetType;
    runUpdateAndReport(m_context, request, m_runner, m_prompt);
}

} // namespace gw
