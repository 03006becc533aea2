#include "update/ui/ping_dialog.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/comon.h"

namespace gw {

namespace {

QLabel *iconLabel(const QString &objectName, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setObjectName(objectName);
    label->setPixmap(parent->style()->standardIcon(icon).pixmap(48, 48));
    return label;
}

} // namespace

TFPing::TFPing(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TFPing"));
    setModal(true);
    applyHouseStyle(*this);
    I_P_F = iconLabel(QStringLiteral("I_P_F"), QStyle::SP_DialogApplyButton, this);
    I_P_NF = iconLabel(QStringLiteral("I_P_NF"), QStyle::SP_MessageBoxWarning, this);
    I_P_E = iconLabel(QStringLiteral("I_P_E"), QStyle::SP_MessageBoxCritical, this);
    L_Message = new QLabel(this);
    L_Message->setObjectName(QStringLiteral("L_Message"));
    L_Message->setWordWrap(true);
    auto *ok = makeButton(QStringLiteral("B_OK"), QStyle::SP_DialogOkButton, this);
    ok->setText(QStringLiteral("OK"));
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    auto *row = new QHBoxLayout;
    row->addWidget(I_P_F);
    row->addWidget(I_P_NF);
    row->addWidget(I_P_E);
    row->addWidget(L_Message, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}

void TFPing::prepare(PingOutcome::Kind kind, const QString &title, const QString &message)
{
    setWindowTitle(title);
    L_Message->setText(message);
    I_P_F->setVisible(kind == PingOutcome::Kind::Found);
    I_P_NF->setVisible(kind == PingOutcome::Kind::NotFound);
    I_P_E->setVisible(kind == PingOutcome::Kind::Error);
}

TFPingExecute::TFPingExecute(const Comon &comon, TFPing &result, PingTools tools, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFPingExecute"), parent), m_result(result), m_tools(std::move(tools))
{
    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    E_IP = new QLineEdit(this);
    E_IP->setObjectName(QStringLiteral("E_IP"));
    E_IP->setMaxLength(15);
    body()->addWidget(Label1);
    body()->addWidget(E_IP);
    body()->addStretch(1);
    B_Ping = addButton(QStringLiteral("B_Ping"), QStyle::SP_MediaPlay);
    B_Cancel = addButton(QStringLiteral("B_Cancel"), QStyle::SP_DialogCancelButton);
    connect(B_Ping, &QPushButton::clicked, this, &TFPingExecute::pingClicked);
    connect(B_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFPingExecute::Set_Lang()
{
    setWindowTitle(m_comon.text(97));
    setSubtitle(m_comon.text(98));
    Label1->setText(m_comon.text(99));
    B_Ping->setText(m_comon.text(100));
    B_Cancel->setText(m_comon.text(101));
}

void TFPingExecute::showEvent(QShowEvent *event)
{
    E_IP->setText(projectPingAddress(m_comon));
    DialogFrame::showEvent(event);
}

void TFPingExecute::pingClicked()
{
    // Pressed again while a ping is under way: the first one answers.
    B_Ping->setEnabled(false);
    const PingOutcome outcome = pingOnce(E_IP->text(), m_tools);
    B_Ping->setEnabled(true);
    m_result.prepare(outcome.kind, outcome.title(m_comon), outcome.message(m_comon));
    m_result.exec();
}

} // namespace gw
