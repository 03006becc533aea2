/*
 * Turns the CANopen map files into one image of fixed-size tables and reports what it had to
 * change as warnings. buildCanopenImage first marks every record as empty, then reads one map file
 * per pair of tables and hands its two lists to TableBuilder. The builder packs the accepted rows
 * from the start of their table and counts them. The image, the counts and the warnings gather in
 * a single CanopenImageResult, which the builder holds by reference.
 */
#include "compiler/canopen_image.h"

#include "app/app_context.h"
#include "app/grid_ops.h"
#include "app/value_text.h"
#include "compiler/compile_error.h"
#include "maps/canopen_maps.h"

namespace gw {

namespace {

using canopen::MapKind;

// Stored in address slots that a row does not use or whose address lies outside the slave's data.
// It has the same bytes as the 0xFF fill of clearTables.
constexpr std::uint32_t kNoAddress = 0xFFFF;

// Where the rows of each table come from, and which data area of the slave
// their byte addresses point into.
struct TableSource {
    MapKind kind;
    // Index into both the grids read from the map file and the lists of its layout, 0 or 1.
    int list;
    bool inputArea;
};

// The position in this array is the table number, so the order must match kCanopenTableRecords.
// Neighbours 0 and 1, 2 and 3, 4 and 5 must share a kind, because buildCanopenImage takes the kind
// from the even entry and reads the file once for both.
constexpr std::array<TableSource, kCanopenTableCount> kSources{{
    {MapKind::SdoServer, 0, true},
    {MapKind::SdoServer, 1, false},
    {MapKind::SdoClient, 0, false},
    {MapKind::SdoClient, 1, true},
    {MapKind::Pdo, 0, false},
    {MapKind::Pdo, 1, true},
}};

// The columns of a map row that a record needs.
struct RowColumns {
    int slave;
    int firstAddress;
    // Number of address columns, which lie side by side from firstAddress on.
    int addressCount;
    int byteCount; // NByte or Dimension
};

// Gives the column numbers for the rows of one source. Only the SDO client's columns depend on the
// list as well as on the kind.
RowColumns columnsOf(const TableSource &source)
{
    switch (source.kind) {
    case MapKind::SdoServer:
        return {canopen::ServerSlaveColumn, canopen::ServerFirstAddressColumn, 4, canopen::ServerByteCountColumn};
    case MapKind::SdoClient: {
        // SDO Write has its On Change check box where SDO Read has the slave.
        const int slave = canopen::ClientOnChangeColumn + source.list;
        // With list 0 the slave is in ClientOnChangeColumn itself, with list 1 one column further
        // right; the first address follows the slave in both lists.
        return {slave, slave + 1, 4, canopen::ClientByteCountColumn};
    }
    case MapKind::Pdo:
        // Leaves the switch for the return below it, which also gives the function a result on
        // every path.
        break;
    }
    return {canopen::PdoSlaveColumn, canopen::PdoFirstAddressColumn, 8, canopen::PdoDimensionColumn};
}

// The record code of byte 29: writes that are sent on change say so.
std::uint32_t accessCode(const TableSource &source, const GridTable &grid, int row)
{
    // For the server the code is just the list number, 0 or 1. For the client and the PDOs, list 0
    // gives 0, and list 1 gives 1, or 3 when the row's on-change cell reads as yes.
    const canopen::ListLayout &list = canopen::layout(source.kind).lists[static_cast<size_t>(source.list)];
    if (source.kind == MapKind::SdoServer)
        return static_cast<std::uint32_t>(source.list);
    if (source.list == 0)
        return 0;
    return readsAsYes(grid.text(row, list.onChangeColumn)) ? 3 : 1;
}

// Fills the tables one at a time. It keeps references only, so the slave list and the result must
// outlive it.
class TableBuilder {
public:
    TableBuilder(const QList<canopen::SlaveSizes> &slaves, CanopenImageResult &result)
        : m_slaves(slaves), m_result(result)
    {}

    // Converts one list of a map into one table. The grids must already hold the file of the
    // table's kind.
    void build(int table, const canopen::MapGrids &grids)
    {
        const TableSource &source = kSources[static_cast<size_t>(table)];
        const GridTable &grid = grids[static_cast<size_t>(source.list)];
        const canopen::ListLayout &list = canopen::layout(source.kind).lists[static_cast<size_t>(source.list)];
        const RowColumns columns = columnsOf(source);
        const QString where = canopen::layout(source.kind).fileName + QStringLiteral(", ") + list.element;
        // The loop below stops at usedRowCount, so rows beyond the end of the list would otherwise
        // vanish without a word to the user.
        if (const QString leftOut = rowsAfterListEnd(where, grid, list.keyColumn); !leftOut.isEmpty())
            m_result.warnings << leftOut;
        // Data rows count from 1, and the same number appears in the warnings.
        for (int r = 1; r <= usedRowCount(grid, list.keyColumn); ++r) {
            m_where = QStringLiteral("%1, %2 row %3").arg(canopen::layout(source.kind).fileName, list.element).arg(r);
            const qint64 address = decimalOrHexNumber(grid.text(r, columns.slave));
            const canopen::SlaveSizes *slave = canopen::findSlave(m_slaves, address);
            if (!slave) {
                m_result.warnings << QStringLiteral(
                                         "%1: the PROFIBUS ID %2 is not a slave of the network; the row is left out")
                                         .arg(m_where, grid.text(r, columns.slave));
                // Leaves before the count is raised, so a dropped row makes no gap in the table.
                continue;
            }
            // The count is both the index of the next free record and the final total. The third
            // kept row of table 2 goes to 32768 + 2 * 32 = 32832.
            const qsizetype record = canopenTableOffset(table)
                                     + qsizetype(m_result.counts[static_cast<size_t>(table)]++) * kCanopenRecordSize;
            if (source.kind == MapKind::Pdo)
                pdoRecord(record, grid, r);
            else
                sdoRecord(record, grid, r, source);
            // Eight PDO addresses from 12 and four SDO addresses from 20 both end at byte 27, just
            // before the fields that the two record types share.
            byteAddresses(record + (source.kind == MapKind::Pdo ? 12 : 20), grid, r, columns, *slave, source.inputArea);
            m_result.image.u8(record + 28, static_cast<std::uint32_t>(number(grid, r, columns.byteCount)));
            m_result.image.u8(record + 29, accessCode(source, grid, r));
            m_result.image.u8(record + 30, static_cast<std::uint32_t>(slave->address));
        }
    }

private:
    static qint64 number(const GridTable &grid, int row, int column)
    {
        return decimalOrHexNumber(grid.text(row, column));
    }

    void sdoRecord(qsizetype record, const GridTable &grid, int row, const TableSource &source)
    {
        ByteImage &b = m_result.image;
        const int index = source.kind == MapKind::SdoServer ? int(canopen::ServerIndexColumn)
                                                            : int(canopen::ClientIndexColumn);
        // The column right of the index supplies byte 6. Server rows leave bytes 7 to 11 as they
        // were.
        b.u16(record + 4, static_cast<std::uint32_t>(number(grid, row, index)));
        b.u8(record + 6, static_cast<std::uint32_t>(number(grid, row, index + 1)));
        if (source.kind == MapKind::SdoClient) {
            b.u8(record + 7, static_cast<std::uint32_t>(number(grid, row, canopen::ClientDeviceColumn)));
            b.u32(record + 8, static_cast<std::uint32_t>(number(grid, row, canopen::ClientPollTimeColumn)));
        }
    }

    void pdoRecord(qsizetype record, const GridTable &grid, int row)
    {
        m_result.image.u32(record, static_cast<std::uint32_t>(number(grid, row, canopen::PdoCobIdColumn)));
        m_result.image.u32(record + 8, static_cast<std::uint32_t>(number(grid, row, canopen::PdoTimeColumn)));
    }

    // The byte addresses the row's byte count reaches, each inside the
    // slave's data area; any other stays 0xFFFF.
    void byteAddresses(qsizetype at, const GridTable &grid, int row, const RowColumns &columns,
                       const canopen::SlaveSizes &slave, bool inputArea)
    {
        // With a count of 2 and four address columns, slots 0 and 1 are checked, while slots 2 and
        // 3 get 0xFFFF without a warning. For a slave with 8 bytes, address 7 is stored, and
        // address 8 becomes 0xFFFF with a warning.
        const qint64 count = number(grid, row, columns.byteCount);
        const int size = inputArea ? slave.inputs : slave.outputs;
        for (int k = 0; k < columns.addressCount; ++k) {
            const qint64 address = number(grid, row, columns.firstAddress + k);
            std::uint32_t stored = kNoAddress;
            if (k < count && address >= 0 && address < size)
                stored = static_cast<std::uint32_t>(address);
            else if (k < count)
                m_result.warnings << QStringLiteral("%1: byte address %2 (%3) is outside the %4 %5 bytes of slave %6; "
                                                    "0xFFFF is stored")
                                         .arg(m_where)
                                         .arg(k + 1)
                                         .arg(quotedValue(grid.text(row, columns.firstAddress + k)))
                                         .arg(size)
                                         .arg(inputArea ? QStringLiteral("input") : QStringLiteral("output"))
                                         .arg(slave.address);
            m_result.image.u16(at + 2 * k, stored);
        }
    }

    const QList<canopen::SlaveSizes> &m_slaves;
    CanopenImageResult &m_result;
    // Start of the row's warnings: file, list and row. build sets it before byteAddresses uses it.
    QString m_where;
};

// Every record starts empty: zeros, with the four u16 fields at 12..19 at 0xFFFF.
void clearTables(ByteImage &image)
{
    // Covers every record, also those no row will fill. In SDO records bytes 12 to 19 keep this
    // value, since their addresses start at 20; in PDO records byteAddresses writes over it.
    for (qsizetype record = 0; record < kCanopenImageSize; record += kCanopenRecordSize)
        image.fill(record + 12, 8, 0xFF);
}

} // namespace

// Adds up the sizes of the tables before this one. Table 0 starts at 0, table 3 at (512 + 512 +
// 256) * 32 = 40960.
qsizetype canopenTableOffset(int table)
{
    qsizetype offset = 0;
    for (int t = 0; t < table; ++t)
        offset += kCanopenTableRecords[static_cast<size_t>(t)] * kCanopenRecordSize;
    return offset;
}

CanopenImageResult buildCanopenImage(const ProjectFiles &files, const QList<SlaveData> &slaves)
{
    CanopenImageResult result;
    // Must come before the builder runs, as it would wipe the first four addresses of finished PDO
    // records.
    clearTables(result.image);
    QList<canopen::SlaveSizes> sizes;
    for (const SlaveData &s : slaves)
        sizes << canopen::SlaveSizes{s.address, s.inputs, s.outputs};
    TableBuilder builder(sizes, result);
    // Each map fills two neighbouring tables, one per list.
    for (int table = 0; table < kCanopenTableCount; table += 2) {
        const MapKind kind = kSources[static_cast<size_t>(table)].kind;
        canopen::MapGrids grids = canopen::makeGrids(kind);
        // A failed read throws, so no image with only some of its tables is returned.
        if (const FileResult read = canopen::read(kind, canopen::filePath(kind, files), grids); !read)
            throw CompileError(read.message);
        builder.build(table, grids);
        builder.build(table + 1, grids);
    }
    return result;
}

} // namespace gw
