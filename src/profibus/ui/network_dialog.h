#pragma once

#include <functional>

#include "app/ui/dialog_frame.h"
#include "profibus/network.h"

class QGroupBox;
class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace gw {

class TFMasterOptions;
class TFProfi_Dev;
class UserPrompt;

// The PROFIBUS network editor: the tree of the master and its slaves, and
// the buttons that add, modify and remove slaves and set the master's
// watchdog. It owns the network model of the project between Carica_XML and
// OK; nothing reaches disk before OK.
class TFPROFI_Network : public DialogFrame {
    Q_OBJECT
public:
    // Opens the map dialog of one slave (variant 7: the BACnet access map);
    // it changes the slave's rule lists in place when the user confirms.
    using SlaveMapHook = std::function<void(Device &)>;
    // Asks for a GSD file, starting in the given folder; empty for Cancel.
    using GsdFileChooser = std::function<QString(const QString &startFolder)>;

    TFPROFI_Network(const Comon &comon, UserPrompt &prompt, TFProfi_Dev *slaveEditor, TFMasterOptions *masterOptions,
                    QWidget *parent = nullptr);

    void Set_Lang();
    // Loads the project's network files into the model and the tree. A file
    // that cannot be read is reported and false returned: the editor must
    // not open, so that nothing is written over the file.
    bool Carica_XML();

    void setBacnetAccessHook(SlaveMapHook hook) { m_bacnetAccess = std::move(hook); }
    void setGsdFileChooser(GsdFileChooser chooser) { m_chooseGsd = std::move(chooser); }

    const ProfibusNetwork &network() const { return m_network; }

private:
    void Print_Tree();
    void rebuildTree(int selectSlave = -1);
    // Index of the selected slave node, or -1 (a property node or the root).
    int selectedSlaveNode() const;

    void Btn_AddClick();
    void Btn_ModifyClick();
    void Btn_RemoveClick();
    void Btn_Master_OptClick();
    void Btn_BACnetClick();
    void Btn_OKClick();

    UserPrompt &m_prompt;
    TFProfi_Dev *m_slaveEditor;
    TFMasterOptions *m_masterOptions;
    ProfibusNetwork m_network;
    SlaveMapHook m_bacnetAccess;
    GsdFileChooser m_chooseGsd;

    QTreeWidget *TW = nullptr;
    QTreeWidgetItem *NODE_ORIG = nullptr;
    QLabel *m_treeLabel = nullptr;
    QGroupBox *GB_Master = nullptr;
    QGroupBox *GB_Slaves = nullptr;
    QGroupBox *GB_Interfaces = nullptr;
    QPushButton *Btn_Add = nullptr;
    QPushButton *Btn_Modify = nullptr;
    QPushButton *Btn_Remove = nullptr;
    QPushButton *Btn_Master_Opt = nullptr;
    QPushButton *Btn_BACnet = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
};

} // namespace gw
