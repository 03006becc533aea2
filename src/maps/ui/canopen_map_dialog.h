#pragma once

#include <QList>
#include <array>
#include <functional>

#include "app/ui/dialog_frame.h"
#include "maps/canopen_maps.h"
#include "maps/ui/csv_transfer.h"

class QTabWidget;

namespace gw {

class AppContext;
class EditGrid;
class UserPrompt;

// Set PDO Access, Set SDO Client Access and Set SDO Server Access: one
// CANopen map on two pages. Reloaded from its file at every opening;
// written only by an OK whose check passes, with the slave addresses
// checked against the slaves the network editor holds.
class CanopenMapDialog : public DialogFrame {
    Q_OBJECT
public:
    CanopenMapDialog(AppContext &context, UserPrompt &prompt, canopen::MapKind kind, QWidget *parent = nullptr);
    ~CanopenMapDialog() override;

    // Clears the grids and fills them from the file. A file that cannot be
    // read is reported and false returned: the dialog must not open.
    bool load();
    // load, then shows the dialog modally for these slaves; true after OK.
    bool edit(const QList<canopen::SlaveSizes> &slaves);
    void applyTexts();

    void setSlaves(const QList<canopen::SlaveSizes> &slaves) { m_slaves = slaves; }
    // Names the CSV file to write (`save`) or read; empty when the user
    // chose none. By default a file dialog asks.
    void setCsvFileChooser(std::function<QString(bool save)> choose) { m_csv.setFileChooser(std::move(choose)); }
    const canopen::MapGrids &grids() const { return m_grids; }

private:
    void confirm();
    void exportCsv();
    void importCsv();

    AppContext &m_context;
    UserPrompt &m_prompt;
    canopen::MapKind m_kind;
    canopen::MapGrids m_grids;
    QList<canopen::SlaveSizes> m_slaves;

    QTabWidget *m_pages = nullptr;
    std::array<EditGrid *, 2> m_listGrids{};
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_exportCsvButton = nullptr;
    QPushButton *m_importCsvButton = nullptr;
    CsvTransfer m_csv;
};

} // namespace gw
