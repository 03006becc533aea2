/*
 * Shows the PROFIBUS slaves as a tree and lets the user add, change and remove them in m_network,
 * which confirm writes to the project's files. load reads the network, and where BACnet rules
 * apply a second thread reads the BACnet lists; actions that use the network call networkReady
 * first, which waits for that thread. m_loadedAddresses runs parallel to m_network.slaves and
 * keeps the address each slave was loaded with, so that confirm can make the other maps follow a
 * change. The editors for single maps are function objects, tested before they are called.
 */
#include "profibus/ui/network_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "maps/readdressing.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editor.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/slave_dialog.h"
#include "app/value_text.h"

namespace gw {

NetworkDialog::NetworkDialog(const AppContext &context, UserPrompt &prompt, SlaveDialog *slaveEditor,
                             MasterOptionsDialog *masterOptions, QWidget *parent)
    : DialogFrame(context, QStringLiteral("networkDialog"), parent),
      m_prompt(prompt),
      m_slaveEditor(slaveEditor),
      m_masterOptions(masterOptions)
{
    // The default chooser. It returns an empty string when the user cancels, which addSlave takes
    // as the end of the action.
    m_chooseGsd = [this](const QString &start) {
        return QFileDialog::getOpenFileName(this, QString(), start, QStringLiteral("GSD file (*.gsd);;Any file (*.*)"));
    };

    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_treeLabel = new QLabel(this);
    m_networkTree = new QTreeWidget(this);
    m_networkTree->setObjectName(QStringLiteral("networkTree"));
    m_networkTree->setHeaderHidden(true);
    m_networkTree->setMinimumSize(520, 420);
    left->addWidget(m_treeLabel);
    left->addWidget(m_networkTree, 1);
    row->addLayout(left, 1);

    auto *right = new QVBoxLayout;
    m_slavesGroup = new QGroupBox(this);
    auto *slaves = new QVBoxLayout(m_slavesGroup);
    m_addSlaveButton = makeButton(QStringLiteral("addSlaveButton"), QStyle::SP_FileDialogNewFolder, m_slavesGroup);
    m_modifySlaveButton = makeButton(QStringLiteral("modifySlaveButton"), QStyle::SP_FileDialogDetailedView,
                                     m_slavesGroup);
    m_removeSlaveButton = makeButton(QStringLiteral("removeSlaveButton"), QStyle::SP_TrashIcon, m_slavesGroup);
    slaves->addWidget(m_addSlaveButton);
    slaves->addWidget(m_modifySlaveButton);
    slaves->addWidget(m_removeSlaveButton);
    m_masterGroup = new QGroupBox(this);
    auto *master = new QVBoxLayout(m_masterGroup);
    m_masterOptionsButton = makeButton(QStringLiteral("masterOptionsButton"), QStyle::SP_ComputerIcon, m_masterGroup);
    master->addWidget(m_masterOptionsButton);
    m_interfacesGroup = new QGroupBox(this);
    m_interfacesGroup->setObjectName(QStringLiteral("interfacesGroup"));
    auto *interfaces = new QVBoxLayout(m_interfacesGroup);
    m_bacnetAccessButton = makeButton(QStringLiteral("bacnetAccessButton"), QStyle::SP_DriveNetIcon, m_interfacesGroup);
    interfaces->addWidget(m_bacnetAccessButton);
    m_bacnetAccessButton->setVisible(context.variant.number() == 7);
    m_canopenLabel = new QLabel(m_interfacesGroup);
    interfaces->addWidget(m_canopenLabel);
    // Each entry pairs the address of a member pointer with an object name, so the loop below can
    // create the button and store it in its member.
    const std::pair<QPushButton **, const char *> canopenButtons[] = {{&m_sdoServerButton, "sdoServerButton"},
                                                                      {&m_sdoClientButton, "sdoClientButton"},
                                                                      {&m_pdoAccessButton, "pdoAccessButton"},
                                                                      {&m_edsFileButton, "edsFileButton"}};
    for (const auto &[button, name] : canopenButtons) {
        *button = makeButton(QLatin1String(name), QStyle::SP_DriveNetIcon, m_interfacesGroup);
        interfaces->addWidget(*button);
    }
    // The list mixes a label with buttons, so each pointer is cast to the common base to give the
    // list one type.
    for (QWidget *w : {static_cast<QWidget *>(m_canopenLabel), static_cast<QWidget *>(m_sdoServerButton),
                       static_cast<QWidget *>(m_sdoClientButton), static_cast<QWidget *>(m_pdoAccessButton),
                       static_cast<QWidget *>(m_edsFileButton)})
        w->setVisible(context.variant.hasCanopenFiles());
    m_canLabel = new QLabel(m_interfacesGroup);
    interfaces->addWidget(m_canLabel);
    const std::pair<QPushButton **, const char *> canButtons[] = {{&m_receiveFramesButton, "receiveFramesButton"},
                                                                  {&m_receiveInfoButton, "receiveInfoButton"},
                                                                  {&m_sendFramesButton, "sendFramesButton"},
                                                                  {&m_sendInfoButton, "sendInfoButton"}};
    const bool can = hasCanFrames(context.variant);
    m_canLabel->setVisible(can);
    for (const auto &[button, name] : canButtons) {
        *button = makeButton(QLatin1String(name), QStyle::SP_DriveNetIcon, m_interfacesGroup);
        (*button)->setVisible(can);
        interfaces->addWidget(*button);
    }
    // The group is shown when at least one of its three sets of buttons is, so no empty frame
    // appears.
    m_interfacesGroup->setVisible(context.variant.number() == 7 || context.variant.hasCanopenFiles() || can);
    right->addWidget(m_slavesGroup);
    right->addWidget(m_masterGroup);
    right->addWidget(m_interfacesGroup);
    right->addStretch(1);
    row->addLayout(right);
    body()->addLayout(row, 1);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    guardChanges(prompt);
    connect(m_addSlaveButton, &QPushButton::clicked, this, &NetworkDialog::addSlave);
    // The buttons act on the slave of the selected line; a double-click
    // opens the editor only on a slave's own node.
    connect(m_modifySlaveButton, &QPushButton::clicked, this, [this] { modifySlave(selectedSlave()); });
    // A double-click on the root or on a property line gives -1, which modifySlave ignores.
    connect(m_networkTree, &QTreeWidget::itemDoubleClicked, this, [this] { modifySlave(selectedSlaveNode()); });
    connect(m_networkTree, &QTreeWidget::currentItemChanged, this, &NetworkDialog::updateSlaveButtons);
    connect(m_removeSlaveButton, &QPushButton::clicked, this, &NetworkDialog::removeSlave);
    connect(m_masterOptionsButton, &QPushButton::clicked, this, &NetworkDialog::editMasterOptions);
    connect(m_bacnetAccessButton, &QPushButton::clicked, this, &NetworkDialog::editBacnetAccess);
    connect(m_sdoServerButton, &QPushButton::clicked, this, [this] { editCanopenMap(CanopenMap::SdoServer); });
    connect(m_sdoClientButton, &QPushButton::clicked, this, [this] { editCanopenMap(CanopenMap::SdoClient); });
    connect(m_pdoAccessButton, &QPushButton::clicked, this, [this] { editCanopenMap(CanopenMap::Pdo); });
    // The data sheet describes the saved maps; it needs no slave here.
    connect(m_edsFileButton, &QPushButton::clicked, this, [this] {
        if (m_edsFile)
            m_edsFile();
    });
    connect(m_receiveFramesButton, &QPushButton::clicked, this, [this] { editCanFrames(CanFrames::ReceiveFrames); });
    connect(m_receiveInfoButton, &QPushButton::clicked, this, [this] { editCanFrames(CanFrames::ReceiveInfo); });
    connect(m_sendFramesButton, &QPushButton::clicked, this, [this] { editCanFrames(CanFrames::SendFrames); });
    connect(m_sendInfoButton, &QPushButton::clicked, this, [this] { editCanFrames(CanFrames::SendInfo); });
    // Comes before the first rebuildTree: applyTexts leaves the tree alone as long as there is no
    // root node.
    applyTexts();
    rebuildTree();
}

void NetworkDialog::updateSlaveButtons()
{
    // Holds for a slave's own node and for the property lines below it; the root or no selection
    // gives -1 and disables the buttons.
    const bool slave = selectedSlave() >= 0;
    const QString why = slave ? QString() : QStringLiteral("Select a slave, or one of its lines, in the tree first.");
    // Only the buttons that act on one slave are listed. The CANopen maps work on the whole list
    // of slaves, and adding a slave or setting the master's options needs no selection.
    QPushButton *buttons[] = {m_modifySlaveButton, m_removeSlaveButton, m_bacnetAccessButton, m_receiveFramesButton,
                              m_receiveInfoButton, m_sendFramesButton,  m_sendInfoButton};
    for (QPushButton *button : buttons) {
        button->setEnabled(slave);
        button->setToolTip(why);
    }
}

void NetworkDialog::applyTexts()
{
    setWindowTitle(m_context.text(163));
    setSubtitle(m_context.text(164));
    m_treeLabel->setText(m_context.text(165));
    m_masterGroup->setTitle(m_context.text(166));
    m_masterOptionsButton->setText(m_context.text(167));
    m_slavesGroup->setTitle(m_context.text(168));
    m_addSlaveButton->setText(m_context.text(169));
    m_modifySlaveButton->setText(m_context.text(170));
    m_removeSlaveButton->setText(m_context.text(171));
    m_bacnetAccessButton->setText(m_context.text(392));
    m_canopenLabel->setText(m_context.text(981));
    m_sdoServerButton->setText(m_context.text(982));
    m_sdoClientButton->setText(m_context.text(983));
    m_pdoAccessButton->setText(m_context.text(984));
    m_edsFileButton->setText(QStringLiteral("EDS File"));
    m_canLabel->setText(m_context.text(985));
    m_receiveFramesButton->setText(m_context.text(986));
    m_receiveInfoButton->setText(m_context.text(987));
    m_sendFramesButton->setText(m_context.text(988));
    m_sendInfoButton->setText(m_context.text(989));
    m_okButton->setText(m_context.text(172));
    m_cancelButton->setText(m_context.text(173));
    // The tree's texts depend on the language, so it is built anew, with the node of the selected
    // slave selected again.
    if (m_rootNode)
        rebuildTree(selectedSlaveNode());
}

NetworkDialog::~NetworkDialog()
{
    // The thread writes into m_listsRead, a member of this object, so it must have ended before
    // the members are destroyed.
    if (m_listsReading)
        m_listsReading->wait();
}

bool NetworkDialog::load()
{
    // A reading left from an earlier load ends before the model is cleared.
    if (m_listsReading) {
        m_listsReading->wait();
        m_listsReading.reset();
    }
    // A failure of an earlier load must not make finishBacnetLists refuse the network read now.
    m_listsFailed = false;
    m_network.clear();
    // With BACnet rules the lists are left out here and read in the background; otherwise the load
    // below reads them itself.
    const bool lists = hasBacnetRules(m_context.variant);
    const FileResult loaded = m_network.load(m_context.files, m_context.variant, nullptr,
                                             lists ? ProfibusNetwork::BacnetLists::Skipped
                                                   : ProfibusNetwork::BacnetLists::Read);
    // The snapshot, the addresses and the tree are renewed before the result is tested, so even
    // after a failed load they match what m_network holds.
    keepAsLoaded();
    m_loadedAddresses.clear();
    for (const Slave &d : m_network.slaves)
        m_loadedAddresses.push_back(d.address);
    markUnchanged();
    rebuildTree();
    if (!loaded) {
        m_prompt.error(loaded.message);
        return false;
    }
    // Started last, when the slaves are known, because the thread works with a list of their
    // addresses.
    if (lists)
        startBacnetLists();
    return true;
}

void NetworkDialog::startBacnetLists()
{
    // Emptied before the thread starts. From then until wait returns, m_listsRead belongs to the
    // thread and must not be touched here.
    m_listsRead = {};
    // The path and the addresses are copied into the lambda, so the thread reads neither m_network
    // nor the context while the dialog goes on using them.
    m_listsReading.reset(
        QThread::create([this, path = m_context.files.bacnetAccess, addresses = slaveAddresses(m_network.slaves)] {
            m_listsRead = readBacnetLists(path, addresses);
        }));
    // A reading that an earlier load waited for still reports its end.
    connect(m_listsReading.get(), &QThread::finished, this, [this, reading = ++m_listsReadings] {
        // Each reading has its own number. When a second load has raised the counter from 1 to 2,
        // the late signal of reading 1 no longer matches and is ignored.
        if (reading == m_listsReadings)
            networkReady();
    });
    // Started only after the connection is made, so its end cannot be missed.
    m_listsReading->start();
}

bool NetworkDialog::finishBacnetLists()
{
    // No reading is pending: either none was started or its outcome is known. A failure is
    // reported once, but m_listsFailed keeps later calls returning false.
    if (!m_listsReading)
        return !m_listsFailed;
    // Blocks until the thread has ended. Only then may m_listsRead be used and the QThread
    // deleted, since destroying one that still runs aborts the program.
    m_listsReading->wait();
    m_listsReading.reset();
    if (const FileResult attached = m_network.attachBacnetLists(std::move(m_listsRead)); !attached) {
        m_listsFailed = true;
        m_prompt.error(attached.message);
        return false;
    }
    // Nothing could change before the lists were in: they are part of the
    // network as loaded.
    keepAsLoaded();
    return true;
}

void NetworkDialog::keepAsLoaded()
{
    // Copies of the slaves and both factors, which reject compares with the current ones by value.
    m_loaded = {m_network.slaves, m_network.watchdogFactor1, m_network.watchdogFactor2};
}

bool NetworkDialog::networkReady()
{
    // The gate before every use of the network: it waits for the lists and attaches them. If that
    // fails, the dialog closes as rejected, and the caller must return at once.
    if (finishBacnetLists())
        return true;
    // done is called rather than reject, which is there to ask about changes.
    done(QDialog::Rejected);
    return false;
}

void NetworkDialog::addSlaveNodes()
{
    // The nodes are added in the order of the slaves, so child k of the root is slave k;
    // selectedSlave and selectedSlaveNode rely on it. The property texts form a third level below.
    for (const Slave &d : m_network.slaves) {
        auto *slave = new QTreeWidgetItem(m_rootNode, {slaveNodeText(d, m_context.variant, m_context.language)});
        for (const QString &text : slavePropertyTexts(d, m_context.language))
            new QTreeWidgetItem(slave, {text});
    }
}

void NetworkDialog::rebuildTree(int selectSlave)
{
    // Deletes all items, the old root included, so m_rootNode dangles until the next line sets it
    // again.
    m_networkTree->clear();
    m_rootNode = new QTreeWidgetItem(m_networkTree, {networkRootText(m_context.variant, m_context.language)});
    addSlaveNodes();
    m_networkTree->expandAll();
    // The default of no selection, like any number outside the tree, leaves no slave selected.
    if (selectSlave >= 0 && selectSlave < m_rootNode->childCount())
        m_networkTree->setCurrentItem(m_rootNode->child(selectSlave));
    updateSlaveButtons();
}

int NetworkDialog::selectedSlaveNode() const
{
    const QTreeWidgetItem *item = m_networkTree->currentItem();
    // Only a direct child of the root counts; the root itself and the property lines give -1.
    if (!item || !m_rootNode || item->parent() != m_rootNode)
        return -1;
    // indexOfChild takes a non-const pointer but does not change the item, hence the cast.
    const int k = m_rootNode->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    // Guards against a tree that still shows more slaves than the list has, as while load has
    // cleared the network but not yet rebuilt the tree.
    return k < int(m_network.slaves.size()) ? k : -1;
}

int NetworkDialog::selectedSlave() const
{
    const QTreeWidgetItem *item = m_networkTree->currentItem();
    // A property line is recognised by its grandparent being the root, and is replaced by its
    // slave's node. From there on the steps are those of selectedSlaveNode.
    if (item && m_rootNode && item->parent() && item->parent()->parent() == m_rootNode)
        item = item->parent();
    if (!item || !m_rootNode || item->parent() != m_rootNode)
        return -1;
    const int k = m_rootNode->indexOfChild(const_cast<QTreeWidgetItem *>(item));
    return k < int(m_network.slaves.size()) ? k : -1;
}

SlaveDialog *NetworkDialog::slaveEditor()
{
    // The editor is made at its first use and kept. The result is still null when neither an
    // editor nor a way to make one was given, so callers test it.
    if (!m_slaveEditor && m_makeSlaveEditor)
        m_slaveEditor = m_makeSlaveEditor();
    return m_slaveEditor;
}

void NetworkDialog::addSlave()
{
    // networkReady is asked last, because it may block for the lists and close the dialog.
    if (!slaveEditor() || !networkReady())
        return;
    const QString folder = gsdFolder(m_context.projectDir);
    // Creates the folder if it is missing, so the file chooser can start in it.
    QDir().mkpath(folder);
    const QString chosen = m_chooseGsd ? m_chooseGsd(folder) : QString();
    if (chosen.isEmpty())
        return;
    if (const std::optional<QString> refusal = gsdFileRefusal(chosen)) {
        m_prompt.error(*refusal);
        return;
    }
    // The file is copied into GSD_File only when the slave is kept.
    const std::optional<QString> target = gsdCopyTarget(chosen, folder, m_context.language, m_prompt);
    // No target means the action ends here, before anything is copied.
    if (!target)
        return;
    SlaveInput input;
    input.gsdPath = chosen;
    input.newSlave = true;
    // A new slave is proposed the lowest address still free.
    const int address = lowestFreeAddress(m_network.slaves, masterAddressOf(m_context.files.commParameters));
    if (!m_slaveEditor->prepare(input, newSlaveFields(m_slaveEditor->fields(), address)))
        return;
    // The copy is made between OK and the new entry: if it fails, no slave is added that would
    // lack its file.
    if (m_slaveEditor->exec() != QDialog::Accepted || !copyGsdFile(chosen, *target, m_prompt))
        return;
    Slave d;
    m_slaveEditor->editor().fillSlave(d, m_slaveEditor->fields());
    m_network.slaves.push_back(std::move(d));
    // -1 marks a slave without an address from loading, so confirm never treats it as moved. The
    // entry also keeps both lists equally long.
    m_loadedAddresses.push_back(-1);
    // The new slave was appended, so its index is the last one, and its node becomes the selected
    // one.
    rebuildTree(int(m_network.slaves.size()) - 1);
}

void NetworkDialog::modifySlave(int k)
{
    if (k < 0 || !slaveEditor() || !networkReady())
        return;
    // Taken only after networkReady, which may still attach lists to the slaves.
    Slave &d = m_network.slaves[static_cast<size_t>(k)];
    // Empty when the stored name does not lead to a file of the project's folder; the message then
    // quotes the name.
    const auto path = slaveGsdPath(m_context.projectDir, d);
    if (!path) {
        m_prompt.error(QStringLiteral("The GSD file name %1 of the slave is not a file name of the project's "
                                      "GSD_File folder.")
                           .arg(quotedValue(d.gsdFileName)));
        return;
    }
    if (!m_slaveEditor->prepare(slaveInputFor(d, *path), slaveFieldsFor(d, m_context.variant)))
        return; // the file is gone or unreadable: the slave stays as it is
    if (m_slaveEditor->exec() != QDialog::Accepted)
        return;
    // Writes into the existing entry. m_loadedAddresses[k] is left alone, so a new address shows
    // up in confirm as a move.
    m_slaveEditor->editor().fillSlave(d, m_slaveEditor->fields());
    rebuildTree(k);
}

void NetworkDialog::removeSlave()
{
    const int k = selectedSlave();
    // The question comes last, so the user is asked only when a slave is selected and the network
    // is complete.
    if (k < 0 || !networkReady() || !m_prompt.question(removalQuestion(m_network.slaves[static_cast<size_t>(k)])))
        return;
    m_network.slaves.erase(m_network.slaves.begin() + k);
    // Has to go with the slave. With loaded addresses 3, 5 and 8, removing slave 1 must leave 3
    // and 8; if 5 stayed, the slave at 8 would be compared with it and taken as moved from 5 to 8.
    m_loadedAddresses.erase(m_loadedAddresses.begin() + k);
    rebuildTree();
}

void NetworkDialog::editMasterOptions()
{
    if (!m_masterOptions || !networkReady())
        return;
    // The factors travel as text in both directions, and they are taken back only after OK.
    m_masterOptions->setFactors(m_network.watchdogFactor1, m_network.watchdogFactor2);
    if (m_masterOptions->exec() != QDialog::Accepted)
        return;
    m_network.watchdogFactor1 = m_masterOptions->fact1();
    m_network.watchdogFactor2 = m_masterOptions->fact2();
}

void NetworkDialog::editBacnetAccess()
{
    const int k = selectedSlave();
    if (k < 0 || !m_bacnetAccess || !networkReady())
        return;
    m_bacnetAccess(m_network.slaves[static_cast<size_t>(k)]);
}

// The maps are saved by their own OK; they check their slave addresses
// against the slaves shown here, saved or not.
void NetworkDialog::editCanopenMap(CanopenMap map)
{
    if (!networkReady())
        return;
    // Without slaves there is no address that a map could name.
    if (m_network.slaves.empty()) {
        m_prompt.error(m_context.text(396));
        return;
    }
    if (m_canopenMap)
        m_canopenMap(map, m_network.slaves);
}

// The frames change the slave in memory; the editor's OK saves them.
void NetworkDialog::editCanFrames(CanFrames dialog)
{
    const int k = selectedSlave();
    if (k < 0 || !m_canFrames || !networkReady())
        return;
    m_canFrames(dialog, m_network.slaves[static_cast<size_t>(k)]);
}

// Cancel, Esc and the close button ask before changes are dropped: slaves
// added, changed or removed, their maps and the master's options.
void NetworkDialog::reject()
{
    // A map that cannot be read leaves nothing to ask about.
    if (!finishBacnetLists()) {
        // Closes through done, which skips the comparison and the question below.
        DialogFrame::done(QDialog::Rejected);
        return;
    }
    // Compares contents, not actions: an address changed from 5 to 6 and back to 5 counts as no
    // change. Marking the dialog as changed is what lets the call below ask.
    if (m_loaded != std::tuple{m_network.slaves, m_network.watchdogFactor1, m_network.watchdogFactor2})
        markChanged();
    DialogFrame::reject();
}

void NetworkDialog::confirm()
{
    if (!networkReady())
        return;
    int clash = -1;
    // The checks run before anything is written. clash stays -1 if the failure is not tied to one
    // slave; otherwise it is that slave's index.
    if (const auto failure = checkAddresses(m_network.slaves, m_context.variant, m_context.language,
                                            masterAddressOf(m_context.files.commParameters), &clash)) {
        if (clash >= 0)
            rebuildTree(clash); // the slave to change is the one selected
        m_prompt.error(*failure);
        return;
    }
    // The maps that name slaves by address follow a changed address.
    QHash<int, int> moves;
    // Maps old addresses to new ones: a slave loaded with 5 and now at 7 gives 5 to 7, and two
    // slaves that swapped 3 and 4 give 3 to 4 and 4 to 3. Added and unchanged slaves are left out.
    for (size_t k = 0; k < m_network.slaves.size(); ++k)
        if (m_loadedAddresses[k] >= 0 && m_loadedAddresses[k] != m_network.slaves[k].address)
            moves.insert(m_loadedAddresses[k], m_network.slaves[k].address);
    // The offsets are read before save runs, so that they describe the state with the old
    // addresses. Without moves the files are not read for this.
    const readdressing::OffsetsBefore offsets = moves.isEmpty() ? readdressing::OffsetsBefore{}
                                                                : readdressing::readOffsetsBefore(m_context);
    if (!offsets.result) {
        m_prompt.error(offsets.result.message);
        return;
    }
    // The network is saved ahead of the maps: if this fails, the maps have not been touched and
    // the dialog stays open.
    if (FileResult saved = m_network.save(m_context.files, m_context.variant); !saved) {
        m_prompt.error(saved.message);
        return;
    }
    if (FileResult carried = readdressing::carryMaps(m_context, moves, offsets, m_network.slaves); !carried) {
        m_prompt.error(QStringLiteral("The network is saved, but the maps could not follow the new addresses: ")
                       + carried.message);
        return;
    }
    accept();
}

} // namespace gw
