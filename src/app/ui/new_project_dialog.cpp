/*
 * Asks for a project name and creates the project when OK is pressed. The base class reads texts
 * through m_context, while m_project refers to the same context in writable form for
 * createProject().
 */
#include "app/ui/new_project_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/projects.h"
#include "app/user_prompt.h"

namespace gw {

NewProjectDialog::NewProjectDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("newProjectDialog"), parent), m_project(context), m_prompt(prompt)
{
    m_label = new QLabel(this);
    m_nameEdit = new QLineEdit(this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_nameEdit->setMinimumWidth(320);
    m_label->setBuddy(m_nameEdit);
    body()->addWidget(m_label);
    body()->addWidget(m_nameEdit);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    m_okButton->setDefault(true);
    applyTexts();
}

void NewProjectDialog::applyTexts()
{
    setWindowTitle(m_context.text(22));
    setSubtitle(m_context.text(23));
    m_label->setText(m_context.text(24));
    m_okButton->setText(m_context.text(25));
    m_cancelButton->setText(m_context.text(26));
}

void NewProjectDialog::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    // The dialog object can be shown again, so the previous name is removed.
    m_nameEdit->clear();
    m_nameEdit->setFocus();
}

void NewProjectDialog::confirm()
{
    // Zero means success; any other value is the number of the text that explains the failure. The
    // dialog then stays open with the typed name intact, so the user can correct it.
    const int failure = createProject(m_project, m_nameEdit->text());
    if (failure != 0) {
        m_prompt.error(m_context.text(failure));
        return;
    }
    accept();
}

} // namespace gw
