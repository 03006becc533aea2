/*
 * Turns a gateway's PDO and SDO server maps into the text of a CANopen electronic data sheet.
 * Control starts in write: readTables checks both maps and gathers them into Tables, fileBytes
 * renders these as one text, and the bytes are saved under the output path. The rendering helpers
 * append to one shared TextLines, so the order of the calls is the order of the sections. PDO
 * number i ties together a communication, a mapping and a data object through fixed base indexes,
 * and the object lists near the top must announce the same indexes that the later sections define.
 */
#include "gen/eds_generator.h"

#include <QFileInfo>
#include <QDir>
#include <algorithm>

#include "app/text_codec.h"
#include "app/value_text.h"
#include "gen/text_lines.h"
#include "maps/canopen_maps.h"

namespace gw::eds_generator {

namespace {

// The data bytes of a classical CAN frame. It is both the limit for a row's length and the length
// taken when the row gives a negative number.
constexpr int kMaxPdoLength = 8;
const QString kDescription = QStringLiteral("Converter CANopen /  PROFIBUS Master");

// The parameter names of the PDO data bytes: a prefix per PDO and the byte
// number ("c3" is byte 3 of receive PDO 2).
const char *const kReceivePrefixes[] = {"b",  "c",  "d",  "e",  "f",  "g",  "h",  "j",  "k",  "i",
                                        "aa", "ab", "ac", "ad", "ae", "af", "ag", "ah", "ai", "al",
                                        "am", "an", "ao", "ap", "aq", "ar", "as", "at", "au", "av"};
// No prefix here occurs in the receive list, so a byte's parameter name is unique across both
// directions. Byte 4 of the third transmit PDO, for example, is "n4".
const char *const kTransmitPrefixes[] = {"l",  "m",  "n",  "o",  "p",  "q",  "r",  "s",  "t",  "u",
                                         "ca", "cb", "cc", "cd", "ce", "cf", "cg", "ch", "ci", "cl",
                                         "cm", "cn", "co", "cp", "cq", "cr", "cs", "ct", "cu", "cv"};

// The heading of a whole object, with the index padded to four digits.
QString section(int index) { return QLatin1Char('[') + hex(index, 4) + QLatin1Char(']'); }
// The sub-index in hexadecimal without leading zeros: "[2200subA]".
QString section(int index, int subIndex)
{
    // QString::number writes lowercase hexadecimal digits, so toUpper is needed for sub-index 10
    // to appear as A.
    return QLatin1Char('[') + hex(index, 4) + QStringLiteral("sub") + QString::number(subIndex, 16).toUpper()
           + QLatin1Char(']');
}

// One sub-index or plain object: its keys, then PDOMapping and the empty line.
struct Entry {
    // The fields are filled by position in brace lists throughout the helpers, so their order is
    // part of every call. Changing it would put values under the wrong keys without a compile
    // error, since most fields are strings.
    QString name;
    QString objectType;
    QString dataType;
    QString access;
    QString defaultValue; // left out when empty
    // 1 marks a value that may be mapped into a PDO. Only dataObject sets it; the other brace
    // lists stop earlier and leave 0.
    int pdoMapping = 0;
};

// Writes a complete section for one value. The closing empty string gives the blank line that
// separates it from the next heading.
void entry(TextLines &out, const QString &heading, const Entry &e)
{
    out << heading << QStringLiteral("ParameterName=") + e.name << QStringLiteral("ObjectType=") + e.objectType
        << QStringLiteral("DataType=") + e.dataType << QStringLiteral("AccessType=") + e.access;
    // An empty default drops the whole key instead of writing it without a value; the identity and
    // SDO client values rely on this.
    if (!e.defaultValue.isEmpty())
        out << QStringLiteral("DefaultValue=") + e.defaultValue;
    out << QStringLiteral("PDOMapping=%1").arg(e.pdoMapping) << QString();
}

// Writes the head of an object that has sub-indexes; the caller must add the sections of these
// itself. subNumber counts sub-index 0 too, so an object with two values passes 3.
void record(TextLines &out, const QString &heading, int subNumber, const QString &name, const QString &objectType)
{
    out << heading << QStringLiteral("SubNumber=%1").arg(subNumber) << QStringLiteral("ParameterName=") + name
        << QStringLiteral("ObjectType=") + objectType << QString();
}

// Writes the objects that are the same for every project. Their indexes are repeated by hand in
// the MandatoryObjects and OptionalObjects lists of fileBytes, so adding or removing one here
// means changing the list and its count there.
void fixedObjects(TextLines &out)
{
    // CANopen data types: unsigned values of 8, 16 and 32 bits. The object types used below are
    // 0x07 for a variable, 0x08 for an array and 0x09 for a record.
    const QString u8 = QStringLiteral("0x0005"), u16 = QStringLiteral("0x0006"), u32 = QStringLiteral("0x0007");
    const QString var = QStringLiteral("0x07"), ro = QStringLiteral("ro"), rw = QStringLiteral("rw");
    const QString constant = QStringLiteral("const"), zero32 = QStringLiteral("0x00000000");
    entry(out, section(0x1000), {QStringLiteral("Device Type"), var, u32, constant, QStringLiteral("0x000101A4")});
    entry(out, section(0x1001), {QStringLiteral("Error Register"), var, u8, ro, QStringLiteral("0x00")});
    entry(out, section(0x1005), {QStringLiteral("COB-ID SYNC"), var, u32, rw, QStringLiteral("0x80000080")});
    entry(out, section(0x1006), {QStringLiteral("Communication Cycle Period"), var, u32, rw, zero32});
    entry(out, section(0x1008),
          {QStringLiteral("Manufacturer Device Name"), var, QStringLiteral("0x0009"), constant, QStringLiteral("s1")});
    // $NODEID is left for the program reading the file to replace with the node's address: node 5
    // gets 0x85.
    entry(out, section(0x1014), {QStringLiteral("COB-ID EMCY"), var, u32, ro, QStringLiteral("$NODEID+0x80")});
    record(out, section(0x1016), 3, QStringLiteral("Heartbeat Consumer Entries"), QStringLiteral("0x08"));
    entry(out, section(0x1016, 0), {QStringLiteral("Number of Entries"), var, u8, ro, QStringLiteral("0x02")});
    entry(out, section(0x1016, 1), {QStringLiteral("Consumer Heartbeat Time 1"), var, u32, rw, zero32});
    entry(out, section(0x1016, 2), {QStringLiteral("Consumer Heartbeat Time 2"), var, u32, rw, zero32});
    // The default is 1000 in decimal, which CANopen counts in milliseconds.
    entry(out, section(0x1017), {QStringLiteral("Producer Heartbeat Time"), var, u16, rw, QStringLiteral("0x000003E8")});
    record(out, section(0x1018), 5, QStringLiteral("Identity Object"), QStringLiteral("0x09"));
    entry(out, section(0x1018, 0), {QStringLiteral("number of entries"), var, u8, ro, QStringLiteral("0x4")});
    // The names are in sub-index order from 1, hence the k - 1 below. The empty braces leave these
    // four without a default value.
    const char *identity[] = {"Vendor Id", "Product Code", "Revision number", "Serial number"};
    for (int k = 1; k <= 4; ++k)
        entry(out, section(0x1018, k), {QLatin1String(identity[k - 1]), var, u32, ro, {}});
    record(out, section(0x1029), 2, QStringLiteral("Error Behaviour"), QStringLiteral("0x08"));
    entry(out, section(0x1029, 0), {QStringLiteral("Number of Entries"), var, u8, ro, QStringLiteral("1")});
    entry(out, section(0x1029, 1), {QStringLiteral("Communication Error"), var, u8, rw, QStringLiteral("0x0")});
    record(out, section(0x1280), 4, QStringLiteral("Client SDO Parameter 1"), QStringLiteral("0x09"));
    entry(out, section(0x1280, 0), {QStringLiteral("Number of Entries"), var, u8, ro, QStringLiteral("0x03")});
    entry(out, section(0x1280, 1), {QStringLiteral("COB-ID Client -> Server"), var, u32, rw, {}});
    entry(out, section(0x1280, 2), {QStringLiteral("COB-ID Server -> Client"), var, u32, rw, {}});
    entry(out, section(0x1280, 3), {QStringLiteral("Node ID of the SDO Server"), var, u8, rw, {}});
}

// The communication object of PDO `i` at `base` + i.
void communicationObject(TextLines &out, int base, int i, const QString &name, const Pdo &pdo)
{
    // i counts from 0 while the displayed PDO number counts from 1: i = 1 with base 0x1400 gives
    // object 0x1401, named as parameter 2.
    const int index = base + i;
    const QString var = QStringLiteral("0x07"), rw = QStringLiteral("rw");
    record(out, section(index), 4, name + QString::number(i + 1), QStringLiteral("0x09"));
    // The default 3 is the highest sub-index, while the SubNumber of 4 above also counts this
    // entry. A further sub-index would have to raise both.
    entry(out, section(index, 0),
          {QStringLiteral("Number of Entries"), var, QStringLiteral("0x0005"), QStringLiteral("ro"),
           QStringLiteral("0x03")});
    entry(out, section(index, 1),
          {QStringLiteral("COB-ID"), var, QStringLiteral("0x0007"), rw, QStringLiteral("0x") + hex(pdo.cobId, 8)});
    entry(out, section(index, 2),
          {QStringLiteral("Transmission Type"), var, QStringLiteral("0x0005"), rw, QStringLiteral("0xFE")});
    entry(out, section(index, 3),
          {QStringLiteral("Inhibit Time"), var, QStringLiteral("0x0006"), rw, QStringLiteral("0x0")});
}

// The mapping object at `base` + i: entry k maps byte k of the data object.
void mappingObject(TextLines &out, int base, int i, const QString &name, int dataIndex, int length)
{
    // i must be the same as for the communication object, because CANopen pairs the two by their
    // offset from the base index.
    const int index = base + i;
    const QString var = QStringLiteral("0x07"), ro = QStringLiteral("ro");
    record(out, section(index), length + 1, name, QStringLiteral("0x09"));
    entry(out, section(index, 0),
          {QStringLiteral("Number of Entries"), var, QStringLiteral("0x0005"), ro, QStringLiteral("0x") + hex(length, 2)});
    // A mapping value packs the index in 16 bits, the sub-index in 8 and the size in bits in 8.
    // Byte 3 of data object 0x6001 becomes 0x60010308. With length 0 the loop adds nothing and
    // sub-index 0 holds 0x00.
    for (int k = 1; k <= length; ++k)
        entry(out, section(index, k),
              {QStringLiteral("Mapping Entry %1").arg(k), var, QStringLiteral("0x0007"), ro,
               QStringLiteral("0x") + hex(dataIndex, 4) + hex(k, 2) + QStringLiteral("08")});
}

// Writes the object whose bytes a PDO carries. index and length must be those given to
// mappingObject, or the mapping would point at sub-indexes that are not defined here.
void dataObject(TextLines &out, int index, const QString &name, int length, const QString &countAccess,
                const QString &byteAccess, const char *prefix)
{
    const QString var = QStringLiteral("0x07"), u8 = QStringLiteral("0x0005");
    record(out, section(index), length + 1, name, QStringLiteral("0x08"));
    entry(out, section(index, 0),
          {QStringLiteral("Number of Entries"), var, u8, countAccess, QStringLiteral("0x") + hex(length, 2)});
    // Sub-index k is data byte k, since sub-index 0 holds the count. The final 1 allows the byte
    // to be mapped into a PDO.
    for (int k = 1; k <= length; ++k)
        entry(out, section(index, k),
              {QLatin1String(prefix) + QString::number(k), var, u8, byteAccess, QStringLiteral("0x00"), 1});
}

// The keys of one application variable after its ObjectType: its data type
// and limits by its length, its access by its list.
void applicationValue(TextLines &out, const ApplicationEntry &e)
{
    // Two hexadecimal digits per byte. A length of 2 gives limits 0x0000 and 0xFFFF; a length
    // other than 1 or 2 is written as a 32-bit value with eight digits.
    const int digits = e.length == 1 ? 2 : e.length == 2 ? 4 : 8;
    const QString dataType = e.length == 1   ? QStringLiteral("0x0005")
                             : e.length == 2 ? QStringLiteral("0x0006")
                                             : QStringLiteral("0x0007");
    // Continues a section that the caller has already opened with its heading, name and object
    // type, and ends it with the blank line.
    out << QStringLiteral("DataType=") + dataType << QStringLiteral("LowLimit=0x") + QString(digits, QLatin1Char('0'))
        << QStringLiteral("HighLimit=0x") + QString(digits, QLatin1Char('F'))
        << QStringLiteral("DefaultValue=0x") + QString(digits, QLatin1Char('0'))
        << QStringLiteral("AccessType=") + (e.readOnly ? QStringLiteral("ro") : QStringLiteral("rw"))
        << QStringLiteral("PDOMapping=0") << QString();
}

// An object used at sub-index 0 alone is a plain variable; otherwise a
// record whose sub0 holds its highest sub-index.
void applicationObject(TextLines &out, const ApplicationObject &object)
{
    // Needs at least one entry, which fileBytes checks. The entries must be in ascending order of
    // sub-index, as readTables leaves them: the first then decides the form and the last gives the
    // highest sub-index.
    const ApplicationEntry &first = object.entries.first();
    if (first.subIndex == 0) {
        out << section(object.index) << QStringLiteral("ParameterName=Application Variable")
            << QStringLiteral("ObjectType=0x7");
        applicationValue(out, first);
        return;
    }
    // The size gives the number of entries and the last entry the highest sub-index, which differ
    // when there are gaps. Sub-indexes 1, 2 and 5 give SubNumber 4 and a largest sub-index of
    // 0x05.
    record(out, section(object.index), static_cast<int>(object.entries.size()) + 1, QStringLiteral("App Vars"),
           QStringLiteral("0x9"));
    out << section(object.index, 0) << QStringLiteral("ParameterName=Largest Sub-Index supported")
        << QStringLiteral("ObjectType=0x7") << QStringLiteral("DataType=0x0005") << QStringLiteral("AccessType=ro")
        << QStringLiteral("DefaultValue=0x") + hex(object.entries.last().subIndex, 2) << QStringLiteral("PDOMapping=0")
        << QString();
    for (const ApplicationEntry &e : object.entries) {
        out << section(object.index, e.subIndex) << QStringLiteral("ParameterName=Application Variable")
            << QStringLiteral("ObjectType=0x7");
        applicationValue(out, e);
    }
}

// row is used as the caller counts it, from 1.
FileResult rowFailure(const QString &path, const QString &list, int row, const QString &problem)
{
    return FileResult::failure(
        QStringLiteral("%1, %2 row %3: %4").arg(QDir::toNativeSeparators(path), list).arg(row).arg(problem));
}

} // namespace

// Reads both maps and stops at the first problem. On failure the tables may be partly filled, so a
// caller must test result before using them.
TablesLoad readTables(const QString &pdoPath, const QString &sdoServerPath)
{
    using namespace canopen;
    TablesLoad load;
    MapGrids pdo = makeGrids(MapKind::Pdo);
    // The assignment keeps a failure in load.result, so returning load passes it on unchanged.
    if (load.result = read(MapKind::Pdo, pdoPath, pdo); !load.result)
        return load;
    // List 0 holds the receive PDOs and list 1 the transmit PDOs. Row order is kept, and with it
    // the number and the object indexes of each PDO.
    for (int list = 0; list < 2; ++list) {
        const ListLayout &l = layout(MapKind::Pdo).lists[static_cast<size_t>(list)];
        const GridTable &grid = pdo[static_cast<size_t>(list)];
        for (int r = 1; r <= usedRowCount(grid, l.keyColumn); ++r) {
            const qint64 cobId = decimalOrHexNumber(grid.text(r, PdoCobIdColumn));
            const qint64 length = decimalOrHexNumber(grid.text(r, PdoDimensionColumn));
            // Only the upper limit is refused. A negative length passes here and becomes 8 below,
            // as a negative COB-ID becomes 0; a length of 0 is kept as it is.
            if (length > kMaxPdoLength) {
                load.result = rowFailure(pdoPath, l.element, r, QStringLiteral("a PDO carries at most 8 bytes"));
                return load;
            }
            (list == 0 ? load.tables.receive : load.tables.transmit)
                << Pdo{cobId < 0 ? 0 : cobId, length < 0 ? kMaxPdoLength : static_cast<int>(length)};
        }
    }
    MapGrids sdo = makeGrids(MapKind::SdoServer);
    if (load.result = read(MapKind::SdoServer, sdoServerPath, sdo); !load.result)
        return load;
    if (const QString conflict = serverObjectFailure(sdo); !conflict.isEmpty()) {
        load.result = FileResult::failure(QDir::toNativeSeparators(sdoServerPath) + QStringLiteral(", ") + conflict);
        return load;
    }
    // Rows of both lists that share an index end up in one object. Objects keep the order in which
    // their index first appears, which is also their order in the file.
    for (int list = 0; list < 2; ++list) {
        const ListLayout &l = layout(MapKind::SdoServer).lists[static_cast<size_t>(list)];
        const GridTable &grid = sdo[static_cast<size_t>(list)];
        for (int r = 1; r <= usedRowCount(grid, l.keyColumn); ++r) {
            const qint64 index = decimalOrHexNumber(grid.text(r, ServerIndexColumn));
            const qint64 subIndex = decimalOrHexNumber(grid.text(r, ServerSubIndexColumn));
            // The limits keep an index within the four digits of a heading and a sub-index within
            // the two digits of the default value. CANopen reserves sub-index 255.
            if (index < 0 || index > 0xFFFF || subIndex < 0 || subIndex > 0xFE) {
                load.result = rowFailure(sdoServerPath, l.element, r,
                                         QStringLiteral("the index must be 0..65535 and the sub-index 0..254"));
                return load;
            }
            auto object = std::find_if(load.tables.objects.begin(), load.tables.objects.end(),
                                       [&](const ApplicationObject &o) { return o.index == index; });
            if (object == load.tables.objects.end()) {
                load.tables.objects << ApplicationObject{static_cast<int>(index), {}};
                // Appending can move the list's storage, so the iterator is taken anew instead of
                // using the one from the search.
                object = load.tables.objects.end() - 1;
            }
            // Rows of the first list become read-only values and those of the second read-write.
            // The byte count is not range-checked here; applicationValue chooses a type for
            // whatever it holds.
            object->entries << ApplicationEntry{static_cast<int>(subIndex),
                                                decimalOrHexNumber(grid.text(r, ServerByteCountColumn)), list == 0};
        }
    }
    // Sorting waits until both lists are read, because the second may add lower sub-indexes to an
    // object begun by the first. applicationObject depends on this order.
    for (ApplicationObject &o : load.tables.objects)
        std::stable_sort(o.entries.begin(), o.entries.end(),
                         [](const ApplicationEntry &a, const ApplicationEntry &b) { return a.subIndex < b.subIndex; });
    return load;
}

QString fileName() { return QStringLiteral("CANopen_PROFIBUS_Master.eds"); }

QString timeText(const QTime &time)
{
    // Hour 12 needs its own case, as 12 % 12 would give 0. So 13:05 becomes 01:05PM and 12:05
    // stays 12:05PM, while five past midnight is 00:05AM.
    const int hour = time.hour() == 0 || time.hour() == 12 ? time.hour() : time.hour() % 12;
    return QStringLiteral("%1:%2%3")
        .arg(hour, 2, 10, QLatin1Char('0'))
        .arg(time.minute(), 2, 10, QLatin1Char('0'))
        .arg(time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM"));
}

// Capital MM is the month in Qt's format; lowercase mm would mean minutes.
QString dateText(const QDate &date) { return date.toString(QStringLiteral("MM-dd-yyyy")); }

// Builds the whole file in memory. The time comes from the caller and serves as both creation and
// modification time, so equal arguments give equal bytes.
QByteArray fileBytes(const Tables &tables, const QDateTime &now, const DeviceDescriptionSettings &settings)
{
    const int receive = static_cast<int>(tables.receive.size());
    const int transmit = static_cast<int>(tables.transmit.size());
    const QString time = timeText(now.time());
    const QString date = dateText(now.date());
    TextLines out;
    out << QStringLiteral("[FileInfo]") << QStringLiteral("FileName=") + fileName();
    out.add({"FileVersion=1", "FileRevision=0", "EDSVersion=4.0"});
    out << QStringLiteral("Description=") + kDescription << QStringLiteral("CreationTime=") + time
        << QStringLiteral("CreationDate=") + date << QStringLiteral("CreatedBy=Veltra")
        << QStringLiteral("ModificationTime=") + time << QStringLiteral("ModificationDate=") + date
        << QStringLiteral("ModifiedBy=Veltra") << QString();

    out << QStringLiteral("[DeviceInfo]") << QStringLiteral("VendorName=Veltra") << QStringLiteral("VendorNumber=0x00")
        << QStringLiteral("ProductName=") + kDescription << QStringLiteral("ProductNumber=") + settings.edsProductNumber
        << QStringLiteral("RevisionNumber=0x0") << QStringLiteral("OrderCode=GWM409");
    out.add({"BaudRate_10=1", "BaudRate_20=1", "BaudRate_50=1", "BaudRate_125=1", "BaudRate_250=1", "BaudRate_500=1",
             "BaudRate_800=0", "BaudRate_1000=1", "DynamicChannelsSupported=0", "GroupMessaging=0", "LSS_Supported=0",
             "Granularity=0", "SimpleBootUpSlave=1", "SimpleBootUpMaster=0"});
    out << QStringLiteral("NrOfRXPDO=%1").arg(receive) << QStringLiteral("NrOfTXPDO=%1").arg(transmit) << QString();

    out.add({"[Comments]", "Lines=0", "", "[DummyUsage]"});
    // The names carry three fixed zeros, so this form suits single digits only.
    for (int i = 1; i <= 7; ++i)
        out << QStringLiteral("Dummy000%1=0").arg(i);
    out << QString();
    out.add({"[MandatoryObjects]", "SupportedObjects=3", "1=0x1000", "2=0x1001", "3=0x1018", ""});

    // Each PDO brings three objects: communication, mapping and data. The 8 is the number of fixed
    // indexes listed next; two receive PDOs and one transmit PDO give 17.
    out << QStringLiteral("[OptionalObjects]")
        << QStringLiteral("SupportedObjects=%1").arg(3 * receive + 3 * transmit + 8);
    // The numbering runs on through both loops without a gap, so its last value equals the count
    // above. With one PDO each way, 0x1400 is entry 9 and 0x6050 entry 14.
    int n = 0;
    for (int index : {0x1005, 0x1006, 0x1008, 0x1014, 0x1016, 0x1017, 0x1029, 0x1280})
        out << QStringLiteral("%1=0x").arg(++n) + hex(index, 4);
    for (const auto &[base, count] : {std::pair{0x1400, receive},
                                      {0x1600, receive},
                                      {0x1800, transmit},
                                      {0x1A00, transmit},
                                      {0x6000, receive},
                                      {0x6050, transmit}})
        for (int i = 0; i < count; ++i)
            out << QStringLiteral("%1=0x").arg(++n) + hex(base + i, 4);
    out << QString();

    out << QStringLiteral("[ManufacturerObjects]") << QStringLiteral("SupportedObjects=%1").arg(tables.objects.size());
    // This list has its own numbering, which starts again at 1.
    n = 0;
    for (const ApplicationObject &o : tables.objects)
        out << QStringLiteral("%1=0x").arg(++n) + hex(o.index, 4);
    out << QString();

    // From here on come the sections of the objects announced above. The bases must match those in
    // the list, and the data index given to mappingObject must match the one given to dataObject.
    fixedObjects(out);
    for (int i = 0; i < receive; ++i)
        communicationObject(out, 0x1400, i, QStringLiteral("Receive PDO Communication Parameter "), tables.receive[i]);
    for (int i = 0; i < receive; ++i)
        mappingObject(out, 0x1600, i, QStringLiteral("Receive PDO Mapping Parameter"), 0x6000 + i,
                      tables.receive[i].length);
    for (int j = 0; j < transmit; ++j)
        communicationObject(out, 0x1800, j, QStringLiteral("Transmit PDO Communication Parameter "), tables.transmit[j]);
    for (int j = 0; j < transmit; ++j)
        mappingObject(out, 0x1A00, j, QStringLiteral("Transmit PDO Mapping Parameter %1").arg(j + 1), 0x6050 + j,
                      tables.transmit[j].length);
    for (int i = 0; i < receive; ++i)
        dataObject(out, 0x6000 + i, QStringLiteral("RPDO%1").arg(i + 1), tables.receive[i].length, QStringLiteral("ro"),
                   QStringLiteral("rww"), kReceivePrefixes[i]);
    for (int j = 0; j < transmit; ++j)
        dataObject(out, 0x6050 + j, QStringLiteral("TPDO%1").arg(j + 1), tables.transmit[j].length,
                   QStringLiteral("rw"), QStringLiteral("rwr"), kTransmitPrefixes[j]);
    for (const ApplicationObject &o : tables.objects)
        if (!o.entries.isEmpty())
            applicationObject(out, o);
    out << QString();
    return toWindows1252(out.text());
}

FileResult write(const QString &pdoPath, const QString &sdoServerPath, const QString &outputPath, const QDateTime &now,
                 const DeviceDescriptionSettings &settings)
{
    // A failed read returns before any output is built or saved, so no output file is written from
    // incomplete tables.
    const TablesLoad load = readTables(pdoPath, sdoServerPath);
    if (!load.result)
        return load.result;
    return saveNamedFile(outputPath, fileBytes(load.tables, now, settings), QFileInfo(pdoPath).absolutePath());
}

} // namespace gw::eds_generator
