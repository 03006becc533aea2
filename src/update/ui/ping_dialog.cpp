/*
 * Pings one address and shows the answer in a second, modal dialog. PingDialog takes the address
 * from the open project each time it is shown, lets the user change it, and passes the text to
 * pingOnce. The outcome supplies its own title and message, which go to PingResultDialog::prepare
 * before exec opens it. The result dialog is passed in by reference and used again for each ping,
 * so it must outlive the PingDialog.
 */
#include "update/ui/ping_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace gw {

namespace {

// The parent owns the label and its style supplies the icon, so the picture follows the platform's
// look.
QLabel *iconLabel(const QString &objectName, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(parent->style()->standardIcon(icon).pixmap(48, 48));
    return label;
}

} // namespace

// Creates all three icons side by side and hides none of them. It is prepare that picks the one to
// show, so it has to be called before the dialog is opened.
PingResultDialog::PingResultDialog(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("pingResultDialog"));
    setModal(true);
    applyHouseStyle(*this);
    m_foundIcon = iconLabel(QStringLiteral("foundIcon"), QStyle::SP_DialogApplyButton, this);
    m_notFoundIcon = iconLabel(QStringLiteral("notFoundIcon"), QStyle::SP_MessageBoxWarning, this);
    m_errorIcon = iconLabel(QStringLiteral("errorIcon"), QStyle::SP_MessageBoxCritical, this);
    m_messageLabel = new QLabel(this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setWordWrap(true);
    auto *ok = makeButton(QStringLiteral("okButton"), QStyle::SP_DialogOkButton, this);
    // A fixed text, unlike the captions in PingDialog, because this dialog is given no context to
    // look texts up in.
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(m_foundIcon);
    row->addWidget(m_notFoundIcon);
    row->addWidget(m_errorIcon);
    row->addWidget(m_messageLabel, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

// Sets all three icons on every call, so nothing is left over from the previous ping: after an
// Error, a Found outcome shows the first icon and hides the other two.
void PingResultDialog::prepare(PingOutcome::Kind kind, const QString &title, const QString &message)
{
    setWindowTitle(title);
    m_messageLabel->setText(message);
    m_foundIcon->setVisible(kind == PingOutcome::Kind::Found);
    m_notFoundIcon->setVisible(kind == PingOutcome::Kind::NotFound);
    m_errorIcon->setVisible(kind == PingOutcome::Kind::Error);
}

PingDialog::PingDialog(const AppContext &context, PingResultDialog &result, PingTools tools, QWidget *parent)
    : DialogFrame(context, QStringLiteral("pingDialog"), parent), m_result(result), m_tools(std::move(tools))
{
    m_addressCaption = new QLabel(this);
    m_addressCaption->setObjectName(QStringLiteral("addressCaption"));
    m_addressEdit = new QLineEdit(this);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    m_addressEdit->setMaxLength(15);
    body()->addWidget(m_addressCaption);
    body()->addWidget(m_addressEdit);
    body()->addStretch(1);
    m_pingButton = addButton(QStringLiteral("pingButton"), QStyle::SP_MediaPlay);
    m_cancelButton = addButton(QStringLiteral("cancelButton"), QStyle::SP_DialogCancelButton);
    connect(m_pingButton, &QPushButton::clicked, this, &PingDialog::pingClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    applyTexts();
}

void PingDialog::applyTexts()
{
    setWindowTitle(m_context.text(97));
    setSubtitle(m_context.text(98));
    m_addressCaption->setText(m_context.text(99));
    m_pingButton->setText(m_context.text(100));
    m_cancelButton->setText(m_context.text(101));
}

// The project's address replaces whatever was typed at the last showing, so a changed address
// lasts only while the dialog is open.
void PingDialog::showEvent(QShowEvent *event)
{
    m_addressEdit->setText(projectPingAddress(m_context));
    DialogFrame::showEvent(event);
}

void PingDialog::pingClicked()
{
    // Pressed again while a ping is under way: the first one answers.
    m_pingButton->setEnabled(false);
    const PingOutcome outcome = pingOnce(m_addressEdit->text(), m_tools);
    // Enabled again before the result opens, so the button is ready for another ping once the user
    // closes it.
    m_pingButton->setEnabled(true);
    m_result.prepare(outcome.kind, outcome.title(m_context), outcome.message(m_context));
    // Blocks until the result is closed; this dialog stays open behind it with the address
    // unchanged.
    m_result.exec();
}

} // namespace gw
