/*
 * Moves a slave's CAN frame definitions between its frame arrays and an editing grid, checks the
 * grid's rows, and hands out the byte mappings as numbers. Receive and send frames share the same
 * functions, with the direction choosing the array, the column layout and the message texts. Frame
 * i sits in grid row i + 1, and its byte mapping follows the visible columns. Saved slaves are
 * checked by filling a grid first, so they meet the same rules as edited rows.
 */
#include "maps/can_frames.h"

#include <QHash>

#include "app/language_table.h"
#include "app/value_text.h"

namespace gw::can_frames {

namespace {

// Upper limit, inclusive, for both the receive time-out and the send timer.
constexpr int kLongestTime = 10000000;
constexpr int kDeviceReadBytes = 244;

// Language text numbers of the check messages for one direction; rowError is the prefix that the
// row number and the specific message follow.
struct Texts {
    int rowError, type, standardCobId, extendedCobId, dimension, time;
};
constexpr Texts kReceiveTexts{1004, 1005, 1006, 1007, 1008, 1009};
constexpr Texts kSendTexts{1052, 1053, 1054, 1055, 1056, 1057};

// The column enums end in a count that includes column 0, so it doubles as the index of the first
// column behind the visible ones.
int visibleColumns(Direction d) { return d == Direction::Receive ? int(ReceiveColumnCount) : int(SendColumnCount); }

// Both bounds are inclusive. The comparison stays in 64 bits, so a long number is not cut down to
// an int that might happen to fit.
bool inRange(const QString &text, qint64 low, qint64 high)
{
    const qint64 n = decimalOrHexNumber(text);
    return n >= low && n <= high;
}

// The stored count is clamped because it bounds loops that index the frame arrays: -3 gives 0, and
// anything above kCanFramesMax gives kCanFramesMax.
int frameCount(const Slave &slave, Direction d)
{
    return std::clamp(d == Direction::Receive ? slave.canReceiveFrameCount : slave.canSendFrameCount, 0, kCanFramesMax);
}

// Returns the first failing cell's message, or an empty text. The Receive column names serve both
// directions here because CobID, type and dimension are columns 1 to 3 in either layout; moving
// one of them in one layout only would break the check.
QString rowFailure(const GridTable &g, int r, Direction d, const LanguageTable &t)
{
    const Texts &x = d == Direction::Receive ? kReceiveTexts : kSendTexts;
    const QString type = g.text(r, ReceiveTypeColumn).trimmed();
    if (type.isEmpty())
        return t.text(x.type);
    // The type is tested first because it sets the CobID range: 11 bits for a standard identifier,
    // up to 2047, and 29 bits for an extended one, up to 536870911.
    if (type.toUpper() == standardType().toUpper()) {
        if (!inRange(g.text(r, ReceiveCobIdColumn), 0, 2047))
            return t.text(x.standardCobId);
    } else if (!inRange(g.text(r, ReceiveCobIdColumn), 0, 536870911)) {
        return t.text(x.extendedCobId);
    }
    // A classic CAN frame carries at most 8 data bytes; a dimension of 0 is refused.
    if (!inRange(g.text(r, ReceiveDimensionColumn), 1, 8))
        return t.text(x.dimension);
    // The time sits in a different column in each layout, so it needs its own lookup.
    const int timeColumn = d == Direction::Receive ? int(ReceiveTimeOutColumn) : int(SendTimerColumn);
    if (!inRange(g.text(r, timeColumn), 0, kLongestTime))
        return t.text(x.time);
    return {};
}

} // namespace

int firstMappingColumn(Direction direction) { return visibleColumns(direction); }

// Headings are consecutive language texts, column 0 included: receive column 2 reads text 1000.
// Mapping columns have no heading and give 0.
int headingText(Direction direction, int column)
{
    const int first = direction == Direction::Receive ? 998 : 1045;
    return column >= 0 && column < firstMappingColumn(direction) ? first + column : 0;
}

// The lists must follow the column order, entry 0 belonging to column 1. Behind them the first
// mapping column gives DefByte1; column 0 and columns past the last byte give an empty name.
QString elementOf(Direction direction, int column)
{
    const QStringList receive{"Cob_ID", "Type_Cob", "Dimension", "TimeOut", "Menmonic"};
    const QStringList send{"Cob_ID", "Type_Cob", "Dimension", "SendType", "SendFrame", "Menmonic"};
    const QStringList &frame = direction == Direction::Receive ? receive : send;
    if (column >= 1 && column <= frame.size())
        return frame[column - 1];
    const int byte = column - firstMappingColumn(direction);
    return byte >= 0 && byte < kCanFrameDefBytes ? QStringLiteral("DefByte%1").arg(byte + 1) : QString();
}

bool isExtended(const QString &type) { return type.trimmed() == extendedType(); }

// One row more than the frames, for the heading in row 0.
GridTable makeGrid(Direction direction)
{
    return GridTable(kCanFramesMax + 1, visibleColumns(direction), kCanFrameDefBytes);
}

void fillGrid(GridTable &grid, const Slave &slave, Direction direction)
{
    // Clearing first keeps rows beyond this slave's frame count from showing the previous
    // contents.
    grid.clearData();
    const int mapping = firstMappingColumn(direction);
    for (int i = 0; i < frameCount(slave, direction); ++i) {
        const int r = i + 1;
        if (direction == Direction::Receive) {
            const CanReceiveFrame &f = slave.canReceiveFrames[static_cast<size_t>(i)];
            // The order must match the grid columns and the positional initializers in storeGrid,
            // or values change places on a round trip.
            const QString cells[] = {f.cobId, f.cobIdType, f.dataLength, f.timeout, f.mnemonic};
            for (int c = 0; c < 5; ++c)
                grid.setText(r, c + 1, cells[c]);
            for (int k = 0; k < kCanFrameDefBytes; ++k)
                grid.setText(r, mapping + k, f.byteMapping[static_cast<size_t>(k)]);
        } else {
            const CanSendFrame &f = slave.canSendFrames[static_cast<size_t>(i)];
            const QString cells[] = {f.cobId, f.cobIdType, f.dataLength, f.sendType, f.sendPeriod, f.mnemonic};
            for (int c = 0; c < 6; ++c)
                grid.setText(r, c + 1, cells[c]);
            for (int k = 0; k < kCanFrameDefBytes; ++k)
                grid.setText(r, mapping + k, f.byteMapping[static_cast<size_t>(k)]);
        }
    }
}

void storeGrid(const GridTable &grid, Slave &slave, Direction direction)
{
    const int mapping = firstMappingColumn(direction);
    int count = 0;
    // Counts the leading rows whose CobID reads above 0; readings of 385, 513 and 0 give a count
    // of 2.
    while (count < kCanFramesMax && decimalOrHexNumber(grid.text(count + 1, ReceiveCobIdColumn)) > 0)
        ++count;
    // Runs over every slot rather than just the counted ones, so that frames removed from the grid
    // are blanked in the slave too.
    for (int i = 0; i < kCanFramesMax; ++i) {
        const int r = i + 1;
        std::array<QString, kCanFrameDefBytes> bytes;
        for (int k = 0; k < kCanFrameDefBytes; ++k)
            bytes[static_cast<size_t>(k)] = i < count ? grid.text(r, mapping + k) : QString();
        const auto cell = [&](int c) { return i < count ? grid.text(r, c) : QString(); };
        if (direction == Direction::Receive)
            slave.canReceiveFrames[static_cast<size_t>(i)] = {cell(1), cell(2), cell(3), cell(4), cell(5), bytes};
        else
            slave.canSendFrames[static_cast<size_t>(i)] = {cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), bytes};
    }
    (direction == Direction::Receive ? slave.canReceiveFrameCount : slave.canSendFrameCount) = count;
}

// Stops at the first failure, so the text names one row only; an empty text means all used rows
// passed.
QString checkFailure(const GridTable &grid, Direction direction, const LanguageTable &texts)
{
    const int rowError = direction == Direction::Receive ? kReceiveTexts.rowError : kSendTexts.rowError;
    // The key holds the number, not the typed text, so a decimal and a hex spelling of one CobID
    // collide. The type belongs to it because standard and extended identifiers are separate
    // ranges on the bus, and 100 may occur once in each.
    QHash<std::pair<qint64, bool>, int> frames; // the first row of each CobID and type
    for (int r = 1; r <= usedRowCount(grid, ReceiveCobIdColumn); ++r) {
        if (const QString failed = rowFailure(grid, r, direction, texts); !failed.isEmpty())
            return texts.text(rowError) + QString::number(r) + failed;
        const std::pair frame{decimalOrHexNumber(grid.text(r, ReceiveCobIdColumn)),
                              isExtended(grid.text(r, ReceiveTypeColumn))};
        // The row is looked up before it is inserted, otherwise it would find itself. With
        // standard CobIDs 100, 200 and 100, row 3 is reported as repeating row 1.
        if (const auto first = frames.constFind(frame); first != frames.cend())
            return texts.text(rowError) + QString::number(r)
                   + QStringLiteral("!! CobID %1 is also that of row %2")
                         .arg(grid.text(r, ReceiveCobIdColumn).trimmed())
                         .arg(*first);
        frames.insert(frame, r);
    }
    return {};
}

int offeredByteCount(const Slave &slave, Direction direction)
{
    // With this flag set, the slave's own lengths are not consulted.
    if (slave.readConfigFromSlave)
        return kDeviceReadBytes;
    return std::max(0, direction == Direction::Receive ? slave.outputLength : slave.inputLength);
}

QList<FrameMapping> mappings(const Slave &slave, Direction direction)
{
    QList<FrameMapping> list;
    for (int i = 0; i < frameCount(slave, direction); ++i) {
        const bool receive = direction == Direction::Receive;
        // Exactly one of the two pointers is set, and each later access picks it by the same flag.
        const CanReceiveFrame *rf = receive ? &slave.canReceiveFrames[static_cast<size_t>(i)] : nullptr;
        const CanSendFrame *sf = receive ? nullptr : &slave.canSendFrames[static_cast<size_t>(i)];
        FrameMapping m;
        m.cobId = receive ? rf->cobId : sf->cobId;
        // Clamped while still 64 bits wide, then narrowed: a length of 12 becomes 8 and a negative
        // reading becomes 0.
        m.dimension = static_cast<int>(
            std::clamp<qint64>(decimalOrHexNumber(receive ? rf->dataLength : sf->dataLength), 0, 8));
        for (int k = 0; k < kCanFrameDefBytes; ++k) {
            const QString &text = (receive ? rf->byteMapping : sf->byteMapping)[static_cast<size_t>(k)];
            m.bytes[static_cast<size_t>(k)] = static_cast<int>(std::max<qint64>(decimalOrHexNumber(text), 0));
        }
        list << m;
    }
    return list;
}

// Entry i goes to frame i, so the list must keep the order mappings produced. Only the byte
// mapping is written; frame count, CobID and other fields stay as they are, as do frames beyond
// the end of the list.
void storeMappings(const QList<FrameMapping> &mappings, Slave &slave, Direction direction)
{
    for (int i = 0; i < mappings.size() && i < kCanFramesMax; ++i) {
        auto &bytes = direction == Direction::Receive ? slave.canReceiveFrames[static_cast<size_t>(i)].byteMapping
                                                      : slave.canSendFrames[static_cast<size_t>(i)].byteMapping;
        // Positions that are not in use are written as 0, which drops any mapping they held
        // before.
        for (int k = 0; k < kCanFrameDefBytes; ++k)
            bytes[static_cast<size_t>(k)] = QString::number(
                mappings[i].inUse(k) ? mappings[i].bytes[static_cast<size_t>(k)] : 0);
    }
}

// Adds at most one entry per slave and direction, receive before send, each led by the slave's
// address.
QStringList checkFailures(const std::vector<Slave> &slaves, const LanguageTable &texts)
{
    QStringList failures;
    for (const Slave &slave : slaves)
        for (Direction d : {Direction::Receive, Direction::Send}) {
            // A fresh grid for each pass, since the two directions differ in column count.
            GridTable grid = makeGrid(d);
            fillGrid(grid, slave, d);
            if (const QString failed = checkFailure(grid, d, texts); !failed.isEmpty())
                failures << texts.text(d == Direction::Receive ? 991 : 1038) + QString::number(slave.address)
                                + QStringLiteral(": ") + failed;
        }
    return failures;
}

} // namespace gw::can_frames
