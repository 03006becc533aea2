/*
 * Describes the map files of a project as named lists with columns, and exports and imports those
 * lists as tables of text. Each factory function builds a MapFile: the list descriptions plus
 * closures that read, check and write the file through its map module. mapFiles chooses the files
 * the variant has, and fileOf finds the one that holds a list name. An import runs read, fill,
 * failures and write in that order on one MapFile, because the per-slave files keep what read
 * loaded in state their closures share.
 */
#include "maps/map_lists.h"

#include <algorithm>
#include <memory>

#include "app/app_context.h"
#include "app/grid_block.h"
#include "app/value_text.h"
#include "maps/bacnet_access.h"
#include "maps/bacnet_bdt.h"
#include "maps/bacnet_client.h"
#include "maps/can_frames.h"
#include "maps/canopen_maps.h"
#include "maps/iec61850_variables.h"
#include "maps/known_certificates.h"
#include "profibus/data_offsets.h"
#include "profibus/network.h"

namespace gw::map_lists {

namespace {

using canopen::MapKind;
using Grids = std::vector<GridTable>;

// The CLI names of the CANopen lists, by map and list.
const char *const kCanopenNames[3][2] = {
    {"pdo-receive", "pdo-transmit"}, {"sdo-client-read", "sdo-client-write"}, {"sdo-server-read", "sdo-server-write"}};

// One map file: its lists (list i is grid i), read and written by the map's
// own reader and writer, and checked by the dialog's checks.
struct MapFile {
    QList<MapList> lists;
    // Reads the grids of the file, or of one slave's lists in it.
    std::function<FileResult(Grids &, int slave)> read;
    // Takes all grids of the file, since a write produces the whole file, including the list that
    // an import left alone.
    std::function<FileResult(const Grids &)> write;
    // Gives one message per failure, none when the grids pass. Of the checks built here only the
    // CANopen one uses the slaves passed in; those of the BACnet objects and the data offsets use
    // what their read kept.
    std::function<QStringList(const Grids &, const std::vector<Slave> &)> failures;
};

// Needs both grids, in the order in which canopenFile's read put them there.
canopen::MapGrids canopenGrids(const Grids &grids) { return {grids[0], grids[1]}; }

MapFile canopenFile(const AppContext &context, MapKind kind)
{
    const QString path = canopen::filePath(kind, context.files);
    MapFile file;
    for (int index = 0; index < 2; ++index)
        file.lists << canopenList(context, static_cast<int>(kind), index);
    // The grids are handed over even when the reading failed, so a caller has to look at the
    // result before it uses them.
    file.read = [kind, path](Grids &grids, int) {
        canopen::MapGrids read = canopen::makeGrids(kind);
        const FileResult result = canopen::read(kind, path, read);
        grids = {read[0], read[1]};
        return result;
    };
    file.write = [kind, path](const Grids &grids) { return canopen::write(kind, path, canopenGrids(grids)); };
    // The context is captured by reference, here and in the other factories, so it must outlive
    // the MapFile and its copies; `kind` and `path` are copied.
    file.failures = [kind, &context](const Grids &grids, const std::vector<Slave> &slaves) {
        return canopen::rowFailures(kind, canopenGrids(grids), canopen::slaveSizes(slaves), context.language);
    };
    return file;
}

// How a map module describes its columns: the heading's language text and
// the file attribute of each.
struct ColumnNames {
    int (*headingText)(int column);
    QString (*attributeOf)(int column);
};

// A list of one grid whose columns run from 1 to `columns`.
MapList singleList(const AppContext &context, const char *name, int titleText, const QString &file, int columns,
                   ColumnNames names, const QList<int> &checkBoxes)
{
    MapList list;
    list.name = QLatin1String(name);
    list.title = context.text(titleText);
    list.file = file;
    // Column 0, the row number, is left out, so grid column c becomes entry c - 1 of list.columns.
    // The last field keeps c itself, for lists whose columns have gaps.
    for (int c = 1; c <= columns; ++c)
        list.columns << ListColumn{context.text(names.headingText(c)), names.attributeOf(c), checkBoxes.contains(c), c};
    return list;
}

// Gives grid column `gridColumn` of the list its choices.
void offer(MapList &list, int gridColumn, const QStringList &choices, bool otherText = false)
{
    // Without a matching column nothing changes. The choices do not limit an import: fill stores a
    // text that matches none of them as it was given.
    for (ListColumn &column : list.columns)
        if (column.gridColumn == gridColumn) {
            column.choices = choices;
            column.otherText = otherText;
        }
}

MapFile bdtFile(const AppContext &context)
{
    const QString path = context.files.bacnetBdt;
    MapFile file;
    // ColumnCount is one past the last column, while singleList expects the last column itself.
    MapList list = singleList(context, "bdt", 1300, path, bacnet_bdt::ColumnCount - 1,
                              {bacnet_bdt::headingText, bacnet_bdt::attributeOf}, {bacnet_bdt::EnableColumn});
    list.keyColumn = bacnet_bdt::IpAddressColumn;
    list.rows = bacnet_bdt::kRows;
    list.clear = [](GridTable &grid) { bacnet_bdt::fillGrid(grid, {}); };
    file.lists << list;
    file.read = [path](Grids &grids, int) {
        const bacnet_bdt::BdtLoad load = bacnet_bdt::read(path);
        grids = {bacnet_bdt::makeGrid()};
        bacnet_bdt::fillGrid(grids[0], load.rows);
        return load.result;
    };
    const Variant variant = context.variant;
    file.write = [path, variant](const Grids &grids) {
        return bacnet_bdt::write(path, bacnet_bdt::usedRows(grids[0]), variant);
    };
    file.failures = [&context](const Grids &grids, const std::vector<Slave> &) {
        return bacnet_bdt::checkFailures(grids[0], context.language);
    };
    return file;
}

MapFile variablesFile(const AppContext &context)
{
    const QString path = context.files.iec61850Variables;
    MapFile file;
    // MnemonicColumn is the last visible column. The hidden Length column after it thus gets no
    // list column and cannot be exported or imported.
    MapList list = singleList(context, "iec61850-variables", 1400, path, iec61850::MnemonicColumn,
                              {iec61850::headingText, iec61850::attributeOf},
                              {iec61850::EnableColumn, iec61850::ReadOnlyColumn});
    list.keyColumn = iec61850::NameColumn;
    offer(list, iec61850::TypeColumn, iec61850::types());
    offer(list, iec61850::StartBitColumn, iec61850::startBits());
    offer(list, iec61850::ConversionColumn, iec61850::conversions());
    offer(list, iec61850::FactorColumn, iec61850::factorChoices(), true);
    list.rows = iec61850::kRows;
    // Filling with no rows restores the defaults, which include Enable "Y". A table without an
    // Enable column therefore imports enabled variables.
    list.clear = [](GridTable &grid) { iec61850::fillGrid(grid, {}); };
    file.lists << list;
    file.read = [path](Grids &grids, int) {
        const iec61850::VariablesLoad load = iec61850::read(path);
        grids = {iec61850::makeGrid()};
        iec61850::fillGrid(grids[0], load.rows);
        return load.result;
    };
    file.write = [path](const Grids &grids) { return iec61850::write(path, iec61850::usedRows(grids[0])); };
    file.failures = [&context](const Grids &grids, const std::vector<Slave> &) {
        // checkFailure reports the first failure only, so the list built from it holds one message
        // or none.
        const QString failed = iec61850::checkFailure(iec61850::usedRows(grids[0]), context.language, decimalSeparator());
        return failed.isEmpty() ? QStringList() : QStringList{failed};
    };
    return file;
}

MapFile certificatesFile(const AppContext &context)
{
    const QString path = context.files.tlsKnownCertificates;
    MapFile file;
    MapList list = singleList(context, "known-certificates", 1500, path, known_certificates::MnemonicColumn,
                              {known_certificates::headingText, known_certificates::attributeOf},
                              {known_certificates::EnableColumn});
    list.keyColumn = known_certificates::CertificateColumn;
    list.rows = known_certificates::makeGrid().rowCount() - 1;
    // This grid keeps real check states, so checkBoxText and setCheckBox have to use isChecked and
    // setChecked; the other lists keep "Y" and "N" as cell texts.
    list.checkStates = true;
    list.clear = [](GridTable &grid) { known_certificates::fillGrid(grid, {}); };
    file.lists << list;
    file.read = [path](Grids &grids, int) {
        const known_certificates::CertificatesLoad load = known_certificates::read(path);
        grids = {known_certificates::makeGrid()};
        known_certificates::fillGrid(grids[0], load.rows);
        return load.result;
    };
    // usedRows ends at the first blank certificate. If the grid holds certificates in rows 1 and 3
    // only, just row 1 is written.
    file.write = [path](const Grids &grids) {
        return known_certificates::write(path, known_certificates::usedRows(grids[0]));
    };
    // Certificates the gateway would reject are warned about, never refused.
    file.failures = [](const Grids &, const std::vector<Slave> &) { return QStringList(); };
    return file;
}

FileResult noSlaveAt(int address)
{
    return FileResult::failure(QStringLiteral("The network has no slave at address %1").arg(address));
}

// The network with one slave picked by its address.
struct PickedSlave {
    std::vector<Slave> devices;
    size_t slave = 0;
};

// Loads the whole network and looks up the slave by address. With slaves at 3, 7 and 12, address 7
// sets picked.slave to 1. On a failure picked.slave keeps its earlier value and must not be used
// with the new devices.
FileResult pickSlave(const AppContext &context, int address, PickedSlave &picked)
{
    picked.devices.clear();
    if (FileResult read = readNetProfi(context.files.network, context.variant, picked.devices); !read)
        return read;
    const auto device = std::find_if(picked.devices.begin(), picked.devices.end(),
                                     [&](const Slave &d) { return d.address == address; });
    if (device == picked.devices.end())
        return noSlaveAt(address);
    // An index is kept rather than a pointer or iterator, because it also fits the copies of
    // `devices` that the check and the write change.
    picked.slave = static_cast<size_t>(device - picked.devices.begin());
    return {};
}

GridTable bacnetGrid()
{
    GridTable grid(bacnet_access::kListRows + 1, bacnet_access::ColumnCount);
    grid.setCheckColumn(bacnet_access::SwapColumn);
    return grid;
}

// The slave's lists in the grids, and the network they were read with.
struct SlaveLists : PickedSlave {
    // The network with the slave's lists replaced by the grids'.
    std::vector<Slave> withGrids(const Grids &grids) const
    {
        // Works on a copy, so the network as read stays unchanged and both the check and the write
        // can start from it.
        std::vector<Slave> changed = devices;
        changed[slave].bacnetReadRules = bacnet_access::rulesOf(grids[0]);
        changed[slave].bacnetWriteRules = bacnet_access::rulesOf(grids[1]);
        return changed;
    }
};

FileResult readSlaveLists(const AppContext &context, int address, SlaveLists &lists, Grids &grids)
{
    // The network comes first: the access file is read into the devices that pickSlave has loaded.
    if (FileResult read = pickSlave(context, address, lists); !read)
        return read;
    if (FileResult read = bacnet_set_access::read(context.files.bacnetAccess, lists.devices); !read)
        return read;
    // Taken only after both reads, since a pointer into the vector would not survive a change of
    // its size.
    const Slave *device = &lists.devices[lists.slave];
    grids = {bacnetGrid(), bacnetGrid()};
    const std::pair<const QList<BacnetObjectRule> *, GridTable *> sides[] = {{&device->bacnetReadRules, &grids[0]},
                                                                             {&device->bacnetWriteRules, &grids[1]}};
    // Rule r goes to grid row r + 1, below the heading row. The second bound keeps the loop within
    // the kListRows rows that bacnetGrid makes.
    for (const auto &[rules, grid] : sides)
        for (int r = 0; r < rules->size() && r < bacnet_access::kListRows; ++r)
            bacnet_access::setRule(*grid, r + 1, (*rules)[r]);
    return {};
}

// The BACnet objects of one slave: its read and write lists in
// BACnet_SetAccess.xml, checked against its data sizes and the gateway's
// capacity.
MapFile bacnetObjectsFile(const AppContext &context)
{
    using bacnet_access::Side;
    MapFile file;
    // The order matters: Read becomes list 0 and Write list 1, matching grids[0] and grids[1] in
    // readSlaveLists and withGrids.
    for (Side side : {Side::Read, Side::Write}) {
        MapList list;
        list.name = side == Side::Read ? QStringLiteral("bacnet-read") : QStringLiteral("bacnet-write");
        list.title = context.text(410) + QStringLiteral(": ") + context.text(side == Side::Read ? 412 : 413);
        list.file = context.files.bacnetAccess;
        list.keyColumn = bacnet_access::ObjectTypeColumn;
        list.rows = bacnet_access::kListRows;
        list.perSlave = true;
        list.clear = [](GridTable &grid) { grid.clearData(); };
        // The slave address gets no list column, because the slave is chosen by the address given
        // to read. This leaves a gap in the numbering, so a column's place in the list can differ
        // from its grid column.
        for (int c = bacnet_access::ObjectTypeColumn; c < bacnet_access::ColumnCount; ++c)
            if (c != bacnet_access::SlaveAddressColumn)
                list.columns << ListColumn{context.text(bacnet_access::headingText(side, c)),
                                           bacnet_access::attributeOf(c), c == bacnet_access::SwapColumn, c};
        offer(list, bacnet_access::ObjectTypeColumn, bacnet_access::dataTypes(side));
        offer(list, bacnet_access::StartBitColumn, numberTexts(8));
        file.lists << list;
    }
    // std::function copies its closure, so the state sits behind a shared pointer: what read
    // stores is then seen by write and failures, also in copies of the MapFile. Both index into
    // the devices and need a successful read before them.
    auto lists = std::make_shared<SlaveLists>();
    file.read = [&context, lists](Grids &grids, int address) { return readSlaveLists(context, address, *lists, grids); };
    file.write = [&context, lists](const Grids &grids) {
        return bacnet_set_access::write(context.files.bacnetAccess, lists->withGrids(grids), context.variant);
    };
    file.failures = [&context, lists](const Grids &grids, const std::vector<Slave> &) {
        const Slave &device = lists->devices[lists->slave];
        QStringList failures = bacnet_access::checkFailures(bacnet_access::usedRows(grids[0]),
                                                            bacnet_access::usedRows(grids[1]), device.inputLength,
                                                            device.outputLength, context.language);
        const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(context.files.commParameters));
        // The capacity is shared by the whole network, so the objects of all slaves are counted,
        // with this slave's lists taken from the grids. The check also runs when rows have failed,
        // and its message is added to theirs.
        const int objects = bacnet_access::objectCount(lists->withGrids(grids));
        if (const std::optional<QString> full = bacnet_access::capacityFailure(objects, capacity))
            failures << *full;
        return failures;
    };
    return file;
}

// The read and write lists number their columns separately, so each branch has to use the
// constants of its own list.
void offerClientChoices(MapList &list, bool writeList)
{
    using namespace bacnet_client;
    const QStringList positions = numberTexts(kPositions);
    if (writeList) {
        offer(list, WriteObjectTypeColumn, writeObjectTypes(), true);
        offer(list, WriteDataTypeColumn, dataTypes());
        offer(list, WritePropertyColumn, {presentValue()}, true);
        offer(list, WritePositionColumn, positions);
        offer(list, WriteStartBitColumn, numberTexts(8));
    } else {
        offer(list, ReadObjectTypeColumn, readObjectTypes(), true);
        offer(list, ReadPropertyColumn, readProperties(), true);
        offer(list, ReadPositionColumn, positions);
        offer(list, ReadStartBitColumn, numberTexts(8));
    }
}

// The accesses of the BACnet client gateway: its read and write lists, the
// address column titled and the key chosen by the project's BACnet type.
MapFile bacnetClientFile(const AppContext &context)
{
    const QString path = context.files.bacnetClientMap;
    // The type is read once, when the MapFile is built, and the closures keep that value; 0 stands
    // in when it cannot be read. It decides the key columns and is passed on for headings, check
    // and write.
    const int type = bacnet_client::readBacnetType(context.files.commParameters).value_or(0);
    MapFile file;
    for (const bool writeList : {false, true}) {
        MapList list;
        list.name = writeList ? QStringLiteral("bacnet-client-write") : QStringLiteral("bacnet-client-read");
        list.title = context.text(878) + QStringLiteral(": ") + context.text(writeList ? 885 : 884);
        list.file = path;
        list.keyColumn = writeList ? bacnet_client::writeKeyColumn(type) : bacnet_client::readKeyColumn(type);
        list.rows = bacnet_client::kRows;
        list.clear = [](GridTable &grid) { grid.clearData(); };
        const int columns = writeList ? int(bacnet_client::WriteColumnCount) : int(bacnet_client::ReadColumnCount);
        for (int c = 1; c < columns; ++c) {
            // Only the write list has check boxes. The test of writeList comes first because the
            // same column numbers mean other columns in the read list.
            const bool checkBox = writeList
                                  && (c == bacnet_client::WriteOnChangeColumn || c == bacnet_client::WriteOnTimerColumn);
            list.columns << ListColumn{context.text(bacnet_client::headingText(writeList, c, type)),
                                       bacnet_client::attributeOf(writeList, c), checkBox, c};
        }
        offerClientChoices(list, writeList);
        file.lists << list;
    }
    file.read = [path](Grids &grids, int) {
        // The grids are made before the reading because the reader fills them in place.
        grids = {bacnet_client::makeReadGrid(), bacnet_client::makeWriteGrid()};
        return bacnet_client::read(path, grids[0], grids[1]);
    };
    file.write = [path, type, &context](const Grids &grids) {
        return bacnet_client::write(path, grids[0], grids[1], type, context.variant);
    };
    file.failures = [type, &context](const Grids &grids, const std::vector<Slave> &) {
        const QString failed = bacnet_client::checkFailure(grids[0], grids[1], type, context.language);
        return failed.isEmpty() ? QStringList() : QStringList{failed};
    };
    return file;
}

// The CAN frames of one slave, received and sent, kept in its record of
// Net_Profi.xml with the PROFIBUS byte of each frame byte.
MapFile canFramesFile(const AppContext &context)
{
    using can_frames::Direction;
    MapFile file;
    for (Direction direction : {Direction::Receive, Direction::Send}) {
        MapList list;
        const bool receive = direction == Direction::Receive;
        list.name = receive ? QStringLiteral("can-receive") : QStringLiteral("can-send");
        list.title = context.text(receive ? 990 : 1037);
        list.file = context.files.network;
        list.keyColumn = 1; // the CobID
        list.rows = kCanFramesMax;
        list.perSlave = true;
        list.clear = [](GridTable &grid) { grid.clearData(); };
        // One mapping column per frame byte follows the fixed columns, so the last list column is
        // firstMappingColumn + kCanFrameDefBytes - 1.
        const int columns = can_frames::firstMappingColumn(direction) + kCanFrameDefBytes;
        for (int c = 1; c < columns; ++c) {
            const int heading = can_frames::headingText(direction, c);
            const QString element = can_frames::elementOf(direction, c);
            // A heading number of 0 means the column has no language text; the element name then
            // serves as its caption too.
            list.columns << ListColumn{heading ? context.text(heading) : element, element, false, c};
        }
        offer(list, can_frames::ReceiveTypeColumn, {can_frames::standardType(), can_frames::extendedType()});
        if (!receive)
            offer(list, can_frames::SendFrameTypeColumn, {can_frames::onDataChange(), can_frames::onTimer()});
        file.lists << list;
    }
    // Holds the network between read and write, shared by the two closures. The write needs it
    // because Net_Profi.xml is written with all slaves, not just the picked one.
    auto picked = std::make_shared<PickedSlave>();
    file.read = [&context, picked](Grids &grids, int address) {
        if (FileResult read = pickSlave(context, address, *picked); !read)
            return read;
        grids = {can_frames::makeGrid(Direction::Receive), can_frames::makeGrid(Direction::Send)};
        can_frames::fillGrid(grids[0], picked->devices[picked->slave], Direction::Receive);
        can_frames::fillGrid(grids[1], picked->devices[picked->slave], Direction::Send);
        return FileResult{};
    };
    file.write = [&context, picked](const Grids &grids) {
        // The grids are stored into a copy, so the network that read kept stays as it was loaded.
        std::vector<Slave> devices = picked->devices;
        can_frames::storeGrid(grids[0], devices[picked->slave], Direction::Receive);
        can_frames::storeGrid(grids[1], devices[picked->slave], Direction::Send);
        return writeNetProfi(context.files.network, context.variant, devices);
    };
    file.failures = [&context](const Grids &grids, const std::vector<Slave> &) {
        QStringList failures;
        // Each direction adds at most one message, the receive list's before the send list's.
        for (const auto &[grid, direction] : {std::pair{&grids[0], Direction::Receive}, {&grids[1], Direction::Send}})
            if (const QString failed = can_frames::checkFailure(*grid, direction, context.language); !failed.isEmpty())
                failures << failed;
        return failures;
    };
    return file;
}

// The data offsets of one slave's input and output bytes in DefOffset.xml:
// a row per byte, its position in the other side's array and a mnemonic.
MapFile dataOffsetsFile(const AppContext &context)
{
    using data_offsets::Side;
    MapFile file;
    for (Side side : {Side::Input, Side::Output}) {
        const bool input = side == Side::Input;
        MapList list;
        list.name = input ? QStringLiteral("offsets-input") : QStringLiteral("offsets-output");
        list.title = context.text(118) + QStringLiteral(": ") + context.text(input ? 125 : 126);
        list.file = context.files.dataOffsets;
        list.keyColumn = 1;
        // This is the upper limit for any slave. The grid that read makes has one row per byte of
        // the slave, and fill takes the smaller of the two: with 8 input bytes a table of 9 data
        // rows is refused.
        list.rows = data_offsets::kSlaveBytesMax;
        list.perSlave = true;
        list.clear = [](GridTable &grid) {
            grid.clearData();
            // clearData alone is not enough here: each byte that the imported table does not
            // mention has to read as having no position.
            for (int r = 1; r < grid.rowCount(); ++r)
                grid.setText(r, 1, data_offsets::noPosition());
        };
        list.columns << ListColumn{context.text(input ? 128 : 131), QStringLiteral("Offset"), false, 1}
                     << ListColumn{context.text(input ? 129 : 132), QStringLiteral("Mnemonic"), false, 2};
        offer(list, 1, {data_offsets::noPosition()}, true); // or a position
        file.lists << list;
    }
    // Keeps the offsets of all slaves, because DefOffset.xml is written whole and positions are
    // checked for duplicates across the full list.
    struct Offsets {
        QList<data_offsets::SlaveOffsets> slaves;
        qsizetype slave = 0;
        QList<data_offsets::SlaveOffsets> withGrids(const Grids &grids) const
        {
            QList<data_offsets::SlaveOffsets> changed = slaves;
            storeOffsets(grids[0], changed[slave].bytes(Side::Input));
            storeOffsets(grids[1], changed[slave].bytes(Side::Output));
            return changed;
        }
    };
    auto offsets = std::make_shared<Offsets>();
    file.read = [&context, offsets](Grids &grids, int address) {
        data_offsets::OffsetsLoad load = data_offsets::load(context.files);
        if (!load.result)
            return load.result;
        const auto slave = std::find_if(load.slaves.begin(), load.slaves.end(),
                                        [&](const data_offsets::SlaveOffsets &s) { return s.address == address; });
        if (slave == load.slaves.end())
            return noSlaveAt(address);
        // The index and the grids have to be taken before the move below, since `slave` points
        // into load.slaves. A failure returns earlier and leaves the shared offsets untouched.
        offsets->slave = slave - load.slaves.begin();
        grids = {offsetsGrid(slave->bytes(Side::Input)), offsetsGrid(slave->bytes(Side::Output))};
        offsets->slaves = std::move(load.slaves);
        return FileResult{};
    };
    file.write = [&context, offsets](const Grids &grids) {
        return data_offsets::write(context.files.dataOffsets, offsets->withGrids(grids));
    };
    file.failures = [&context, offsets](const Grids &grids, const std::vector<Slave> &) {
        return offsetFailures(offsets->withGrids(grids), context.variant, context.language);
    };
    return file;
}

// The map files of the variant, in the order of its steps.
QList<MapFile> mapFiles(const AppContext &context)
{
    // Each call builds the files anew, with empty shared state, so what one MapFile has read is
    // unknown to a MapFile from another call. The order of the additions is the order in which
    // lists() returns the lists.
    QList<MapFile> files;
    const QList<Step> steps = context.variant.stepsAfterStep3();
    if (context.variant.hasDataOffsets())
        files << dataOffsetsFile(context);
    if (steps.contains(Step::BacnetAccess))
        files << bacnetObjectsFile(context);
    if (steps.contains(Step::SetBdtAccess))
        files << bdtFile(context);
    if (steps.contains(Step::SetBacnetAccess))
        files << bacnetClientFile(context);
    if (context.variant.hasCanopenFiles())
        for (MapKind kind : {MapKind::Pdo, MapKind::SdoClient, MapKind::SdoServer})
            files << canopenFile(context, kind);
    if (hasCanFrames(context.variant))
        files << canFramesFile(context);
    if (steps.contains(Step::Iec61850Access))
        files << variablesFile(context);
    if (steps.contains(Step::TlsKnownCertificates))
        files << certificatesFile(context);
    return files;
}

// The file of the list and the list's grid in it.
std::optional<std::pair<MapFile, int>> fileOf(const AppContext &context, const QString &name)
{
    // The first list with exactly this name wins. The returned pair holds a copy of the file,
    // which outlives the temporary list of files, and the index of the grid to use.
    for (const MapFile &file : mapFiles(context))
        for (int i = 0; i < file.lists.size(); ++i)
            if (file.lists[i].name == name)
                return std::pair{file, i};
    return std::nullopt;
}

// The column of the list that a heading names, 0 for none.
int columnNamed(const MapList &list, const QString &heading)
{
    const QString h = heading.trimmed();
    // A heading may be the caption in the current language or the file's attribute name, in either
    // case. " certificate " finds column 2 of the known certificates through its attribute. The
    // result counts from 1, so that 0 can mean no column.
    for (int c = 0; c < list.columns.size(); ++c)
        if (h.compare(list.columns[c].caption.trimmed(), Qt::CaseInsensitive) == 0
            || h.compare(list.columns[c].attribute, Qt::CaseInsensitive) == 0)
            return c + 1;
    return 0;
}

bool blankRow(const QStringList &row)
{
    // A row without fields is blank as well.
    for (const QString &field : row)
        if (!field.trimmed().isEmpty())
            return false;
    return true;
}

QString checkBoxText(const MapList &list, const GridTable &grid, int row, int column)
{
    // The cell text is passed on as it stands, so a box that was left blank exports as blank and
    // not as "N".
    if (!list.checkStates)
        return grid.text(row, column);
    return grid.isChecked(row, column) ? QStringLiteral("Y") : QStringLiteral("N");
}

// Puts a check-box value into a cell; false when the text is none.
bool setCheckBox(const MapList &list, GridTable &grid, int row, int column, const QString &text)
{
    // No value means the text is not one of the accepted forms; the cell is then left as it was
    // and fill reports the row.
    const std::optional<bool> checked = grid_block::checkValue(text);
    if (!checked)
        return false;
    if (list.checkStates)
        grid.setChecked(row, column, *checked);
    else // a blank stays blank, as an untouched box of the dialog is
        grid.setText(row, column,
                     text.trimmed().isEmpty() ? QString()
                     : *checked               ? QStringLiteral("Y")
                                              : QStringLiteral("N"));
    return true;
}

} // namespace

GridTable offsetsGrid(const QList<data_offsets::ByteOffset> &bytes)
{
    // One row per byte below the heading row; the three columns are the row number, the offset and
    // the mnemonic. Byte 0 stands in row 1.
    GridTable grid(static_cast<int>(bytes.size()) + 1, 3);
    storeOffsetsInGrid(bytes, grid);
    return grid;
}

void storeOffsetsInGrid(const QList<data_offsets::ByteOffset> &bytes, GridTable &grid)
{
    // The shorter of grid and list ends the loop, so neither is read or written past its end.
    for (int r = 1; r < grid.rowCount() && r <= bytes.size(); ++r) {
        grid.setText(r, 1, bytes[r - 1].offset);
        grid.setText(r, 2, bytes[r - 1].mnemonic);
    }
}

// Overwrites the entries in place and never changes their number: the count of bytes belongs to
// the slave, not to the grid. Entries beyond the grid's last row keep their values.
void storeOffsets(const GridTable &grid, QList<data_offsets::ByteOffset> &bytes)
{
    // A cleared Offset cell passes no byte on, as an empty Offset attribute
    // of the file does.
    for (int r = 1; r < grid.rowCount() && r <= bytes.size(); ++r) {
        const QString offset = grid.text(r, 1);
        bytes[r - 1] = {offset.isEmpty() ? data_offsets::noPosition() : offset, grid.text(r, 2)};
    }
}

QStringList offsetFailures(const QList<data_offsets::SlaveOffsets> &slaves, const Variant &variant,
                           const LanguageTable &texts)
{
    // Unusable offsets give a message each as the module returns them; duplicates add at most one
    // more, placed last.
    QStringList failures = data_offsets::unusableOffsets(slaves, variant);
    if (const QString duplicate = data_offsets::duplicateMessage(slaves, variant, texts); !duplicate.isEmpty())
        failures << duplicate;
    return failures;
}

MapList canopenList(const AppContext &context, int kind, int index)
{
    // `kind` and `index` are used unchecked as array indexes, so they must lie in 0..2 and 0..1.
    // Kind 1 with index 0 gives the list "sdo-client-read".
    const canopen::MapLayout &map = canopen::layout(static_cast<MapKind>(kind));
    const canopen::ListLayout &l = map.lists[static_cast<size_t>(index)];
    MapList list;
    list.name = QLatin1String(kCanopenNames[kind][index]);
    list.title = context.text(map.titleText) + QStringLiteral(": ") + context.text(l.pageText);
    list.file = canopen::filePath(static_cast<MapKind>(kind), context.files);
    list.keyColumn = l.keyColumn;
    list.rows = l.rows;
    list.clear = [](GridTable &grid) { grid.clearData(); };
    // Attributes count from 0 and columns from 1. Column 1 thus takes attributes[0] and the
    // heading text firstHeadingText + 1.
    for (int c = 1; c <= l.attributes.size(); ++c)
        list.columns << ListColumn{context.text(l.firstHeadingText + c), l.attributes[c - 1], c == l.onChangeColumn, c};
    return list;
}

QList<MapList> lists(const AppContext &context)
{
    QList<MapList> all;
    for (const MapFile &file : mapFiles(context))
        all << file.lists;
    return all;
}

std::optional<MapList> find(const AppContext &context, const QString &name)
{
    if (const auto found = fileOf(context, name))
        return found->first.lists[found->second];
    return std::nullopt;
}

QList<QStringList> table(const MapList &list, const GridTable &grid)
{
    QList<QStringList> rows;
    QStringList captions;
    for (const ListColumn &c : list.columns)
        captions << c.caption;
    rows << captions;
    // Looks from the bottom for the last row with a key. Rows below it are dropped even if other
    // cells hold text, and a grid without keys gives the captions alone.
    int last = grid.rowCount() - 1;
    while (last > 0 && grid.text(last, list.keyColumn).trimmed().isEmpty())
        --last;
    // Rows with a blank key above the last one stay in, so that table row r is still grid row r.
    // Keys in rows 1 and 3 give three rows, the second without a key.
    for (int r = 1; r <= last; ++r) {
        QStringList cells;
        for (const ListColumn &c : list.columns)
            cells << (c.checkBox ? checkBoxText(list, grid, r, c.gridColumn) : grid.text(r, c.gridColumn));
        rows << cells;
    }
    return rows;
}

QString canonicalChoice(const ListColumn &column, const QString &text)
{
    const QString typed = text.trimmed();
    // A match returns the choice's own spelling, so " y " becomes "Y" where "Y" is a choice. A
    // text that matches none comes back as typed, blanks included.
    for (const QString &choice : column.choices)
        if (typed.compare(choice, Qt::CaseInsensitive) == 0)
            return choice;
    return text;
}

Filled fill(const MapList &list, const QList<QStringList> &table, GridTable &grid)
{
    Filled filled;
    // The import replaces the list instead of merging into it. Cells the table does not mention
    // keep what clear puts there, and an empty table leaves the cleared list.
    list.clear(grid);
    if (table.isEmpty())
        return filled;
    QList<int> columns; // the list's column of each table column, 0 for none
    for (const QString &heading : table.first()) {
        columns << columnNamed(list, heading);
        // An unknown heading is a note and does not stop the import. A blank heading is passed
        // over silently, and its 0 still holds the place, so later fields stay under their own
        // headings.
        if (columns.last() == 0 && !heading.trimmed().isEmpty())
            filled.notes << QStringLiteral("The column \u201C%1\u201D is no column of %2 and was left out")
                                .arg(heading.trimmed(), list.title);
    }
    // Entry 0 is the heading row, so the index of the last row that is not blank is also the
    // number of data rows. Blank rows in between count.
    qsizetype last = table.size() - 1;
    while (last > 0 && blankRow(table[last]))
        --last;
    // Tested before any cell is set, so the grid is still the cleared one on return. For the known
    // certificates `most` is 10, and a table with 11 data rows is refused.
    if (const int most = std::min(list.rows, grid.rowCount() - 1); last > most) {
        filled.failures << QStringLiteral("The file holds %1 rows; %2 holds at most %3").arg(last).arg(list.title).arg(most);
        return filled;
    }
    // A row shorter than the heading leaves its remaining cells as cleared, and fields beyond the
    // last heading are ignored. If two headings name the same column, the later field overwrites
    // the earlier one.
    for (int r = 1; r <= last; ++r)
        for (int k = 0; k < table[r].size() && k < columns.size(); ++k) {
            const int column = columns[k];
            if (column == 0)
                continue;
            const ListColumn &described = list.columns[column - 1];
            if (!described.checkBox)
                grid.setText(r, described.gridColumn, canonicalChoice(described, table[r][k]));
            else if (!setCheckBox(list, grid, r, described.gridColumn, table[r][k]))
                filled.failures << QStringLiteral("Row %1, \u201C%2\u201D: \u201C%3\u201D is no check-box value "
                                                  "(Y or N, 1 or 0, x or blank)")
                                       .arg(r)
                                       .arg(described.caption, table[r][k]);
        }
    // All wrong check-box values are collected first, so that one run reports them all. The grid
    // is then cleared again and holds no half-imported list.
    if (!filled.failures.isEmpty())
        list.clear(grid);
    return filled;
}

QStringList rowFailures(const AppContext &context, const MapList &list, const std::vector<GridTable> &grids,
                        const std::vector<Slave> &slaves)
{
    const auto found = fileOf(context, list.name);
    return found ? found->first.failures(grids, slaves) : QStringList();
}

Saved exportSaved(const AppContext &context, const MapList &list, int slave)
{
    Saved saved;
    const auto found = fileOf(context, list.name);
    if (!found)
        return saved;
    Grids grids;
    // `slave` is an address and matters only to the per-slave files; the others ignore it. When
    // the reading fails the table stays empty and the result says why.
    if (saved.result = found->first.read(grids, slave); saved.result)
        saved.table = table(list, grids[static_cast<size_t>(found->second)]);
    return saved;
}

Imported importTable(const AppContext &context, const MapList &list, const QList<QStringList> &rows,
                     const std::vector<Slave> &slaves, int slave)
{
    Imported imported;
    const auto found = fileOf(context, list.name);
    if (!found)
        return imported;
    // One MapFile serves all the steps below. Looking it up again between them would give a file
    // whose shared state is empty.
    const MapFile &file = found->first;
    Grids grids;
    // The file is read although one list is about to be replaced: the write needs the other list,
    // and for per-slave files the other slaves too. A file that cannot be read is therefore not
    // written.
    if (imported.result = file.read(grids, slave); !imported.result)
        return imported;
    const Filled filled = fill(list, rows, grids[static_cast<size_t>(found->second)]);
    imported.notes = filled.notes;
    // The map's own check runs only on a table that filled without failure, because fill has
    // cleared the grid otherwise. It covers all grids of the file, so a failure in the other list
    // stops the import too.
    imported.failures = filled.failures.isEmpty() ? file.failures(grids, slaves) : filled.failures;
    // `result` still holds the successful read at this point, so a refused import shows in
    // `failures` and in `written`, not in `result`.
    if (!imported.failures.isEmpty())
        return imported;
    imported.result = file.write(grids);
    imported.written = imported.result.ok;
    return imported;
}

} // namespace gw::map_lists
