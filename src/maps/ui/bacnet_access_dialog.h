#pragma once

#include <QList>
#include <QStringList>

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"
#include "maps/bacnet_access.h"
#include "maps/ui/csv_transfer.h"

class QLabel;
class QTabWidget;

namespace gw {

class EditGrid;
class EngineeringUnitDialog;
class UserPrompt;
struct Slave;

// BACnet Set Access: the BACnet objects mapped onto one slave's input data
// (read grid) and output data (write grid). In edit mode it works on the
// lists the network editor hands it and changes them only on OK; in view
// mode (m_viewOnly) it lists the saved BACnet_SetAccess.xml read-only.
class BacnetAccessDialog : public DialogFrame {
    Q_OBJECT
public:
    static constexpr int kDataRows = bacnet_access::kListRows;
    using Column = bacnet_access::Column;
    using enum bacnet_access::Column;

    BacnetAccessDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    ~BacnetAccessDialog() override;

    // Edit mode for one slave. `otherObjects` is the number of objects the
    // other slaves of the network map, for the gateway's capacity check.
    // Refused (reported, false) when a list is longer than the grid.
    bool openEdit(const Slave &device, int otherObjects = 0);
    // The slave's lists as the grids hold them: every row with a Data Type.
    QList<BacnetObjectRule> readRules() const;
    QList<BacnetObjectRule> writeRules() const;
    // openEdit, the dialog shown modally, and on OK the slave's lists
    // replaced by the grids' rules. True after OK.
    bool editSlave(Slave &device, int otherObjects = 0);

    // View mode: the grids filled from BACnet_SetAccess.xml. A file that
    // cannot be read is reported and false returned.
    bool openView();
    // openView and the dialog shown modally.
    void viewSaved();

    void applyTexts();
    bool isViewOnly() const { return m_viewOnly; }
    EngineeringUnitDialog *unitPicker() const { return m_picker; }
    // Names the CSV file to write (`save`) or read; empty when none.
    void setCsvFileChooser(std::function<QString(bool save)> choose) { m_csv.setFileChooser(std::move(choose)); }

protected:
    void showEvent(QShowEvent *event) override;

private:
    class Delegate;

    void clearGrids();
    void prepareMode();
    void fitColumns();
    void confirm();
    bool validate();
    bool keepsSharedData();
    void cellDoubleClicked(EditGrid *grid, const QModelIndex &index);
    EditGrid *activeGrid() const;
    map_lists::MapList activeList() const;
    void importCsv();

    AppContext &m_context;
    UserPrompt &m_prompt;
    GridTable m_readGrid;
    GridTable m_writeGrid;
    int m_inputBytes = 0;
    int m_outputBytes = 0;
    bool m_viewOnly = false;
    int m_otherObjects = 0;
    QStringList m_readPositions;
    QStringList m_writePositions;

    QLabel *m_slaveLabel = nullptr;
    QTabWidget *m_pages = nullptr;
    EditGrid *m_readObjectsGrid = nullptr;
    EditGrid *m_writeObjectsGrid = nullptr;
    EngineeringUnitDialog *m_picker = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_exportCsvButton = nullptr;
    QPushButton *m_importCsvButton = nullptr;
    CsvTransfer m_csv;
};

} // namespace gw
