#include "app/ui/open_project_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/projects.h"
#include "app/user_prompt.h"

namespace gw {

OpenProjectDialog::OpenProjectDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("openProjectDialog"), parent), m_prompt(prompt)
{
    m_label = new QLabel(this);
    m_projectList = new QListWidget(this);
    m_projectList->setObjectName(QStringLiteral("projectList"));
    m_projectList->setSelectionMode(QAbstractItemView::SingleSelection);
    m_projectList->setMinimumSize(320, 220);
    m_label->setBuddy(m_projectList);
    body()->addWidget(m_label);
    body()->addWidget(m_projectList);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    m_okButton->setDefault(true);
    connect(m_projectList, &QListWidget::currentTextChanged, this, [this](const QString &name) { chosenProject = name; });
    applyTexts();
}

void OpenProjectDialog::applyTexts()
{
    setWindowTitle(m_context.text(30));
    setSubtitle(m_context.text(31));
    m_label->setText(m_context.text(32));
    m_okButton->setText(m_context.text(33));
    m_cancelButton->setText(m_context.text(34));
}

void OpenProjectDialog::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    fillList();
}

void OpenProjectDialog::fillList()
{
    const QStringList projects = listProjects(m_context.folders);
    m_projectList->clear();
    m_projectList->addItems(projects);
    chosenProject.clear();
    const int selected = preselectedProject(projects, currentProjectFolderName(m_context));
    if (selected >= 0)
        m_projectList->setCurrentRow(selected);
    // Without any project folder there is nothing OK could open.
    m_okButton->setEnabled(selected >= 0);
    m_okButton->setToolTip(
        selected >= 0 ? QString() : QStringLiteral("No configuration exists yet: create one with New Configuration."));
    m_projectList->setFocus();
}

void OpenProjectDialog::confirm()
{
    // The folder may have gone since the list was filled.
    if (chosenProject.isEmpty() || !QFileInfo(projectFolder(m_context.folders, chosenProject)).isDir()) {
        m_prompt.error(m_context.text(21));
        // Rebuilding the list removes the missing folder and selects a row anew, so the user can
        // go on from a current list.
        fillList();
        return;
    }
    accept();
}

} // namespace gw
