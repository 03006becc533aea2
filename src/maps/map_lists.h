#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "app/grid_ops.h"
#include "app/xml_file.h"
#include "profibus/data_offsets.h"

namespace gw {

class AppContext;
class LanguageTable;
class Variant;
struct Slave;

// The lists of the map files as they move in and out of a spreadsheet: each
// list's columns with the captions the dialog shows and the attributes the
// file keeps, read and written through the map's own reader and writer, so
// the files stay exactly as the dialogs write them.
namespace map_lists {

struct ListColumn {
    QString caption;   // as the dialog's heading shows it
    QString attribute; // in the file
    bool checkBox = false;
    int gridColumn = 0; // the column of the dialog's grid
    // What the dialog's cell offers in its drop-down list, in order; with
    // `otherText` the cell takes any other text too. Imported and pasted
    // texts that name a choice in another case become the choice.
    QStringList choices = {};
    bool otherText = false;
};

// The choice a text names (trimmed, without regard to case), or the text
// as it stands when it names none.
QString canonicalChoice(const ListColumn &column, const QString &text);

struct MapList {
    QString name;              // as the command line names it: "pdo-receive"
    QString title;             // "Set PDO Access: Receive PDO"
    QString file;              // the map file in the project
    QList<ListColumn> columns; // grid columns from 1
    int keyColumn = 1;         // a row counts when this cell is filled
    int rows = 0;              // the rows the list holds
    bool checkStates = false;  // the grid keeps check-box states, not "Y"/"N" texts
    bool perSlave = false;     // each PROFIBUS slave has its own list, named by its address
    // Empties a grid of the list as the dialog does: row numbers, and the
    // values a new row starts with.
    std::function<void(GridTable &)> clear;
};

// List `index` (0 or 1) of a CANopen map.
MapList canopenList(const AppContext &context, int kind, int index);

// The lists this variant has, in the order of its steps.
QList<MapList> lists(const AppContext &context);
std::optional<MapList> find(const AppContext &context, const QString &name);

// The list's rows as a table: the captions, then every row up to the last
// one whose key is filled.
QList<QStringList> table(const MapList &list, const GridTable &grid);

// Fills `grid` (cleared first) from a table whose first row names the
// columns, by caption or by attribute, in any order and without regard to
// case. Unknown columns are left out, each named in `notes`; rows above
// what the list holds, and check-box cells that are no check-box value,
// are `failures` naming the row and column, and then the grid is cleared.
struct Filled {
    QStringList notes;
    QStringList failures;
};
Filled fill(const MapList &list, const QList<QStringList> &table, GridTable &grid);

// The dialog's checks over the grids of the list's file (list i of the file
// in grid i) against `slaves`: every failing row, as the dialog says it.
QStringList rowFailures(const AppContext &context, const MapList &list, const std::vector<GridTable> &grids,
                        const std::vector<Slave> &slaves);

// One side of a slave's data offsets as a grid of the offsets lists: a row
// per byte, Offset and Mnemonic; and back.
GridTable offsetsGrid(const QList<data_offsets::ByteOffset> &bytes);
void storeOffsets(const GridTable &grid, QList<data_offsets::ByteOffset> &bytes);
void storeOffsetsInGrid(const QList<data_offsets::ByteOffset> &bytes, GridTable &grid);
// The checks of Define Offset over every slave: offsets the gateway would
// not receive, then a position used twice.
QStringList offsetFailures(const QList<data_offsets::SlaveOffsets> &slaves, const Variant &variant,
                           const LanguageTable &texts);

// The list as saved in the project.
struct Saved {
    FileResult result;
    QList<QStringList> table;
};
// `slave` names the slave of a per-slave list by its address.
Saved exportSaved(const AppContext &context, const MapList &list, int slave = -1);

// Replaces the list in its project file by `table`, the other lists of the
// file kept: written only when every row passes the dialog's checks against
// `slaves` (the saved network); otherwise the file stays as it was and
// every failing row is named.
struct Imported {
    FileResult result; // a file that could not be read or written
    QStringList notes;
    QStringList failures;
    bool written = false;
};
Imported importTable(const AppContext &context, const MapList &list, const QList<QStringList> &table,
                     const std::vector<Slave> &slaves, int slave = -1);

} // namespace map_lists

} // namespace gw
