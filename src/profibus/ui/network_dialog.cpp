#include "profibus/ui/network_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/user_prompt.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editor.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/slave_dialog.h"

namespace gw {

TFPROFI_Network::TFPROFI_Network(const Comon &comon, UserPrompt &prompt, TFProfi_Dev *slaveEditor,
                                 TFMasterOptions *masterOptions, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFPROFI_Network"), parent), m_prompt(prompt),
      m_slaveEditor(slaveEditor), m_masterOptions(masterOptions)
{
    m_chooseGsd = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start,
                                            QStringLiteral("GSD file (*.gsd);;Any file (*.*)"));
    };

    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_treeLabel = new QLabel(this);
    TW = new QTreeWidget(this);
    TW->setObjectName(QStringLiteral("TW"));
    TW->setHeaderHidden(true);
    TW->setMinimumSize(520, 420);
    left->addWidget(m_treeLabel);
    left->addWidget(TW, 1);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    GB_Slaves = new QGroupBox(this);
    auto *slaves = new QVBoxLayout(GB_Slaves);
    Btn_Add = makeButton(QStringLiteral("Btn_Add"), QStyle::SP_FileDialogNewFolder, GB_Slaves);
    Btn_Modify = makeButton(QStringLiteral("Btn_Modify"), QStyle::SP_FileDialogDetailedView, GB_Slaves);
    Btn_Remove = makeButton(QStringLiteral("Btn_Remove"), QStyle::SP_TrashIcon, GB_Slaves);
    slaves->addWidget(Btn_Add);
    slaves->addWidget(Btn_Modify);
    slaves->addWidget(Btn_Remove);
    GB_Master = new QGroupBox(this);
    auto *master = new QVBoxLayout(GB_Master);
    Btn_Master_Opt = makeButton(QStringLiteral("Btn_Master_Opt"), QStyle::SP_ComputerIcon, GB_Master);
    master->addWidget(Btn_Master_Opt);
    GB_Interfaces = new QGroupBox(this);
    GB_Interfaces->setObjectName(QStringLiteral("GB_Interfaces"));
    auto *interfaces = new QVBoxLayout(GB_Interfaces);
    Btn_BACnet = makeButton(QStringLiteral("Btn_BACnet"), QStyle::SP_DriveNetIcon, GB_Interfaces);
    interfaces->addWidget(Btn_BACnet);
    GB_Interfaces->setVisible(comon.variant.number() == 7);
    right->addWidget(GB_Slaves);
    right->addWidget(GB_Master);
    right->addWidget(GB_Interfaces);
    right->addStretch(1);
    row->addLayout(right);
    body()->addLayout(row, 1);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    connect(Btn_Add, &QPushButton::clicked, this, &TFPROFI_Network::Btn_AddClick);
    connect(Btn_Modify, &QPushButton::clicked, this, &TFPROFI_Network::Btn_ModifyClick);
    connect(TW, &QTreeWidget::itemDoubleClicked, this, &TFPROFI_Network::Btn_ModifyClick);
    connect(Btn_Remove, &QPushButton::clicked, this, &TFPROFI_Network::Btn_RemoveClick);
    connect(Btn_Master_Opt, &QPushButton::clicked, this, &TFPROFI_Network::Btn_Master_OptClick);
    connect(Btn_BACnet, &QPushButton::clicked, this, &TFPROFI_Network::Btn_BACnetClick);
    connect(Btn_OK, &QPushButton::clicked, this, &TFPROFI_Network::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    Set_Lang();
    rebuildTree();
}

void TFPROFI_Network::Set_Lang()
{
    setWindowTitle(m_comon.text(163));
    setSubtitle(m_comon.text(164));
    m_treeLabel->setText(m_comon.text(165));
    GB_Master->setTitle(m_comon.text(166));
    Btn_Master_Opt->setText(m_comon.text(167));
    GB_Slaves->setTitle(m_comon.text(168));
    Btn_Add->setText(m_comon.text(169));
    Btn_Modify->setText(m_comon.text(170));
    Btn_Remove->setText(m_comon.text(171));
    Btn_BACnet->setText(m_comon.text(392));
    Btn_OK->setText(m_comon.text(172));
    Btn_Cancel->setText(m_comon.text(173));
    if (NODE_ORIG)
        rebuildTree(selectedSlaveNode());
}

bool TFPROFI_Network::Carica_XML()
{
    m_network.clear();
    const FileResult loaded = m_network.Carica_XML(m_comon.files, m_comon.variant);
    rebuildTree();
    if (!loaded) {
        m_prompt.error(loaded.message);
        return false;
    }
    return true;
}

void TFPROFI_Network::Print_Tree()
{
    for (const Device &d : m_network.Devices) {
        auto *slave = new QTreeWidgetItem(NODE_ORIG, {slaveNodeText(d, m_comon.variant, m_comon.language)});
        for (const QString &text : slavePropertyTexts(d, m_comon.language))
            new QTreeWidgetItem(slave, {text});
    }
}

void TFPROFI_Network::rebuildTree(int selectSlave)
{
    TW->clear();
    NODE_ORIG = new QTreeWidgetItem(TW, {networkRootText(m_comon.variant, m_comon.language)});
    Print_Tree();
    TW->expandAll();
    if (selectSlave >= 0 && selectSlave < NODE_ORIG->childCount())
        TW->setCurrentItem(NODE_ORIG->child(selectSlave));
}

int TFPROFI_Network::selectedSlaveNode() const
{
    const QTreeWidgetItem *item = TW->currentItem();
    if (!item || !NODE_ORIG || item->parent() != NODE_ORIG)
        return -1;
    const int k = NODE_ORIG->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    return k < int(m_network.Devices.size()) ? k : -1;
}

void TFPROFI_Network::Btn_AddClick()
{
    if (!m_slaveEditor)
        return;
    const QString folder = gsdFolder(m_comon.Project_Dir);
    QDir().mkpath(folder);
    const QString chosen = m_chooseGsd ? m_chooseGsd(folder) : QString();
    if (chosen.isEmpty())
        return;
    const auto copy = copyGsdIntoProject(chosen, folder, m_comon.language, m_prompt);
    if (!copy)
        return;
    SlaveInput input;
    input.File_GSD = *copy;
    input.New_Dev = true;
    if (!m_slaveEditor->Prepare_Show(input, newSlaveFields(m_slaveEditor->fields())))
        return;
    if (m_slaveEditor->exec() != QDialog::Accepted)
        return;
    Device d;
    m_slaveEditor->editor().fillDevice(d, m_slaveEditor->fields());
    m_network.Devices.push_back(std::move(d));
    rebuildTree(int(m_network.Devices.size()) - 1);
}

void TFPROFI_Network::Btn_ModifyClick()
{
    const int k = selectedSlaveNode();
    if (k < 0 || !m_slaveEditor)
        return;
    Device &d = m_network.Devices[static_cast<size_t>(k)];
    const auto path = slaveGsdPath(m_comon.Project_Dir, d);
    if (!path) {
        m_prompt.error(QStringLiteral("The GSD file name \"%1\" of the slave is not a file name of the project's "
                                      "GSD_File folder.")
                           .arg(d.Nome_GDS));
        return;
    }
    if (!m_slaveEditor->Prepare_Show(slaveInputFor(d, *path), slaveFieldsFor(d, m_comon.variant)))
        return; // the file is gone or unreadable: the slave stays as it is
    if (m_slaveEditor->exec() != QDialog::Accepted)
        return;
    m_slaveEditor->editor().fillDevice(d, m_slaveEditor->fields());
    rebuildTree(k);
}

void TFPROFI_Network::Btn_RemoveClick()
{
    const int k = selectedSlaveNode();
    if (k < 0)
        return;
    m_network.Devices.erase(m_network.Devices.begin() + k);
    rebuildTree();
}

void TFPROFI_Network::Btn_Master_OptClick()
{
    if (!m_masterOptions)
        return;
    m_masterOptions->setFactors(m_network.WD_Fact1, m_network.WD_Fact2);
    if (m_masterOptions->exec() != QDialog::Accepted)
        return;
    m_network.WD_Fact1 = m_masterOptions->fact1();
    m_network.WD_Fact2 = m_masterOptions->fact2();
}

void TFPROFI_Network::Btn_BACnetClick()
{
    const int k = selectedSlaveNode();
    if (k < 0 || !m_bacnetAccess)
        return;
    m_bacnetAccess(m_network.Devices[static_cast<size_t>(k)]);
}

void TFPROFI_Network::Btn_OKClick()
{
    if (const auto failure = check_IDs(m_network.Devices, m_comon.variant, m_comon.language)) {
        m_prompt.error(*failure);
        return;
    }
    if (FileResult saved = m_network.Salva_XML(m_comon.files, m_comon.variant); !saved) {
        m_prompt.error(saved.message);
        return;
    }
    accept();
}

} // namespace gw
