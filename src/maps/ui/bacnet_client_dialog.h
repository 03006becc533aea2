#pragma once

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"
#include "maps/ui/csv_transfer.h"

class QTabWidget;

namespace gw {

class AppContext;
class ChoiceDelegate;
class EditGrid;
class UserPrompt;

// Set BACnet Access of the BACnet client gateway: the properties it reads
// from other devices and the present values it writes, on two pages.
// Reloaded from the file at every opening; written only by an OK whose
// check passes.
class BacnetClientDialog : public DialogFrame {
    Q_OBJECT
public:
    BacnetClientDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    ~BacnetClientDialog() override;

    // Clears both grids, reads the BACnet type (reporting a missing one) and
    // fills the grids from the file. A file that cannot be read is reported
    // and false returned: the dialog must not open.
    bool load();
    // load, then shows the dialog modally; true after OK.
    bool execute();
    void applyTexts();

    const GridTable &readGrid() const { return m_readGrid; }
    const GridTable &writeGrid() const { return m_writeGrid; }
    int bacnetType() const { return m_bacnetType; }

private:
    EditGrid *makeGrid(GridTable &grid, const QString &objectName);
    void showAddressColumn();
    EditGrid *activeGrid() const;
    void confirm();
    map_lists::MapList activeList() const;
    void importCsv();

    AppContext &m_context;
    UserPrompt &m_prompt;
    GridTable m_readGrid;
    GridTable m_writeGrid;
    int m_bacnetType = 0;

    QTabWidget *m_pages = nullptr;
    EditGrid *m_readObjectsGrid = nullptr;
    EditGrid *m_writeObjectsGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_insertRowButton = nullptr;
    CsvTransfer m_csv;
};

} // namespace gw
