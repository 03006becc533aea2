#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/xml_file.h"

namespace gw {

class GridTable;
class LanguageTable;
class Variant;

// The BACnet broadcast distribution table of BACnet_BDT.xml: up to ten
// BBMD entries, each kept as the texts typed into the dialog's grid.
namespace bacnet_bdt {

inline constexpr int kRows = 10;
// Grid columns after the row number.
enum Column { EnableColumn = 1, IpAddressColumn, SubnetMaskColumn, PortColumn, MnemonicColumn, ColumnCount };

struct BdtRow {
    QString enable = QStringLiteral("Y");
    QString ipAddress;
    QString subnetMask;
    QString port;
    QString mnemonic;
    bool operator==(const BdtRow &) const = default;
};

struct BdtLoad {
    FileResult result;
    QList<BdtRow> rows; // every child of the root, in order
};

// Reads the file; a missing file gives no rows. A file that is not
// well-formed, or that holds more rows than the table, is a failure naming
// the file.
BdtLoad read(const QString &path);
// Rebuilds the whole file from `rows`.
FileResult write(const QString &path, const QList<BdtRow> &rows, const Variant &variant);

// The language text of each column's heading (column 0 the row number) and
// the attribute a column keeps in the file.
int headingText(int column);
QString attributeOf(int column);

// The dialog's grid: heading row, rows 1..10, columns N and the five cells.
GridTable makeGrid();
// Row numbers, Enable "Y", every other cell empty, then `rows` from row 1.
void fillGrid(GridTable &grid, const QList<BdtRow> &rows);
// The rows that are kept: every grid row whose trimmed IP Address is not
// empty, in grid order, cells as typed.
QList<BdtRow> usedRows(const GridTable &grid);

// The checks of OK over the grid, one message per failing row (enabled rows
// with an address only), in row order.
QStringList checkFailures(const GridTable &grid, const LanguageTable &texts);

// The grid's checks over the rows of a saved file (row n is the n-th row
// of the file).
QStringList fileCheckFailures(const QList<BdtRow> &rows, const LanguageTable &texts);

} // namespace bacnet_bdt

} // namespace gw
