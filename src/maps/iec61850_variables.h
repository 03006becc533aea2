#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/grid_ops.h"
#include "app/xml_file.h"

namespace gw {

class LanguageTable;
struct ProjectFiles;

// The variables the IEC 61850 server of the gateway publishes, kept in the
// project's IEC61850_Variables.xml: up to 512 rows, every cell kept as
// typed. The readings below are shared by the dialog, its check and the
// compiler, so that what the grid shows enabled is what reaches the device.
namespace iec61850 {

inline constexpr int kRows = 512;
inline constexpr int kLastPosition = 1437; // the internal data array holds positions 0..1437

// Grid columns after the row number. Length, always "4", is the grid's one
// hidden column and therefore stands after the visible ones.
enum Column {
    EnableColumn = 1,
    NameColumn,
    TypeColumn,
    ReadOnlyColumn,
    PositionColumn,
    StartBitColumn,
    ConversionColumn,
    FactorColumn,
    MnemonicColumn,
    LengthColumn,
    ColumnCount
};

struct VariableRow {
    QString enable = QStringLiteral("Y");
    QString name;
    QString type;
    QString readOnly = QStringLiteral("N");
    QString position;
    QString startBit;
    QString conversion;
    QString factor;
    QString mnemonic;
    bool operator==(const VariableRow &) const = default;
};

struct VariablesLoad {
    FileResult result;
    QList<VariableRow> rows; // every child of the root, in order
};

// Reads the file: a missing Enable reads "Y", a missing ReadOnly "N", any
// other missing attribute an empty cell; Length is not kept. A missing file
// gives no rows; a file that is not well-formed, or holds more rows than
// the grid, is a failure naming the file.
VariablesLoad read(const QString &path);
// The whole document: rows in order, Length always "4", the version comment.
QByteArray serialize(const QList<VariableRow> &rows);
FileResult write(const QString &path, const QList<VariableRow> &rows);

// The rows of the list: from the first up to the first whose Name, trimmed,
// is empty.
QList<VariableRow> listedRows(const QList<VariableRow> &rows);
// The rows after that end which hold a Name (rowsAfterListEnd); empty when
// none.
QString rowsLeftOut(const QList<VariableRow> &rows);

// The dialog's grid: heading row, rows 1..512, Enable and Read Only as
// "Y"/"N" check-box columns, Length hidden.
// The language text of each column's heading (column 0 the row number) and
// the attribute a column keeps in the file.
int headingText(int column);
QString attributeOf(int column);

GridTable makeGrid();
// Row numbers, Enable "Y", every other cell empty (Length "4"), then `rows`
// from row 1.
void fillGrid(GridTable &grid, const QList<VariableRow> &rows);
// The grid's listed rows, cells as typed.
QList<VariableRow> usedRows(const GridTable &grid);

// The choice lists.
QStringList types();
QStringList startBits();
QStringList conversions();
QStringList factorChoices();

enum class VariableType { Int, Float, DigitalBit };

bool isEnabled(const VariableRow &row);
// The type by its text, trimmed, in either case; any other text is an Int.
VariableType typeOf(const QString &text);
// Position and Start Bit: a decimal integer (blanks around it allowed).
std::optional<qint32> integerOf(const QString &text);
// The conversion code of the device: 1 "Int to Float", 2 "Float to Int",
// 0 anything else.
int conversionCode(const QString &text);
// The multiplication factor: nothing for "None" (either case), else the
// number read with either '.' or ',' as the decimal mark.
struct Factor {
    bool none = false;
    std::optional<float> value;
};
Factor factorOf(const QString &text, QChar decimalSeparator);
// The first character of a name that the device cannot hold (above U+00FF).
std::optional<char32_t> wideCharacterIn(const QString &name);

// The check of OK over the listed rows: the first failure of an enabled
// row, worded as the dialog shows it; empty when every row passes.
QString checkFailure(const QList<VariableRow> &rows, const LanguageTable &texts, QChar decimalSeparator);

// What `gwconfig check` reports for the project's saved variables.
QStringList checkFailures(const ProjectFiles &files, const LanguageTable &texts);

} // namespace iec61850

} // namespace gw
