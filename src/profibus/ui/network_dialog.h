#pragma once

#include <QThread>
#include <functional>
#include <memory>
#include <tuple>

#include "app/ui/dialog_frame.h"
#include "profibus/network.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace gw {

class MasterOptionsDialog;
class SlaveDialog;
class UserPrompt;

// The PROFIBUS network editor: the tree of the master and its slaves, and
// the buttons that add, modify and remove slaves and set the master's
// watchdog. It owns the network model of the project between load() and
// OK; nothing reaches disk before OK.
class NetworkDialog : public DialogFrame {
    Q_OBJECT
public:
    // Opens the map dialog of one slave (variant 7: the BACnet access map);
    // it changes the slave's rule lists in place when the user confirms.
    using SlaveMapHook = std::function<void(Slave &)>;
    // Opens one of the CANopen maps, which check their slave addresses
    // against the editor's current slaves.
    enum class CanopenMap { SdoServer, SdoClient, Pdo };
    using CanopenMapHook = std::function<void(CanopenMap, const std::vector<Slave> &)>;
    // Opens one of the CAN frame dialogs for a slave; they change its frames
    // in place when the user confirms.
    enum class CanFrames { ReceiveFrames, ReceiveInfo, SendFrames, SendInfo };
    using CanFramesHook = std::function<void(CanFrames, Slave &)>;
    // Writes the electronic data sheet of the saved CANopen maps (variants
    // 8 and 13): asks for the file name and reports the outcome itself.
    using EdsFileHook = std::function<void()>;
    // Asks for a GSD file, starting in the given folder; empty for Cancel.
    using GsdFileChooser = std::function<QString(const QString &startFolder)>;

    NetworkDialog(const AppContext &context, UserPrompt &prompt, SlaveDialog *slaveEditor,
                  MasterOptionsDialog *masterOptions, QWidget *parent = nullptr);
    ~NetworkDialog() override;

    void applyTexts();
    // Loads the project's network files into the model and the tree. A file
    // that cannot be read is reported and false returned: the editor must
    // not open, so that nothing is written over the file. The slaves'
    // BACnet lists (variant 7) are read on another thread meanwhile: the
    // tree shows at once, and every action on the network waits for them.
    // A map that cannot be read is reported when it is found, and the
    // editor closes with nothing written.
    bool load();
    // Waits for the BACnet lists and puts them into the model; false when
    // they could not be read.
    bool finishBacnetLists();

    void setBacnetAccessHook(SlaveMapHook hook) { m_bacnetAccess = std::move(hook); }
    void setCanopenMapHook(CanopenMapHook hook) { m_canopenMap = std::move(hook); }
    void setCanFramesHook(CanFramesHook hook) { m_canFrames = std::move(hook); }
    void setEdsFileHook(EdsFileHook hook) { m_edsFile = std::move(hook); }
    void setGsdFileChooser(GsdFileChooser chooser) { m_chooseGsd = std::move(chooser); }
    // Makes the slave editor when Add or Modify first needs it, in place of
    // one given when the editor is made: most openings of the network
    // editor change no slave.
    void setSlaveEditorMaker(std::function<SlaveDialog *()> make) { m_makeSlaveEditor = std::move(make); }

    const ProfibusNetwork &network() const { return m_network; }

public slots:
    void reject() override;

private:
    void addSlaveNodes();
    void rebuildTree(int selectSlave = -1);
    // Index of the selected slave node, or -1 (a property node or the root).
    int selectedSlaveNode() const;
    // Index of the slave of the selected slave or property node, or -1.
    int selectedSlave() const;

    // The buttons that act on one slave are enabled while the tree's
    // selection names a slave (its node or one of its lines); disabled, they
    // say why in their tool tip.
    void updateSlaveButtons();

    // The slave editor, made now when it is made on first use; null for none.
    SlaveDialog *slaveEditor();
    void addSlave();
    // `k`: the slave to modify; -1 for none (nothing happens).
    void modifySlave(int k);
    void removeSlave();
    void editMasterOptions();
    void editBacnetAccess();
    void editCanopenMap(CanopenMap map);
    void editCanFrames(CanFrames dialog);
    void confirm();
    void startBacnetLists();
    // What Cancel compares the model with to know whether to ask.
    void keepAsLoaded();
    // The model's actions: each first waits for the BACnet lists.
    bool networkReady();

    UserPrompt &m_prompt;
    SlaveDialog *m_slaveEditor;
    std::function<SlaveDialog *()> m_makeSlaveEditor;
    MasterOptionsDialog *m_masterOptions;
    ProfibusNetwork m_network;
    std::tuple<std::vector<Slave>, QString, QString> m_loaded; // the slaves and factors as loaded
    std::vector<int> m_loadedAddresses;                        // of each slave as loaded, -1 for one added since
    std::unique_ptr<QThread> m_listsReading;                   // reads m_listsRead
    ProfibusNetwork::BacnetListsRead m_listsRead;
    int m_listsReadings = 0; // readings started
    bool m_listsFailed = false;
    SlaveMapHook m_bacnetAccess;
    CanopenMapHook m_canopenMap;
    CanFramesHook m_canFrames;
    EdsFileHook m_edsFile;
    GsdFileChooser m_chooseGsd;

    QTreeWidget *m_networkTree = nullptr;
    QTreeWidgetItem *m_rootNode = nullptr;
    QLabel *m_treeLabel = nullptr;
    QGroupBox *m_masterGroup = nullptr;
    QGroupBox *m_slavesGroup = nullptr;
    QGroupBox *m_interfacesGroup = nullptr;
    QPushButton *m_addSlaveButton = nullptr;
    QPushButton *m_modifySlaveButton = nullptr;
    QPushButton *m_removeSlaveButton = nullptr;
    QPushButton *m_masterOptionsButton = nullptr;
    QPushButton *m_bacnetAccessButton = nullptr;
    QLabel *m_canopenLabel = nullptr;
    QPushButton *m_sdoServerButton = nullptr;
    QPushButton *m_sdoClientButton = nullptr;
    QPushButton *m_pdoAccessButton = nullptr;
    QPushButton *m_edsFileButton = nullptr;
    QLabel *m_canLabel = nullptr;
    QPushButton *m_receiveFramesButton = nullptr;
    QPushButton *m_receiveInfoButton = nullptr;
    QPushButton *m_sendFramesButton = nullptr;
    QPushButton *m_sendInfoButton = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
