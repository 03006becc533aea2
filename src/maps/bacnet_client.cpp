#include "maps/bacnet_client.h"

#include <QDomDocument>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamWriter>
#include <array>

#include "app/app_context.h"
#include "app/grid_file.h"
#include "app/language_table.h"
#include "app/value_text.h"
#include "app/variant.h"
#include "comm/comm_parameters.h"

namespace gw::bacnet_client {

namespace {

const QString kRoot = QStringLiteral("BACnet_Master_Access");
// Both list names serve read and serialize alike, so changing one makes the rows of files already
// saved unreachable.
const QString kReadList = QStringLiteral("BACnet_Read");
const QString kWriteList = QStringLiteral("BACnet_Write");

// File attribute of each grid column, from column 1; made on first use.
const QStringList &readAttributes()
{
    static const QStringList attributes{"IP_Address_Slave_ID",
                                        "Object_Type",
                                        "Instance",
                                        "Property",
                                        "NumByte",
                                        "PollTime",
                                        "MaxError",
                                        "Position",
                                        "StartBit",
                                        "Mnemonic"};
    return attributes;
}

const QStringList &writeAttributes()
{
    static const QStringList attributes{"IP_Address_Slave_ID",
                                        "Object_Type",
                                        "Data_Type",
                                        "Instance",
                                        "Property",
                                        "Priority",
                                        "NumByte",
                                        "OnChange",
                                        "OnTimer",
                                        "PollTime",
                                        "MaxError",
                                        "Position",
                                        "StartBit",
                                        "Mnemonic"};
    return attributes;
}

// Numbering starts at 1 so that 0 stays free for object types that have no entry in kObjectTypes.
enum ObjectType {
    Accumulator = 1,
    MultiStateInput,
    MultiStateOutput,
    AnalogInput,
    AnalogOutput,
    BinaryInput,
    BinaryOutput,
    IntegerValue,
    LargeAnalogValue,
    PositiveIntegerValue
};

struct ObjectTypeInfo {
    const char *name;
    int code;
    // Decides both whether writeObjectTypes offers the type and whether writeRowFailure accepts
    // it.
    bool writable;
    // Must be set for a writable type: with nullptr, dataTypeFailure would refuse each present
    // value row of that type with text 930.
    const char *fittingDataType; // the data type a written present value has
};

// Rows are looked up by name, so their order matters only for the choice lists, which show it
// unchanged.
const std::array<ObjectTypeInfo, 10> kObjectTypes{{
    {"Accumulator", Accumulator, false, nullptr},
    {"Multi-State Input", MultiStateInput, false, nullptr},
    {"Multi-State Output", MultiStateOutput, true, "Unsigned Int"},
    {"Analog Input", AnalogInput, false, nullptr},
    {"Analog Output", AnalogOutput, true, "Real"},
    {"Binary Input", BinaryInput, false, nullptr},
    {"Binary Output", BinaryOutput, true, "Enumerated"},
    {"Integer Value", IntegerValue, true, "Signed Int"},
    {"Large Analog Value", LargeAnalogValue, true, "Double"},
    {"Positive Integer Value", PositiveIntegerValue, true, "Unsigned Int"},
}};

// Groups of object types that share a property; allowedFor turns a group into a test on the type
// code.
enum class AllowedFor { Every, NoStatesNoBinary, AccumulatorOnly, BinaryOnly, MultiStateOnly };

struct PropertyInfo {
    const char *name;
    AllowedFor allowed;
    int bytes; // expected byte count; Present Value depends on the type
};

// Present Value has to stay at index 0, because presentValue and expectedByteCount address it by
// that position. The row checks compare with the same name written out, so a rename has to reach
// them too.
const std::array<PropertyInfo, 10> kProperties{{
    {"Present Value (85)", AllowedFor::Every, 4},
    {"Object Identifier (75)", AllowedFor::Every, 4},
    {"Units (117)", AllowedFor::NoStatesNoBinary, 4},
    {"Scale (187)", AllowedFor::AccumulatorOnly, 1},
    {"PreScale (185)", AllowedFor::AccumulatorOnly, 5},
    {"Polarity (84)", AllowedFor::BinaryOnly, 1},
    {"Event State (36)", AllowedFor::Every, 4},
    {"Status Flags (111)", AllowedFor::Every, 1},
    {"Object Type (79)", AllowedFor::Every, 2},
    {"Number of States (74)", AllowedFor::MultiStateOnly, 4},
}};

struct DataTypeInfo {
    const char *name;
    int maxBytes;
};

// The byte count is the upper limit for NumByte in a write row, not a required size.
const std::array<DataTypeInfo, 13> kDataTypes{{
    {"Null", 0},
    {"Boolean", 1},
    {"Unsigned Int", 4},
    {"Signed Int", 4},
    {"Real", 4},
    {"Double", 8},
    {"Octet String", 255},
    {"Character String", 255},
    {"Bit String", 255},
    {"Enumerated", 4},
    {"Date", 4},
    {"Time", 4},
    {"Object ID", 4},
}};

// Equals the largest limit in kDataTypes, so a data type name that is not listed there gets the
// widest range.
constexpr int kUnknownDataTypeBytes = 255;

bool sameName(const QString &typed, const char *name)
{
    return typed.trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool inRange(const QString &text, qint64 low, qint64 high)
{
    // Text that is not a number becomes -1, which fails because the lower limits passed in this
    // file are 0 or more. A caller with a negative lower limit would let such text through.
    const qint64 n = decimalNumber(text).value_or(-1);
    return n >= low && n <= high;
}

bool isProprietary(const QString &text, qint64 low, qint64 high) { return inRange(text.trimmed(), low, high); }
// Proprietary types are entered as bare numbers: "128" and "1023" pass, "127" and "Analog Input"
// do not.
bool isProprietaryObjectType(const QString &text) { return isProprietary(text, 128, 1023); }
bool isProprietaryProperty(const QString &text) { return isProprietary(text, 512, 4194303); }

// Ignores case and surrounding blanks. The result points into kObjectTypes, so it needs no
// release, and nullptr means the text is not a listed name.
const ObjectTypeInfo *objectTypeOf(const QString &text)
{
    for (const ObjectTypeInfo &t : kObjectTypes)
        if (sameName(text, t.name))
            return &t;
    return nullptr;
}

const PropertyInfo *propertyOf(const QString &text)
{
    for (const PropertyInfo &p : kProperties)
        if (sameName(text, p.name))
            return &p;
    return nullptr;
}

bool allowedFor(AllowedFor allowed, int type)
{
    switch (allowed) {
    case AllowedFor::Every:
        return true;
    case AllowedFor::NoStatesNoBinary:
        return type != MultiStateInput && type != MultiStateOutput && type != BinaryInput && type != BinaryOutput;
    case AllowedFor::AccumulatorOnly:
        return type == Accumulator;
    case AllowedFor::BinaryOnly:
        return type == BinaryInput || type == BinaryOutput;
    case AllowedFor::MultiStateOnly:
        return type == MultiStateInput || type == MultiStateOutput;
    }
    return false;
}

// A proprietary object type (code 0 here) takes the properties that are
// not bound to named types: those of every type, and Units.
bool propertyAllowed(const QString &objectType, const QString &property)
{
    // A proprietary property is accepted whatever the object type text is; the row checks judge
    // the object type in a separate step before this one.
    if (isProprietaryProperty(property))
        return true;
    const PropertyInfo *p = propertyOf(property);
    if (!p)
        return false;
    const ObjectTypeInfo *t = objectTypeOf(objectType);
    return allowedFor(p->allowed, t ? t->code : 0);
}

bool validIpAddress(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return false;
    for (int i = 1; i <= 4; ++i)
        if (m.captured(i).toInt() > 255)
            return false;
    return true;
}

int dataTypeMaxBytes(const QString &text)
{
    for (const DataTypeInfo &d : kDataTypes)
        if (sameName(text, d.name))
            return d.maxBytes;
    return kUnknownDataTypeBytes;
}

// The address check of both lists; the text index of the failure or 0.
int addressFailure(const QString &address, int bacnetType, int ipText, int stationText)
{
    // Without an address kind the cell is not looked at, so leftover text in it cannot fail the
    // row.
    switch (addressKind(bacnetType)) {
    case AddressKind::IpAddress:
        return validIpAddress(address) ? 0 : ipText;
    case AddressKind::StationNumber:
        return inRange(address, 0, 254) ? 0 : stationText;
    case AddressKind::None:
        break;
    }
    return 0;
}

// The failing text of one read row, empty when it passes.
QString readRowFailure(const GridTable &g, int r, int bacnetType, const LanguageTable &t)
{
    // The checks run in a fixed order and the first failure ends the row, so the order decides
    // which message the user sees when several cells are wrong.
    const auto cell = [&](int c) { return g.text(r, c); };
    // Zero stands for a passed check, so text index 0 cannot be used as an address message.
    if (const int failed = addressFailure(cell(ReadAddressColumn), bacnetType, 916, 917))
        return t.text(failed);
    const ObjectTypeInfo *type = objectTypeOf(cell(ReadObjectTypeColumn));
    if (!type && !isProprietaryObjectType(cell(ReadObjectTypeColumn)))
        return t.text(918);
    if (!inRange(cell(ReadInstanceColumn), 0, 65535))
        return t.text(919);
    if (!propertyAllowed(cell(ReadObjectTypeColumn), cell(ReadPropertyColumn)))
        return t.text(920);
    if (!inRange(cell(ReadByteCountColumn), 0, 255))
        return t.text(921);
    if (!inRange(cell(ReadPollTimeColumn), 0, 100000000))
        return t.text(922);
    if (!inRange(cell(ReadMaxErrorColumn), 0, 65535))
        return t.text(923);
    return {};
}

// Ties the data type to the object type, but only for the present value. Analog Output with
// "Signed Int" yields text 936 followed by "Real", naming the type that would fit.
QString dataTypeFailure(const GridTable &g, int r, const LanguageTable &t)
{
    if (!sameName(g.text(r, WritePropertyColumn), "Present Value (85)"))
        return {};
    const ObjectTypeInfo *type = objectTypeOf(g.text(r, WriteObjectTypeColumn));
    if (!type) // a proprietary type takes any data type
        return {};
    if (type->fittingDataType && sameName(g.text(r, WriteDataTypeColumn), type->fittingDataType))
        return {};
    return type->fittingDataType ? t.text(936) + QLatin1String(type->fittingDataType) : t.text(930);
}

QString writeRowFailure(const GridTable &g, int r, int bacnetType, const LanguageTable &t)
{
    const auto cell = [&](int c) { return g.text(r, c); };
    if (const int failed = addressFailure(cell(WriteAddressColumn), bacnetType, 925, 926))
        return t.text(failed);
    const ObjectTypeInfo *type = objectTypeOf(cell(WriteObjectTypeColumn));
    // A listed type must be writable, so "Analog Input" fails although it is known; a type that is
    // not listed must be a proprietary number.
    if (!(type && type->writable) && !isProprietaryObjectType(cell(WriteObjectTypeColumn)))
        return t.text(927);
    if (!inRange(cell(WriteInstanceColumn), 0, 65535))
        return t.text(928);
    if (!sameName(cell(WritePropertyColumn), "Present Value (85)") && !isProprietaryProperty(cell(WritePropertyColumn)))
        return t.text(929);
    // Runs after the object type check, so a type not found in the table is a proprietary one by
    // now.
    if (QString failed = dataTypeFailure(g, r, t); !failed.isEmpty())
        return failed;
    if (!inRange(cell(WritePriorityColumn), 0, 3))
        return t.text(931);
    // The limit depends on the data type and is appended to the message: "Enumerated" with 5 bytes
    // gives text 932 followed by 4, and "Null" accepts only 0.
    const int maxBytes = dataTypeMaxBytes(cell(WriteDataTypeColumn));
    if (!inRange(cell(WriteByteCountColumn), 0, maxBytes))
        return t.text(932) + QString::number(maxBytes);
    // The poll time matters only for rows written on a timer, so with the box unticked its cell
    // may hold anything.
    if (cell(WriteOnTimerColumn).toUpper() == QStringLiteral("Y") && !inRange(cell(WritePollTimeColumn), 0, 100000000))
        return t.text(933);
    if (!inRange(cell(WriteMaxErrorColumn), 0, 65535))
        return t.text(934);
    return {};
}

GridTable makeGrid(int columns) { return GridTable(kRows + 1, columns); }

} // namespace

AddressKind addressKind(int bacnetType)
{
    return bacnetType == 0 ? AddressKind::IpAddress : bacnetType == 1 ? AddressKind::StationNumber : AddressKind::None;
}

// The result goes to usedRowCount, so it settles how many rows are checked and saved. With no
// address kind the address cells may be blank, and counting by them would lose rows.
int readKeyColumn(int bacnetType)
{
    return addressKind(bacnetType) == AddressKind::None ? ReadObjectTypeColumn : ReadAddressColumn;
}

int writeKeyColumn(int bacnetType)
{
    return addressKind(bacnetType) == AddressKind::None ? WriteObjectTypeColumn : WriteAddressColumn;
}

std::optional<int> readBacnetType(const QString &commParametersPath)
{
    const std::optional<QDomDocument> doc = readCommParametersDocument(commParametersPath);
    if (!doc)
        return std::nullopt;
    const std::optional<QString> text = rootChildText(*doc, QStringLiteral("BACnet_Master_Type"));
    if (!text)
        return std::nullopt;
    const qint64 n = decimalNumber(*text).value_or(-1);
    // Negative, oversized and non-numeric values all fall back to 0, which addressKind treats as
    // IP addressing. 3000000000 exceeds INT_MAX and also gives 0 instead of a wrapped number.
    return n < 0 || n > INT_MAX ? 0 : static_cast<int>(n);
}

QStringList readObjectTypes()
{
    QStringList names;
    for (const ObjectTypeInfo &t : kObjectTypes)
        names << QLatin1String(t.name);
    return names;
}

QStringList writeObjectTypes()
{
    QStringList names;
    for (const ObjectTypeInfo &t : kObjectTypes)
        if (t.writable)
            names << QLatin1String(t.name);
    return names;
}

QStringList readProperties()
{
    QStringList names;
    for (const PropertyInfo &p : kProperties)
        names << QLatin1String(p.name);
    return names;
}

QString presentValue() { return QLatin1String(kProperties[0].name); }

QStringList dataTypes()
{
    QStringList names;
    for (const DataTypeInfo &d : kDataTypes)
        names << QLatin1String(d.name);
    return names;
}

// Unlisted properties have no count, but a proprietary object type still gets one for the
// properties open to it: type "200" with "Units (117)" gives 4.
std::optional<int> expectedByteCount(const QString &objectType, const QString &property)
{
    const ObjectTypeInfo *type = objectTypeOf(objectType);
    const PropertyInfo *p = propertyOf(property);
    if (!p || !propertyAllowed(objectType, property))
        return std::nullopt;
    // Comparing pointers is enough, because propertyOf returns an element of kProperties itself.
    if (p != &kProperties[0])
        return p->bytes;
    if (!type)
        return std::nullopt; // the present value of a proprietary type
    // The present value takes its size from the object type: 1 byte for binary types, 8 for Large
    // Analog Value and 4 for the other listed types.
    if (type->code == BinaryInput || type->code == BinaryOutput)
        return 1;
    return type->code == LargeAnalogValue ? 8 : 4;
}

int headingText(bool writeList, int column, int bacnetType)
{
    const int first = writeList ? 899 : 887; // the address column's first wording
    if (column == 0)
        return first - 1;
    if (column == 1)
        return addressKind(bacnetType) == AddressKind::StationNumber ? first + 1 : first;
    return first + column;
}

QString attributeOf(bool writeList, int column)
{
    const QStringList &attributes = writeList ? writeAttributes() : readAttributes();
    return column >= 1 && column <= attributes.size() ? attributes[column - 1] : QString();
}

GridTable makeReadGrid() { return makeGrid(ReadColumnCount); }

GridTable makeWriteGrid()
{
    GridTable grid = makeGrid(WriteColumnCount);
    grid.setCheckColumn(WriteOnChangeColumn);
    grid.setCheckColumn(WriteOnTimerColumn);
    return grid;
}

FileResult read(const QString &path, GridTable &readGrid, GridTable &writeGrid)
{
    readGrid.clearData();
    writeGrid.clearData();
    if (!QFileInfo::exists(path))
        return {};
    QDomDocument doc;
    if (FileResult loaded = loadXmlFile(path, doc); !loaded)
        return loaded;
    const QDomElement root = doc.documentElement();
    if (FileResult r = readGridRows(path, root.firstChildElement(kReadList), readGrid, readAttributes()); !r)
        return r;
    const QHash<QString, QString> unchecked{{QStringLiteral("OnChange"), QStringLiteral("N")},
                                            {QStringLiteral("OnTimer"), QStringLiteral("N")}};
    return readGridRows(path, root.firstChildElement(kWriteList), writeGrid, writeAttributes(), unchecked);
}

QByteArray serialize(const GridTable &readGrid, const GridTable &writeGrid, int bacnetType, const Variant &variant)
{
    QByteArray bytes;
    QXmlStreamWriter w(&bytes);
    w.setAutoFormatting(false);
    w.writeStartElement(kRoot);
    writeGridRows(w, kReadList, readGrid, usedRowCount(readGrid, readKeyColumn(bacnetType)), readAttributes());
    writeGridRows(w, kWriteList, writeGrid, usedRowCount(writeGrid, writeKeyColumn(bacnetType)), writeAttributes());
    w.writeEndElement();
    w.writeComment(QStringLiteral("SW_VERSION = ") + variant.version());
    return bytes;
}

FileResult write(const QString &path, const GridTable &readGrid, const GridTable &writeGrid, int bacnetType,
                 const Variant &variant)
{
    // Saves the cells as they are, without running checkFailure; a caller that wants only valid
    // rows on disk must check first.
    return saveFileAtomically(path, serialize(readGrid, writeGrid, bacnetType, variant));
}

QString checkFailure(const GridTable &readGrid, const GridTable &writeGrid, int bacnetType, const LanguageTable &texts)
{
    // An empty text means the row passed, so each failure text must be non-empty. The message is
    // the list's lead text, the row number and the cell's text, for example text 915, "3", text
    // 919.
    for (int r = 1; r <= usedRowCount(readGrid, readKeyColumn(bacnetType)); ++r)
        if (const QString failed = readRowFailure(readGrid, r, bacnetType, texts); !failed.isEmpty())
            return texts.text(915) + QString::number(r) + failed;
    for (int r = 1; r <= usedRowCount(writeGrid, writeKeyColumn(bacnetType)); ++r)
        if (const QString failed = writeRowFailure(writeGrid, r, bacnetType, texts); !failed.isEmpty())
            return texts.text(924) + QString::number(r) + failed;
    return {};
}

QStringList checkFailures(const ProjectFiles &files, const LanguageTable &texts)
{
    QStringList failures;
    // A project without a saved map has nothing to judge, so a missing BACnet type is not reported
    // either.
    if (!QFileInfo::exists(files.bacnetClientMap))
        return failures;
    const std::optional<int> type = readBacnetType(files.commParameters);
    // Checking goes on after this message with type 0, so addresses are then judged as IP
    // addresses. The list can thus hold two entries: this one and a load or row failure.
    if (!type)
        failures << texts.text(935);
    GridTable readGrid = makeReadGrid();
    GridTable writeGrid = makeWriteGrid();
    if (const FileResult loaded = read(files.bacnetClientMap, readGrid, writeGrid); !loaded)
        return failures << loaded.message;
    if (const QString failed = checkFailure(readGrid, writeGrid, type.value_or(0), texts); !failed.isEmpty())
        failures << failed;
    return failures;
}

} // namespace gw::bacnet_client
