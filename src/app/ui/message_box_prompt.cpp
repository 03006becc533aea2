#include "app/ui/message_box_prompt.h"

#include <QMessageBox>

namespace gw {

void MessageBoxPrompt::error(const QString &text) { QMessageBox::critical(m_parent, QStringLiteral("Error"), text); }

void MessageBoxPrompt::warning(const QString &text) { QMessageBox::warning(m_parent, QStringLiteral("Warning"), text); }

void MessageBoxPrompt::information(const QString &text)
{
    QMessageBox::information(m_parent, QStringLiteral("Information"), text);
}

bool MessageBoxPrompt::question(const QString &text)
{
    // Any answer but Yes counts as a refusal.
    return QMessageBox::question(m_parent, QStringLiteral("Confirm"), text, QMessageBox::Yes | QMessageBox::No)
           == QMessageBox::Yes;
}

} // namespace gw
