/*
 * Loads, saves and checks the list of IEC 61850 variables and moves it between VariableRow records
 * and the dialog's grid. kAttributes ties each file attribute to a grid column and field() ties
 * the column to a member, so reading, writing and filling the grid share one mapping. The list
 * ends at the first row with a blank name, a rule that listedRows and usedRows both apply. Cells
 * stay texts until typeOf, integerOf, conversionCode or factorOf interprets them.
 */
#include "maps/iec61850_variables.h"

#include <QHash>

#include <QDomElement>
#include <QXmlStreamWriter>
#include <algorithm>
#include <limits>

#include "app/app_context.h"
#include "app/language_table.h"
#include "app/value_text.h"

namespace gw::iec61850 {

namespace {

const QString kRoot = QStringLiteral("IEC61850_Variables");
const QString kVersionComment = QStringLiteral("SW_VERSION = 1.000");
// The same for every variable: written to the file and shown in the grid, but never taken from
// either.
const QString kLength = QStringLiteral("4");

// The file's attributes in their order, with the grid column of each.
struct Attribute {
    const char *name;
    int column;
};
constexpr Attribute kAttributes[] = {
    {"Enable", EnableColumn},
    {"Name", NameColumn},
    {"Type", TypeColumn},
    {"Length", LengthColumn},
    {"ReadOnly", ReadOnlyColumn},
    {"Position", PositionColumn},
    {"StartBit", StartBitColumn},
    {"Conversion", ConversionColumn},
    {"MultiplicationFactor", FactorColumn},
    {"Mnemonic", MnemonicColumn},
};

// Points into `row`, so it is valid only as long as the row is. A new kept column needs a case
// here, or it is treated like Length.
QString *field(VariableRow &row, int column)
{
    switch (column) {
    case EnableColumn:
        return &row.enable;
    case NameColumn:
        return &row.name;
    case TypeColumn:
        return &row.type;
    case ReadOnlyColumn:
        return &row.readOnly;
    case PositionColumn:
        return &row.position;
    case StartBitColumn:
        return &row.startBit;
    case ConversionColumn:
        return &row.conversion;
    case FactorColumn:
        return &row.factor;
    case MnemonicColumn:
        return &row.mnemonic;
    default:
        return nullptr; // Length is not kept
    }
}

QString fieldText(const VariableRow &row, int column)
{
    // The cast lets one switch serve reading and writing; nothing is changed through the pointer
    // here.
    const QString *text = field(const_cast<VariableRow &>(row), column);
    return text ? *text : kLength;
}

// The text index of the row's first failure among the dialog's own checks.
std::optional<int> textedFailure(const VariableRow &row, QChar decimalSeparator)
{
    // Text that is not a 32-bit integer becomes -1 and so fails like a negative position. 0 and
    // kLastPosition themselves pass.
    const qint32 position = integerOf(row.position).value_or(-1);
    if (position < 0 || position > kLastPosition)
        return 1430;
    // Int and Float rows may leave the start bit empty.
    if (typeOf(row.type) == VariableType::DigitalBit && row.startBit.trimmed().isEmpty())
        return 1438;
    if (row.conversion.trimmed().isEmpty())
        return 1439;
    const Factor factor = factorOf(row.factor, decimalSeparator);
    // A factor is acceptable as the word None or as a number; with neither, the text could not be
    // read.
    if (!factor.none && !factor.value)
        return 1440;
    return std::nullopt;
}

QString rowFailure(const VariableRow &row, const LanguageTable &texts, QChar decimalSeparator)
{
    // Text 1430 ends with the highest position, which is appended here; the other texts are
    // complete.
    if (const std::optional<int> failure = textedFailure(row, decimalSeparator))
        return texts.text(*failure) + (*failure == 1430 ? QString::number(kLastPosition) : QString());
    // The code is padded to four digits: character 0x141 is shown as U+0141.
    if (const std::optional<char32_t> wide = wideCharacterIn(row.name))
        return QStringLiteral("!! Name holds \"%1\" (U+%2), which the gateway cannot store: use characters up to U+00FF")
            .arg(QString::fromUcs4(&*wide, 1), QString::number(*wide, 16).toUpper().rightJustified(4, u'0'));
    return {};
}

} // namespace

VariablesLoad read(const QString &path)
{
    VariablesLoad load;
    const auto addRow = [&](const QDomElement &e) {
        VariableRow row;
        // Length has no field, so a different length in the file is ignored and the fixed one is
        // written at the next save.
        for (const Attribute &a : kAttributes)
            if (QString *text = field(row, a.column))
                *text = e.attribute(QLatin1String(a.name), *text); // the defaults of a new row
        load.rows << row;
    };
    load.result = readRowElements(path, kRows, QStringLiteral("the variable list"), addRow);
    return load;
}

// Writes every row it is given, including those after a blank name; a caller that wants only the
// list itself must cut it with listedRows first.
QByteArray serialize(const QList<VariableRow> &rows)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.writeStartElement(kRoot);
    for (const VariableRow &row : rows) {
        // QXmlStreamWriter keeps the attributes in the order written.
        w.writeEmptyElement(QStringLiteral("row"));
        for (const Attribute &a : kAttributes)
            w.writeAttribute(QLatin1String(a.name), fieldText(row, a.column));
    }
    w.writeEndElement();
    // Comes after the root's end tag, so it lies outside the root element.
    w.writeComment(kVersionComment);
    return bytes;
}

FileResult write(const QString &path, const QList<VariableRow> &rows)
{
    return saveFileAtomically(path, serialize(rows));
}

QList<VariableRow> listedRows(const QList<VariableRow> &rows)
{
    // For the names A, B, blank, C the list is A and B. A name of blanks alone ends it too.
    const auto end = std::find_if(rows.begin(), rows.end(),
                                  [](const VariableRow &row) { return row.name.trimmed().isEmpty(); });
    return QList<VariableRow>(rows.begin(), end);
}

QString rowsLeftOut(const QList<VariableRow> &rows)
{
    // Row numbers count from 1 and the list from 0, hence r - 1.
    return rowsAfterListEnd(QStringLiteral("IEC61850_Variables.xml"), int(rows.size()),
                            [&rows](int r) { return rows[r - 1].name; });
}

int headingText(int column)
{
    // Offsets from 1400 by grid column, so column 0 has text 1414. The array is sized by
    // ColumnCount: a column added without an entry here would silently get text 1400.
    constexpr int kHeadings[ColumnCount] = {14, 15, 16, 17, 19, 20, 32, 33, 34, 21, 18};
    return column >= 0 && column < ColumnCount ? 1400 + kHeadings[column] : 0;
}

QString attributeOf(int column)
{
    for (const Attribute &a : kAttributes)
        if (a.column == column)
            return QLatin1String(a.name);
    return {};
}

GridTable makeGrid()
{
    GridTable grid(kRows + 1, LengthColumn, ColumnCount - LengthColumn);
    grid.setCheckColumn(EnableColumn);
    grid.setCheckColumn(ReadOnlyColumn);
    return grid;
}

void fillGrid(GridTable &grid, const QList<VariableRow> &rows)
{
    // Goes through the whole grid, not just the given rows, so that nothing of a longer list shown
    // before remains. Grid row r shows rows[r - 1].
    for (int r = 1; r < grid.rowCount(); ++r) {
        VariableRow row;
        if (r - 1 < rows.size())
            row = rows[r - 1];
        else
            row.readOnly.clear(); // a reset row: Enable "Y", every other cell empty
        grid.setText(r, 0, QString::number(r));
        for (int c = EnableColumn; c < ColumnCount; ++c)
            grid.setText(r, c, fieldText(row, c));
    }
}

QList<VariableRow> usedRows(const GridTable &grid)
{
    QList<VariableRow> rows;
    for (int r = 1; r < grid.rowCount() && !grid.text(r, NameColumn).trimmed().isEmpty(); ++r) {
        VariableRow row;
        // The pointer is used untested, so each column from Enable up to, but not including,
        // Length must have a case in field().
        for (int c = EnableColumn; c < LengthColumn; ++c)
            *field(row, c) = grid.text(r, c);
        rows << row;
    }
    return rows;
}

QStringList types() { return {QStringLiteral("Int"), QStringLiteral("Float"), QStringLiteral("Digital (Bit)")}; }

QStringList startBits()
{
    QStringList bits;
    for (int bit = 0; bit < 8; ++bit)
        bits << QString::number(bit);
    return bits;
}

QStringList conversions()
{
    return {QStringLiteral("None"), QStringLiteral("Int to Float"), QStringLiteral("Float to Int")};
}

QStringList factorChoices() { return {QStringLiteral("None")}; }

bool isEnabled(const VariableRow &row) { return readsAsYes(row.enable); }

// Case and surrounding blanks do not matter. Any text that is not one of the two names below, an
// empty one included, counts as Int.
VariableType typeOf(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("FLOAT"))
        return VariableType::Float;
    if (t == QLatin1String("DIGITAL (BIT)"))
        return VariableType::DigitalBit;
    return VariableType::Int;
}

std::optional<qint32> integerOf(const QString &text)
{
    const std::optional<qint64> n = decimalNumber(QStringView(text).trimmed());
    // The range is tested on the 64-bit number before the cast: 2147483648 gives no value instead
    // of wrapping to a negative one.
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*n);
}

// 0 stands for None and also for any text not recognised.
int conversionCode(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    return t == QLatin1String("INT TO FLOAT") ? 1 : t == QLatin1String("FLOAT TO INT") ? 2 : 0;
}

// Three results are possible: none set, a value, or neither when the text is not a number. Callers
// must test `none` first, since the value is missing in that case too.
Factor factorOf(const QString &text, QChar decimalSeparator)
{
    const QString t = text.trimmed();
    if (t.toUpper() == QLatin1String("NONE"))
        return {true, std::nullopt};
    const FloatResult number = textToFloat(t, decimalSeparator);
    return {false, number.ok ? std::optional<float>(number.value) : std::nullopt};
}

std::optional<char32_t> wideCharacterIn(const QString &name)
{
    // Whole code points are compared rather than UTF-16 units, so a character beyond U+FFFF is
    // reported as itself and not as half of a surrogate pair.
    const QList<uint> characters = name.toUcs4();
    const auto wide = std::find_if(characters.begin(), characters.end(), [](uint c) { return c > 0xFF; });
    return wide == characters.end() ? std::nullopt : std::optional<char32_t>(*wide);
}

QString checkFailure(const QList<VariableRow> &rows, const LanguageTable &texts, QChar decimalSeparator)
{
    const QList<VariableRow> listed = listedRows(rows);
    QHash<QString, int> named; // the first enabled row of each name
    for (int r = 0; r < listed.size(); ++r) {
        // Disabled rows are not checked and may repeat a name, but they still count in the row
        // numbers shown.
        if (!isEnabled(listed[r]))
            continue;
        if (const QString failed = rowFailure(listed[r], texts, decimalSeparator); !failed.isEmpty())
            return texts.text(1429) + QString::number(r + 1) + failed;
        // The names identify the data to the client: one name, one variable.
        const QString name = listed[r].name.trimmed();
        // Names are compared without surrounding blanks but with their case. If rows 2 and 5 are
        // both named Flow, the error is given for row 5 and names row 2.
        if (const auto first = named.constFind(name); first != named.cend())
            return texts.text(1429) + QString::number(r + 1)
                   + QStringLiteral("!! Name \"%1\" is also the name of row %2: a client tells the variables by "
                                    "their names")
                         .arg(name)
                         .arg(*first + 1);
        named.insert(name, r);
    }
    return {};
}

// Gives at most one message: that of the failed load, or the first failure in the list.
QStringList checkFailures(const ProjectFiles &files, const LanguageTable &texts)
{
    const VariablesLoad load = read(files.iec61850Variables);
    if (!load.result)
        return {load.result.message};
    const QString failed = checkFailure(load.rows, texts, decimalSeparator());
    return failed.isEmpty() ? QStringList() : QStringList{failed};
}

} // namespace gw::iec61850
