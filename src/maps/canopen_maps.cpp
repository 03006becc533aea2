/*
 * Holds the CANopen maps as grids of typed text: builds the grids from a layout per map kind,
 * loads and saves them as XML, and checks their rows against the slaves of the network. The layout
 * drives the rest: its attribute lists give the grid widths and the order of the file's
 * attributes, and its key column decides how many rows count. A project check runs from
 * checkFailures through read and rowFailures to one RowCheck per used row, which yields a message
 * or an empty text. Saving is independent of the checks: serialize writes the cells as they were
 * typed.
 */
#include "maps/canopen_maps.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <optional>

#include "app/app_context.h"
#include "app/grid_file.h"
#include "app/value_text.h"
#include "app/language_table.h"
#include "profibus/network.h"

namespace gw::canopen {

namespace {

// Numbered from 1, so addresses(4) gives Address_B1 to Address_B4. The position of a name in a
// layout's list is its grid column, so the count must agree with the address columns the checks
// read.
QStringList addresses(int count)
{
    QStringList names;
    for (int i = 1; i <= count; ++i)
        names << QStringLiteral("Address_B%1").arg(i);
    return names;
}

// The layouts are made on first use: a program that never opens a CANopen
// map does not build them when it starts.
const MapLayout &pdoLayout()
{
    // These are grid columns 1 to 3; the eight addresses follow as 4 to 11 and the time as 12.
    // Transmit_PDO then has On_Change at 13. The order must stay that of PdoColumn, because the
    // checks find the cells by those numbers.
    static const QStringList start{"COB-ID", "Dimension", "PROFIBUS_ID"};
    static const MapLayout layout{
        QStringLiteral("PDO_Access.xml"),
        QStringLiteral("PROFIBUS_Master_to_PDO_CANopen"),
        {{{"Receive_PDO", 30, start + addresses(8) + QStringList{"TimeOut", "Mnemonic"}, PdoCobIdColumn, 0, 715, 717},
          {"Transmit_PDO", 30, start + addresses(8) + QStringList{"Send_Time", "On_Change", "Mnemonic"}, PdoCobIdColumn,
           PdoOnChangeColumn, 716, 731}}},
        713,
        714,
        746,
        747,
        748,
        749,
        750};
    return layout;
}

// On_Change is column 6 of SDO_Write and pushes PROFIBUS_ID to 7 and the addresses to 8 to 11; in
// SDO_Read they are 6 and 7 to 10. slaveColumn() repeats this shift, so the two must be changed
// together.
const MapLayout &sdoClientLayout()
{
    static const MapLayout layout{
        QStringLiteral("SDO_Client_Access.xml"),
        QStringLiteral("PROFIBUS_Master_to_SDO_Client_CANopen"),
        {{{"SDO_Read", 256,
           QStringList{"Device_ID", "Index", "SubIndex", "NByte", "Poll_Time", "PROFIBUS_ID"} + addresses(4)
               + QStringList{"Mnemonic"},
           ClientDeviceColumn, 0, 777, 779},
          {"SDO_Write", 256,
           QStringList{"Device_ID", "Index", "SubIndex", "NByte", "Poll_Time", "On_Change", "PROFIBUS_ID"}
               + addresses(4) + QStringList{"Mnemonic"},
           ClientDeviceColumn, ClientOnChangeColumn, 778, 791}}},
        775,
        776,
        804,
        805,
        806,
        807,
        808};
    return layout;
}

// Neither list has an On Change column, so both share one attribute list and the same column
// numbers.
const MapLayout &sdoServerLayout()
{
    static const QStringList attributes = QStringList{"Index", "SubIndex", "NByte", "PROFIBUS_ID"} + addresses(4)
                                          + QStringList{"Mnemonic"};
    static const MapLayout layout{QStringLiteral("SDO_Server_Access.xml"),
                                  QStringLiteral("PROFIBUS_Master_to_SDO_Server_CANopen"),
                                  {{{"SDO_Read", 500, attributes, ServerIndexColumn, 0, 831, 833},
                                    {"SDO_Write", 500, attributes, ServerIndexColumn, 0, 832, 843}}},
                                  829,
                                  830,
                                  853,
                                  854,
                                  855,
                                  856,
                                  857};
    return layout;
}

// The highest time the checks accept, itself included.
constexpr qint64 kLongestTime = 100000000;

// The checks of one row, stopping at the first failure.
class RowCheck {
public:
    // Keeps references to the grid and the texts, so the object must not outlive them.
    RowCheck(const GridTable &grid, int row, const LanguageTable &texts) : m_grid(grid), m_row(row), m_texts(texts) {}

    qint64 number(int column) const { return decimalOrHexNumber(m_grid.text(m_row, column)); }

    // Both ends are allowed. A false result means that fail() has stored the text, so a chain of
    // checks that stops at the first false keeps exactly that failure.
    bool range(int column, qint64 low, qint64 high, int text)
    {
        const qint64 n = number(column);
        return (n >= low && n <= high) || fail(m_texts.text(text));
    }

    // 3 fails although it lies between allowed values. Callers run this before addresses(), which
    // keeps the loop there within the four address columns.
    bool byteCount(int column, int text)
    {
        const qint64 n = number(column);
        return n == 1 || n == 2 || n == 4 || fail(m_texts.text(text));
    }

    // A time that may be 0 only when the value is also sent on change:
    // without that, 0 would mean never.
    bool time(int column, int onChangeColumn, int text)
    {
        const qint64 low = readsAsYes(m_grid.text(m_row, onChangeColumn)) ? 0 : 1;
        return range(column, low, kLongestTime, text);
    }

    // Null means the failure is already stored. The pointer leads into `slaves` and holds only
    // while that list is unchanged.
    const SlaveSizes *slave(int column, const QList<SlaveSizes> &slaves, int text)
    {
        const SlaveSizes *s = findSlave(slaves, number(column));
        if (!s)
            fail(m_texts.text(text));
        return s;
    }

    // The first `count` byte addresses in 0..size-1; the message names the
    // highest allowed address.
    bool addresses(int firstColumn, qint64 count, int size, int firstText)
    {
        // Each byte has a text of its own, firstText + k, so these texts must be consecutive. With
        // a size of 8, address 7 passes and address 8 fails with a message ending in 7; with a
        // size of 0 no address passes.
        for (int k = 0; k < count; ++k)
            if (const qint64 n = number(firstColumn + k); n < 0 || n >= size)
                return fail(m_texts.text(firstText + k) + QString::number(size - 1));
        return true;
    }

    // Empty while no check has failed, which callers take as a pass.
    const QString &failure() const { return m_failure; }

private:
    // Returns false so that it can end an || expression: the text is looked up and stored only
    // when the conditions before it do not hold.
    bool fail(const QString &text)
    {
        m_failure = text;
        return false;
    }

    const GridTable &m_grid;
    int m_row;
    const LanguageTable &m_texts;
    QString m_failure;
};

QString pdoRowFailure(const GridTable &g, int r, bool receive, const QList<SlaveSizes> &slaves, const LanguageTable &t)
{
    RowCheck c(g, r, t);
    // The texts of a row are consecutive from here: for Receive PDO 751 to 753 are CobID,
    // Dimension and slave, and 754 to 761 the addresses; for Transmit PDO 763 to 765 and 766 to
    // 773.
    const int base = receive ? 751 : 763;
    if (!c.range(PdoCobIdColumn, 0, 2047, base) || !c.range(PdoDimensionColumn, 1, 8, base + 1))
        return c.failure();
    // The Dimension is known to be 1 to 8 by now, so the address loop cannot run into the time
    // column. Received bytes are addresses in the slave's outputs, transmitted ones in its inputs.
    const SlaveSizes *slave = c.slave(PdoSlaveColumn, slaves, base + 2);
    if (!slave
        || !c.addresses(PdoFirstAddressColumn, c.number(PdoDimensionColumn), receive ? slave->outputs : slave->inputs,
                        base + 3))
        return c.failure();
    // The results are not needed, since failure() returns the stored text. TimeOut may be 0 in any
    // row, Send Time only with On Change.
    if (receive)
        c.range(PdoTimeColumn, 0, kLongestTime, 762);
    else
        c.time(PdoTimeColumn, PdoOnChangeColumn, 774);
    return c.failure();
}

QString clientRowFailure(const GridTable &g, int r, bool read, const QList<SlaveSizes> &slaves, const LanguageTable &t)
{
    RowCheck c(g, r, t);
    // SDO Read uses texts 809 to 818 and SDO Write 819 to 828, the last four of each for the
    // address bytes.
    const int base = read ? 809 : 819;
    const int slaveColumn = canopen::slaveColumn(MapKind::SdoClient, read ? 0 : 1);
    if (!c.range(ClientDeviceColumn, 1, 127, base) || !c.range(ClientIndexColumn, 0x1000, 0xFFFF, base + 1)
        || !c.range(ClientSubIndexColumn, 0, 255, base + 2) || !c.byteCount(ClientByteCountColumn, base + 3))
        return c.failure();
    const bool polled = read ? c.range(ClientPollTimeColumn, 1, kLongestTime, base + 4)
                             : c.time(ClientPollTimeColumn, ClientOnChangeColumn, base + 4);
    if (!polled)
        return c.failure();
    // What the gateway reads as a client goes to the slave's outputs, and what it writes comes
    // from the inputs. The first address is the column after the slave in both lists, wherever On
    // Change has moved them.
    if (const SlaveSizes *slave = c.slave(slaveColumn, slaves, base + 5))
        c.addresses(slaveColumn + 1, c.number(ClientByteCountColumn), read ? slave->outputs : slave->inputs, base + 6);
    return c.failure();
}

QString serverRowFailure(const GridTable &g, int r, bool read, const QList<SlaveSizes> &slaves, const LanguageTable &t)
{
    RowCheck c(g, r, t);
    const int base = read ? 858 : 866;
    // Sub-index 0xFF of an object describes its structure: no value lives there.
    if (!c.range(ServerIndexColumn, 0x2000, 0x5FFF, base) || !c.range(ServerSubIndexColumn, 0, 0xFE, base + 1)
        || !c.byteCount(ServerByteCountColumn, base + 2))
        return c.failure();
    // The data direction is the reverse of the client map's: a node that reads the gateway's
    // dictionary gets slave inputs, and one that writes to it sets slave outputs.
    if (const SlaveSizes *slave = c.slave(ServerSlaveColumn, slaves, base + 3))
        c.addresses(ServerFirstAddressColumn, c.number(ServerByteCountColumn), read ? slave->inputs : slave->outputs,
                    base + 4);
    return c.failure();
}

// List 0 is the receive or read list and list 1 the transmit or write list, the order in which the
// layouts name them.
QString rowFailure(MapKind kind, int list, const GridTable &g, int r, const QList<SlaveSizes> &slaves,
                   const LanguageTable &t)
{
    switch (kind) {
    case MapKind::Pdo:
        return pdoRowFailure(g, r, list == 0, slaves, t);
    case MapKind::SdoClient:
        return clientRowFailure(g, r, list == 0, slaves, t);
    case MapKind::SdoServer:
        return serverRowFailure(g, r, list == 0, slaves, t);
    }
    return {};
}

// A used row of the SDO server map by its list and row number.
struct ServerRow {
    qint64 index;
    qint64 subIndex;
    QString where; // "SDO_Read row 3"
};

// Puts both lists together, SDO_Read first, because they describe one object dictionary and a
// conflict can lie between them. The row number kept in `where` is that of the grid, so skipped
// rows do not shift it.
QList<ServerRow> serverRows(const MapGrids &grids)
{
    QList<ServerRow> rows;
    for (int list = 0; list < 2; ++list) {
        const ListLayout &l = sdoServerLayout().lists[static_cast<size_t>(list)];
        const GridTable &grid = grids[static_cast<size_t>(list)];
        for (int r = 1; r <= usedRowCount(grid, l.keyColumn); ++r) {
            const qint64 index = decimalOrHexNumber(grid.text(r, ServerIndexColumn));
            const qint64 subIndex = decimalOrHexNumber(grid.text(r, ServerSubIndexColumn));
            if (index >= 0 && index <= 0xFFFF && subIndex >= 0 && subIndex <= 0xFF)
                rows << ServerRow{index, subIndex, QStringLiteral("%1 row %2").arg(l.element).arg(r)};
        }
    }
    return rows;
}

QString objectName(qint64 index) { return QStringLiteral("object 0x") + QString::number(index, 16).toUpper(); }

} // namespace

QString serverObjectFailure(const MapGrids &grids)
{
    // The hashes below point into this list, so it must stay unchanged until the function returns.
    const QList<ServerRow> rows = serverRows(grids);
    QHash<qint64, const ServerRow *> subIndexZero, otherSubIndex;
    QHash<std::pair<qint64, qint64>, const ServerRow *> seen;
    for (const ServerRow &row : rows) {
        // A missing key gives null, so a pointer here is the earlier row with the same pair. Index
        // 0x2000 with sub-index 1 in both lists is reported with the SDO_Read row first.
        if (const ServerRow *first = seen.value({row.index, row.subIndex}))
            return QStringLiteral("%1 and %2 both name sub-index %3 of %4")
                .arg(first->where, row.where)
                .arg(row.subIndex)
                .arg(objectName(row.index));
        seen.insert({row.index, row.subIndex}, &row);
        (row.subIndex == 0 ? subIndexZero : otherSubIndex).insert(row.index, &row);
        // Tested after each row is entered, so the conflict appears at the row that completes it,
        // in either order: sub-index 1 and then 0 of object 0x2000, or 0 and then 1.
        const ServerRow *zero = subIndexZero.value(row.index), *other = otherSubIndex.value(row.index);
        if (zero && other)
            return QStringLiteral("%1 uses sub-index 0 of %2 and %3 its sub-index %4: an object is either one "
                                  "value at sub-index 0 or a record of sub-indices from 1, not both")
                .arg(zero->where, objectName(row.index), other->where)
                .arg(other->subIndex);
    }
    return {};
}

// The reference is to a static object and stays valid for the rest of the program.
const MapLayout &layout(MapKind kind)
{
    switch (kind) {
    case MapKind::Pdo:
        return pdoLayout();
    case MapKind::SdoClient:
        return sdoClientLayout();
    case MapKind::SdoServer:
        break;
    }
    return sdoServerLayout();
}

int slaveColumn(MapKind kind, int list)
{
    switch (kind) {
    case MapKind::Pdo:
        return PdoSlaveColumn;
    case MapKind::SdoClient:
        // SDO Write has its On Change check box where SDO Read has the slave.
        return list == 0 ? ClientOnChangeColumn : ClientOnChangeColumn + 1;
    case MapKind::SdoServer:
        break;
    }
    return ServerSlaveColumn;
}

QString filePath(MapKind kind, const ProjectFiles &files)
{
    switch (kind) {
    case MapKind::Pdo:
        return files.pdoAccess;
    case MapKind::SdoClient:
        return files.sdoClientAccess;
    case MapKind::SdoServer:
        break;
    }
    return files.sdoServerAccess;
}

MapGrids makeGrids(MapKind kind)
{
    const MapLayout &l = layout(kind);
    // One extra row for the headings and one extra column for the row numbers: Receive_PDO, with
    // 30 rows and 13 attributes, gets a grid of 31 by 14.
    MapGrids grids{GridTable(l.lists[0].rows + 1, static_cast<int>(l.lists[0].attributes.size()) + 1),
                   GridTable(l.lists[1].rows + 1, static_cast<int>(l.lists[1].attributes.size()) + 1)};
    for (int i = 0; i < 2; ++i)
        if (l.lists[i].onChangeColumn)
            grids[i].setCheckColumn(l.lists[i].onChangeColumn);
    clearGrids(grids);
    return grids;
}

void clearGrids(MapGrids &grids)
{
    for (GridTable &grid : grids)
        grid.clearData();
}

FileResult read(MapKind kind, const QString &path, MapGrids &grids)
{
    // Done before the file is looked at, so that a missing or unreadable file does not leave the
    // rows of an earlier map in the grids.
    clearGrids(grids);
    if (!QFileInfo::exists(path))
        return {};
    QDomDocument doc;
    if (FileResult loaded = loadXmlFile(path, doc); !loaded)
        return loaded;
    const MapLayout &l = layout(kind);
    for (int i = 0; i < 2; ++i)
        if (FileResult r = readGridRows(path, doc.documentElement().firstChildElement(l.lists[i].element), grids[i],
                                        l.lists[i].attributes);
            !r)
            return r;
    return {};
}

QByteArray serialize(MapKind kind, const MapGrids &grids)
{
    const MapLayout &l = layout(kind);
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(l.root);
    for (int i = 0; i < 2; ++i) {
        const ListLayout &list = l.lists[i];
        // usedRowCount also bounds the checks, so the rows written are the rows checked.
        writeGridRows(w, list.element, grids[i], usedRowCount(grids[i], list.keyColumn), list.attributes);
    }
    w.writeEndElement();
    return bytes;
}

FileResult write(MapKind kind, const QString &path, const MapGrids &grids)
{
    return saveFileAtomically(path, serialize(kind, grids));
}

// Keeps the order of the slaves, on which findSlave depends when an address occurs twice.
QList<SlaveSizes> slaveSizes(const std::vector<Slave> &slaves)
{
    QList<SlaveSizes> sizes;
    for (const Slave &s : slaves)
        sizes << SlaveSizes{s.address, s.inputLength, s.outputLength};
    return sizes;
}

const SlaveSizes *findSlave(const QList<SlaveSizes> &slaves, qint64 address)
{
    // Goes backwards so that the last entry wins: for addresses 3, 5, 3 a search for 3 gives the
    // third. The address is compared as 64 bits, so a huge typed number is not cut down to one
    // that matches.
    for (auto it = slaves.crbegin(); it != slaves.crend(); ++it)
        if (it->address == address)
            return &*it;
    return nullptr;
}

QString checkFailure(MapKind kind, const MapGrids &grids, const QList<SlaveSizes> &slaves, const LanguageTable &texts)
{
    // value(0) gives an empty text when no row failed.
    return rowFailures(kind, grids, slaves, texts).value(0);
}

QStringList rowFailures(MapKind kind, const MapGrids &grids, const QList<SlaveSizes> &slaves, const LanguageTable &texts)
{
    const MapLayout &l = layout(kind);
    QStringList failures;
    for (int i = 0; i < 2; ++i)
        for (int r = 1; r <= usedRowCount(grids[i], l.lists[i].keyColumn); ++r)
            if (const QString failed = rowFailure(kind, i, grids[i], r, slaves, texts); !failed.isEmpty())
                failures << texts.text(l.rowErrorText) + QString::number(r) + failed;
    // Looked for even when rows have failed. It gets no "Error row" prefix, because the conflict
    // names its own rows.
    if (kind == MapKind::SdoServer)
        if (const QString conflict = serverObjectFailure(grids); !conflict.isEmpty())
            failures << conflict;
    return failures;
}

// Gives at most one message per map, and a map without a path gives none. The message of a failed
// load stands without the map's title, and the remaining maps are still checked.
QStringList checkFailures(const ProjectFiles &files, const QList<SlaveSizes> &slaves, const LanguageTable &texts)
{
    QStringList failures;
    for (MapKind kind : {MapKind::Pdo, MapKind::SdoClient, MapKind::SdoServer}) {
        const QString path = filePath(kind, files);
        if (path.isEmpty())
            continue;
        MapGrids grids = makeGrids(kind);
        if (const FileResult loaded = read(kind, path, grids); !loaded)
            failures << loaded.message;
        else if (const QString failed = checkFailure(kind, grids, slaves, texts); !failed.isEmpty())
            failures << texts.text(layout(kind).titleText) + QStringLiteral(": ") + failed;
    }
    return failures;
}

} // namespace gw::canopen
