#include "app/ui/text_field.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "app/network_functions.h"
#include "app/ui/text_edit_dialog.h"

namespace gw {

TextField::TextField(const QString &objectName, const QString &title, UserPrompt &prompt, QWidget *parent)
    : QWidget(parent),
      m_title(title),
      m_prompt(prompt),
      m_summary(new QLineEdit(this)),
      m_editButton(new QPushButton(QStringLiteral("Edit\u2026"), this))
{
    setObjectName(objectName);
    m_summary->setObjectName(objectName + QStringLiteral("Summary"));
    m_summary->setReadOnly(true);
    m_summary->installEventFilter(this);
    m_editButton->setObjectName(objectName + QStringLiteral("Button"));
    m_editButton->setAutoDefault(false);
    m_editButton->setToolTip(QStringLiteral("Shows the whole text, to type, paste or load from a file"));
    connect(m_editButton, &QPushButton::clicked, this, &TextField::edit);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_summary, 1);
    layout->addWidget(m_editButton);
    setFocusProxy(m_summary);
    showSummary();
}

void TextField::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    showSummary();
    emit textChanged();
}

void TextField::edit()
{
    TextEditDialog editor(m_title, m_text, QStringLiteral("PEM files (*.pem *.crt *.cer *.key);;All files (*)"),
                          m_prompt, this);
    if (m_chooseFile)
        editor.setFileChooser(m_chooseFile);
    if (editor.exec() == QDialog::Accepted)
        setText(editor.text());
}

bool TextField::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_summary && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F2) {
            edit();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TextField::showSummary()
{
    const QString summary = pemTextSummary(m_text);
    m_summary->setText(summary);
    m_summary->setPlaceholderText(QStringLiteral("(empty)"));
    m_summary->setToolTip(summary);
    m_summary->setCursorPosition(0);
}

} // namespace gw
