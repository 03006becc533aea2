#include "maps/bacnet_bdt.h"

#include <QDomDocument>
#include <QXmlStreamWriter>

#include "app/grid_ops.h"
#include "app/language_table.h"
#include "app/value_text.h"
#include "app/variant.h"

namespace gw::bacnet_bdt {

namespace {

const QString kRoot = QStringLiteral("BACnet_BDT");
const QString kRow = QStringLiteral("row");

// Column c has its name at index c - 1: IpAddressColumn is 2 and finds "IP_Address" at 1. Array
// and enum must change together, or values land under the wrong attribute.
const QString kAttributes[] = {QStringLiteral("Enable"), QStringLiteral("IP_Address"), QStringLiteral("SubNet_Mask"),
                               QStringLiteral("Port"), QStringLiteral("Mnemonic")};

QString *field(BdtRow &row, int column)
{
    switch (column) {
    case EnableColumn:
        return &row.enable;
    case IpAddressColumn:
        return &row.ipAddress;
    case SubnetMaskColumn:
        return &row.subnetMask;
    case PortColumn:
        return &row.port;
    case MnemonicColumn:
        return &row.mnemonic;
    default:
        return nullptr;
    }
}

// The cast only lets both overloads share one switch; the row is not changed and the reference
// returned is const.
const QString &field(const BdtRow &row, int column) { return *field(const_cast<BdtRow &>(row), column); }

std::optional<int> rowFailure(const BdtRow &row)
{
    if (row.ipAddress.trimmed().isEmpty() || row.enable.toUpper() != QLatin1String("Y"))
        return std::nullopt;
    if (ipToBytes(row.ipAddress).error)
        return 1326;
    if (ipToBytes(row.subnetMask).error)
        return 1327;
    const int port = decimalInt(row.port).value_or(-1);
    if (port < 0 || port > 65535)
        return 1328;
    return std::nullopt;
}

BdtRow rowAt(const GridTable &grid, int r)
{
    BdtRow row;
    for (int c = EnableColumn; c < ColumnCount; ++c)
        *field(row, c) = grid.text(r, c);
    return row;
}

} // namespace

BdtLoad read(const QString &path)
{
    BdtLoad load;
    const auto addRow = [&](const QDomElement &e) {
        BdtRow row;
        // Only a missing Enable attribute defaults to "Y". One that is present but empty stays
        // empty, and the row then counts as not enabled.
        row.enable = e.attribute(kAttributes[0], QStringLiteral("Y"));
        for (int c = IpAddressColumn; c < ColumnCount; ++c)
            *field(row, c) = e.attribute(kAttributes[c - 1]);
        load.rows << row;
    };
    // kRows goes along as the limit on the number of rows.
    load.result = readRowElements(path, kRows, QStringLiteral("the broadcast distribution table"), addRow);
    return load;
}

FileResult write(const QString &path, const QList<BdtRow> &rows, const Variant &variant)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(kRoot);
    for (const BdtRow &row : rows) {
        // QXmlStreamWriter keeps the attributes in the order written.
        w.writeEmptyElement(kRow);
        for (int c = EnableColumn; c < ColumnCount; ++c)
            w.writeAttribute(kAttributes[c - 1], field(row, c));
    }
    w.writeEndElement();
    // The version comment is written after the root element is closed, so it follows the root and
    // is not one of its children.
    w.writeComment(QStringLiteral("SW_VERSION = ") + variant.version());
    return saveFileAtomically(path, bytes);
}

int headingText(int column) { return 1314 + column; }
QString attributeOf(int column)
{
    return column >= EnableColumn && column < ColumnCount ? kAttributes[column - 1] : QString();
}

GridTable makeGrid()
{
    // One row more than the table for the heading, so that entry n stands in grid row n.
    GridTable grid(kRows + 1, ColumnCount);
    grid.setCheckColumn(EnableColumn);
    return grid;
}

void fillGrid(GridTable &grid, const QList<BdtRow> &rows)
{
    for (int r = 1; r < grid.rowCount(); ++r) {
        // Rows past the end of the list get a default BdtRow, which wipes what the grid held
        // before and sets Enable back to "Y".
        const BdtRow row = r - 1 < rows.size() ? rows[r - 1] : BdtRow{};
        grid.setText(r, 0, QString::number(r));
        for (int c = EnableColumn; c < ColumnCount; ++c)
            grid.setText(r, c, field(row, c));
    }
}

QList<BdtRow> usedRows(const GridTable &grid)
{
    QList<BdtRow> rows;
    // Skipping rows without an address closes gaps: entries in grid rows 1 and 3 become the first
    // and second of the list.
    for (int r = 1; r < grid.rowCount(); ++r)
        if (!grid.text(r, IpAddressColumn).trimmed().isEmpty())
            rows << rowAt(grid, r);
    return rows;
}

QStringList checkFailures(const GridTable &grid, const LanguageTable &texts)
{
    QStringList failures;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (const std::optional<int> failure = rowFailure(rowAt(grid, r)))
            failures << texts.text(1325) + QString::number(r) + texts.text(*failure);
    return failures;
}

QStringList fileCheckFailures(const QList<BdtRow> &rows, const LanguageTable &texts)
{
    QStringList failures;
    // The list counts from 0 and the message from 1, hence r + 1.
    for (int r = 0; r < rows.size(); ++r)
        if (const std::optional<int> failure = rowFailure(rows[r]))
            failures << texts.text(1325) + QString::number(r + 1) + texts.text(*failure);
    return failures;
}

} // namespace gw::bacnet_bdt
