/*
 * Lets the user pick one of the existing project folders. Each showing reads the folders afresh
 * and preselects a row; from then on the list's signal keeps Name_Conf equal to the current row.
 * OK checks that the folder still exists before accepting, and the caller reads Name_Conf
 * afterwards.
 */
#include "app/ui/open_conf_dialog.h"

#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/projects.h"
#include "app/user_prompt.h"

namespace gw {

TFOpenConf::TFOpenConf(const Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFOpenConf"), parent), m_prompt(prompt)
{
    m_label = new QLabel(this);
    LB_Conf = new QListWidget(this);
    LB_Conf->setObjectName(QStringLiteral("LB_Conf"));
    LB_Conf->setSelectionMode(QAbstractItemView::SingleSelection);
    LB_Conf->setMinimumSize(320, 220);
    m_label->setBuddy(LB_Conf);
    body()->addWidget(m_label);
    body()->addWidget(LB_Conf);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    Btn_OK->setDefault(true);
    // Fires for a row set by code as well as by the user, so fillList() needs no assignment of its
    // own for the preselected name.
    connect(LB_Conf, &QListWidget::currentTextChanged, this, [this](const QString &name) { Name_Conf = name; });
    connect(Btn_OK, &QPushButton::clicked, this, &TFOpenConf::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it writes to the label and to both buttons, which must exist by then.
    Set_Lang();
}

void TFOpenConf::Set_Lang()
{
    setWindowTitle(m_comon.text(30));
    setSubtitle(m_comon.text(31));
    m_label->setText(m_comon.text(32));
    Btn_OK->setText(m_comon.text(33));
    Btn_Cancel->setText(m_comon.text(34));
}

void TFOpenConf::showEvent(QShowEvent *event)
{
    DialogFrame::showEvent(event);
    fillList();
}

void TFOpenConf::fillList()
{
    const QStringList projects = listProjects(m_comon.folders);
    LB_Conf->clear();
    LB_Conf->addItems(projects);
    // Must precede setCurrentRow(), whose signal stores the new name; clearing later would wipe it
    // out.
    Name_Conf.clear();
    // A negative result means there is no row to select, and OK is then disabled.
    const int selected = preselectedProject(projects, currentProjectFolderName(m_comon));
    if (selected >= 0)
        LB_Conf->setCurrentRow(selected);
    // Without any project folder there is nothing OK could open.
    Btn_OK->setEnabled(selected >= 0);
    Btn_OK->setToolTip(selected >= 0 ? QString()
                                     : QStringLiteral("No configuration exists yet: create one with New Configuration."));
    LB_Conf->setFocus();
}

void TFOpenConf::Btn_OKClick()
{
    // The folder may have gone since the list was filled.
    if (Name_Conf.isEmpty() || !QFileInfo(projectFolder(m_comon.folders, Name_Conf)).isDir()) {
        m_prompt.error(m_comon.text(21));
        // Reads the folders again so that the vanished one leaves the list, and keeps the dialog
        // open for another choice.
        fillList();
        return;
    }
    accept();
}

} // namespace gw
