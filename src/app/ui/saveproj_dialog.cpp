/*
 * Asks for the name of a new project and creates it when OK is clicked. The dialog closes with
 * success just when createProject() reports none of its failures. Visible texts are fetched by
 * number, so Set_Lang() can renew them in place.
 */
#include "app/ui/saveproj_dialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/projects.h"
#include "app/user_prompt.h"

namespace gw {

TFsaveproj::TFsaveproj(Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFsaveproj"), parent), m_project(comon), m_prompt(prompt)
{
    m_label = new QLabel(this);
    E_New_Proj = new QLineEdit(this);
    E_New_Proj->setObjectName(QStringLiteral("E_New_Proj"));
    E_New_Proj->setMinimumWidth(320);
    m_label->setBuddy(E_New_Proj);
    body()->addWidget(m_label);
    body()->addWidget(E_New_Proj);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFsaveproj::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
}

void TFsaveproj::Set_Lang()
{
    setWindowTitle(m_comon.text(22));
    setSubtitle(m_comon.text(23));
    m_label->setText(m_comon.text(24));
    Btn_OK->setText(m_comon.text(25));
    Btn_Cancel->setText(m_comon.text(26));
}

void TFsaveproj::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    // The same dialog object can be shown again, so a name left from the last showing is removed.
    E_New_Proj->clear();
    E_New_Proj->setFocus();
}

void TFsaveproj::Btn_OKClick()
{
    // Zero means success; another value is the number of the text to show. Returning before
    // accept() keeps the dialog open with the typed name.
    const int failure = createProject(m_project, E_New_Proj->text());
    if (failure != 0) {
        m_prompt.error(m_comon.text(failure));
        return;
    }
    accept();
}

} // namespace gw
