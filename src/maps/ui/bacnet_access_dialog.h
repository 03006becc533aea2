#pragma once

#include <QList>
#include <QStringList>

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"
#include "maps/bacnet_access.h"

class QTabWidget;

namespace gw {

class EditGrid;
class TFBACnet_Eng_Unit;
class UserPrompt;
struct Device;

// BACnet Set Access: the BACnet objects mapped onto one slave's input data
// (read grid) and output data (write grid). In edit mode it works on the
// lists the network editor hands it and changes them only on OK; in view
// mode (Only_View) it lists the saved BACnet_SetAccess.xml read-only.
class TFBACnetSetAccess : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kDataRows = 2000;
    enum Column { N, DataType, EngUnit, IdProfibus, Position, StartBit, Length, Swap, Mnemonic, ColumnCount };

    TFBACnetSetAccess(Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    ~TFBACnetSetAccess() override;

    // Edit mode for one slave. `otherObjects` is the number of objects the
    // other slaves of the network map, for the gateway's capacity check.
    // Refused (reported, false) when a list is longer than the grid.
    bool openEdit(const Device &device, int otherObjects = 0);
    // The slave's lists as the grids hold them: every row with a Data Type.
    QList<TBACnet_Rule> readRules() const;
    QList<TBACnet_Rule> writeRules() const;
    // openEdit, the dialog shown modally, and on OK the slave's lists
    // replaced by the grids' rules. True after OK.
    bool editDevice(Device &device, int otherObjects = 0);

    // View mode: the grids filled from BACnet_SetAccess.xml. A file that
    // cannot be read is reported and false returned.
    bool openView();
    // openView and the dialog shown modally.
    void viewSaved();

    void Set_Lang();
    bool onlyView() const { return Only_View; }
    TFBACnet_Eng_Unit *unitPicker() const { return m_picker; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Delegate;

    void clearGrids();
    void prepareMode();
    void Btn_OKClick();
    bool Controllo_dati();
    void cellDoubleClicked(EditGrid *grid, const QModelIndex &index);
    EditGrid *activeGrid() const;

    Comon &m_comon;
    UserPrompt &m_prompt;
    GridTable m_readGrid;
    GridTable m_writeGrid;
    int NByte_IN = 0;
    int NByte_OUT = 0;
    bool Only_View = false;
    int m_otherObjects = 0;
    QStringList m_readPositions;
    QStringList m_writePositions;

    QTabWidget *m_pages = nullptr;
    EditGrid *ACG_BACnet_in_Read = nullptr;
    EditGrid *ACG_BACnet_in_Write = nullptr;
    TFBACnet_Eng_Unit *m_picker = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Delete_Row = nullptr;
};

} // namespace gw
