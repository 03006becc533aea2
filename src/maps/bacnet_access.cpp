#include "maps/bacnet_access.h"

#include <QDomDocument>
#include <array>

#include "app/grid_ops.h"
#include "app/language_table.h"
#include "comm/comm_parameters.h"
#include "maps/bacnet_units.h"
#include "profibus/network.h"
#include "app/value_text.h"

namespace gw::bacnet_access {

namespace {

struct ReadType {
    const char *name;
    int minLength; // 0: no length bound
    int maxLength;
    int message; // language text of the length message, -1: built here
};

// dataTypes() returns the names in this order, which makes it the order of the choice list.
const ReadType kReadTypes[] = {
    {"Analog Input", 1, 4, 937},
    {"Analog Value", 1, 4, -1},
    {"Binary Input", 0, 0, -1},
    {"Binary Value", 0, 0, -1},
    {"Positive Integer Value", 1, 4, 938},
    {"Large Analog Value", 1, 8, 939},
    {"Integer Value", 0, 0, -1},
    {"Multi State Input", 1, 4, -1},
    {"Multi State Value", 1, 4, -1},
    {"Life Safety Point", 1, 2, -1},
    {"Life Safety Zone", 1, 2, -1},
    {"Access Door", 1, 1, -1},
    {"Accumulator", 1, 4, -1},
};

// The length is kept as text because writeLengthFor() hands it out as the content of a cell.
struct WriteType {
    const char *name;
    const char *length;
};

const WriteType kWriteTypes[] = {
    {"Analog Out", "4"},    {"Analog Value", "4"},           {"Binary Out", "1"},
    {"Binary Value", "1"},  {"Positive Integer Value", "4"}, {"Large Analog Value", "8"},
    {"Integer Value", "4"}, {"Multi State Output", "4"},     {"Multi State Value", "4"},
    {"Access Door", "1"},
};

const char *const kObjectTypes[kObjectTypeCount] = {
    "ANALOG INPUT",       "ANALOG OUT",        "BINARY INPUT",           "BINARY OUT",
    "LARGE ANALOG VALUE", "DATETIME VALUE",    "POSITIVE INTEGER VALUE", "CHARACTERSTRING VALUE",
    "INTEGER VALUE",      "MULTI STATE INPUT", "MULTI STATE OUTPUT",     "MULTI STATE VALUE",
    "ANALOG VALUE",       "BINARY VALUE",      "LIFE SAFETY POINT",      "LIFE SAFETY ZONE",
    "ACCESS DOOR",        "ACCUMULATOR",
};

// The language table has no text for these length messages; they keep the
// wording of texts 937..939.
QString lengthMessage(const ReadType &type, const LanguageTable &texts)
{
    if (type.message >= 0)
        return texts.text(type.message);
    // Equal bounds get the shorter wording: "Access Door" with 1 and 1 reads "must be 1", while
    // "Analog Value" reads "must be between 1 and 4".
    if (type.minLength == type.maxLength)
        return QStringLiteral("!! [BACnet in Read] Length with variable \"%1\" must be %2")
            .arg(QLatin1String(type.name))
            .arg(type.minLength);
    return QStringLiteral("!! [BACnet in Read] Length with variable \"%1\" must be between %2 and %3")
        .arg(QLatin1String(type.name))
        .arg(type.minLength)
        .arg(type.maxLength);
}

const ReadType *readType(QStringView name)
{
    for (const ReadType &t : kReadTypes)
        if (name == QLatin1String(t.name))
            return &t;
    return nullptr;
}

// The message texts of one side.
struct SideTexts {
    // The four numbers are language texts. bitType names the one type of the side that is placed
    // by a start bit instead of a length.
    int unit, position, bit, tooMany;
    const char *bitType;
};
constexpr SideTexts kReadTexts{433, 434, 435, 436, "Binary Input"};
constexpr SideTexts kWriteTexts{437, 438, 439, 440, "Binary Out"};

qint64 decimalOr(QStringView cell, qint64 fallback) { return decimalNumber(cell).value_or(fallback); }

QString byteCount(qint64 n, const char *kind)
{
    return QStringLiteral("%1 %2 byte%3").arg(n).arg(QLatin1String(kind)).arg(n == 1 ? "" : "s");
}

QString sideBytes(Side side, qint64 n) { return byteCount(n, side == Side::Read ? "input" : "output"); }

// Every object needs a unit, even one without any: an empty cell is
// answered with the code that stands for none and where to pick one.
QString unitHint(QStringView cell)
{
    if (!cell.trimmed().isEmpty())
        return {};
    return QStringLiteral(" (95 stands for no units; double-click the cell to pick a unit)");
}

QString tooManyNumbers(qint64 position, qint64 length, Side side, qint64 nBytes)
{
    return QStringLiteral(": position %1 and length %2 end at byte %3, the slave has %4")
        .arg(position)
        .arg(length)
        .arg(position + length - 1)
        .arg(sideBytes(side, nBytes));
}

// The first failure of one row, without the "Error row N" lead.
std::optional<QString> rowFailure(const RuleText &r, Side side, int nBytes, const LanguageTable &texts)
{
    const SideTexts &t = side == Side::Read ? kReadTexts : kWriteTexts;
    const qint64 unit = decimalOr(r.engineeringUnit, -1);
    if (unit < 0 || unit > 65535)
        return texts.text(t.unit) + unitHint(r.engineeringUnit);
    const qint64 p = decimalOr(r.position, -1);
    if (p < 0 || p > nBytes - 1)
        return texts.text(t.position) + QString::number(nBytes - 1);
    qint64 last = p;
    if (r.objectType == QLatin1String(t.bitType)) {
        // The message promises 0..7, and the gateway stores the bit as a
        // number: a typed "9" is as wrong as an empty cell.
        const qint64 bit = decimalOr(r.startBit, -1);
        if (bit < 0 || bit > 7)
            return texts.text(t.bit);
    } else {
        const qint64 length = decimalOr(r.length, 0);
        if (side == Side::Read) {
            if (const ReadType *type = readType(r.objectType);
                type && type->minLength > 0 && (length < type->minLength || length > type->maxLength))
                return lengthMessage(*type, texts);
        }
        last = p + length - 1;
    }
    if (last >= nBytes)
        return texts.text(t.tooMany) + tooManyNumbers(p, last - p + 1, side, nBytes);
    return std::nullopt;
}

ObjectBits objectBits(const RuleText &r, Side side)
{
    const SideTexts &t = side == Side::Read ? kReadTexts : kWriteTexts;
    const qint64 p = decimalOr(r.position, 0);
    if (r.objectType == QLatin1String(t.bitType))
        return {p, p, 1 << decimalOr(r.startBit, 0)};
    return {p, p + std::max<qint64>(decimalOr(r.length, 1), 1) - 1, 0xFF};
}

} // namespace

ListCheck::ListCheck(Side side, int nBytes, const LanguageTable &texts, qsizetype keptWarnings)
    : m_side(side), m_nBytes(nBytes), m_texts(texts), m_keptWarnings(keptWarnings)
{}

void ListCheck::add(int row, const RuleText &rule)
{
    if (rule.objectType.trimmed().isEmpty())
        return;
    if (const std::optional<QString> failure = rowFailure(rule, m_side, m_nBytes, m_texts)) {
        m_failures << m_texts.text(432) + QString::number(row) + *failure;
        return;
    }
    if (const std::optional<std::pair<int, qint64>> shared = sharedData(row, objectBits(rule, m_side));
        shared && m_warnings.size() < m_keptWarnings)
        m_warnings << QStringLiteral("Warning: %1 rows %2 and %3 use the same data (byte %4)")
                          .arg(m_texts.text(m_side == Side::Read ? 412 : 413))
                          .arg(shared->first)
                          .arg(row)
                          .arg(shared->second);
}

std::optional<std::pair<int, qint64>> ListCheck::sharedData(int row, const ObjectBits &used)
{
    // The first row that uses each bit of each byte.
    if (m_users.empty())
        m_users.resize(static_cast<std::size_t>(std::max(m_nBytes, 0)), std::array<int, 8>{});
    std::optional<std::pair<int, qint64>> shared;
    for (qint64 byte = used.first; byte <= used.last; ++byte)
        for (int bit = 0; bit < 8; ++bit) {
            if (!(used.bits & (1 << bit)))
                continue;
            int &user = m_users[static_cast<std::size_t>(byte)][static_cast<std::size_t>(bit)];
            if (user == 0)
                user = row;
            else if (!shared)
                shared = std::pair{user, byte};
        }
    if (shared)
        ++m_overlaps;
    return shared;
}

RuleText textOf(const BacnetObjectRule &r)
{
    return {r.objectType, r.engineeringUnit, r.position, r.startBit, r.length};
}

QStringList overlapWarnings(const QList<NumberedRule> &rules, Side side, int nBytes, const LanguageTable &texts)
{
    ListCheck check(side, nBytes, texts);
    for (const NumberedRule &n : rules)
        check.add(n.row, textOf(n.rule));
    return check.overlapWarnings();
}

QString slaveHeading(const Slave &slave)
{
    return QStringLiteral("Slave %1 – %2: %3, %4")
        .arg(slave.address)
        .arg(slave.modelName, sideBytes(Side::Read, slave.inputLength), sideBytes(Side::Write, slave.outputLength));
}

QStringList dataTypes(Side side)
{
    QStringList names;
    if (side == Side::Read) {
        for (const ReadType &t : kReadTypes)
            names << QLatin1String(t.name);
    } else {
        for (const WriteType &t : kWriteTypes)
            names << QLatin1String(t.name);
    }
    return names;
}

QString writeLengthFor(const QString &dataType)
{
    for (const WriteType &t : kWriteTypes)
        if (dataType.compare(QLatin1String(t.name), Qt::CaseInsensitive) == 0)
            return QLatin1String(t.length);
    return {};
}

namespace {

// Whether ASCII `text` is the upper-case ASCII `name` but for the case of
// its letters.
bool sameAsciiName(QStringView text, const char *name)
{
    qsizetype i = 0;
    for (; name[i] != '\0'; ++i) {
        if (i == text.size())
            return false;
        char16_t c = text[i].unicode();
        if (c >= u'a' && c <= u'z')
            c = char16_t(c - (u'a' - u'A'));
        if (c != char16_t(static_cast<unsigned char>(name[i])))
            return false;
    }
    return i == text.size();
}

} // namespace

int objectTypeIndex(QStringView dataType)
{
    // Every row of a map names its type: a name of ASCII letters is compared
    // in place, without making its upper-case copy.
    const bool ascii = std::all_of(dataType.begin(), dataType.end(), [](QChar c) { return c.unicode() < 0x80; });
    const QString upper = ascii ? QString() : dataType.toString().toUpper();
    for (int i = 0; i < kObjectTypeCount; ++i)
        if (ascii ? sameAsciiName(dataType, kObjectTypes[i]) : upper == QLatin1StringView(kObjectTypes[i]))
            return i;
    return -1;
}

int objectCapacity(bool longDescriptions)
{
    return longDescriptions ? kObjectCapacityLongDescriptions : kObjectCapacity;
}

bool longDescriptions(const QString &commParametersPath)
{
    const std::optional<QDomDocument> doc = readCommParametersDocument(commParametersPath);
    // Testing doc first keeps a document that could not be read from being dereferenced; the
    // result is then false.
    return doc && rootChildText(*doc, QStringLiteral("BACnet_Desc_Chars_Limit")) == QStringLiteral("1");
}

int objectCount(const QList<BacnetObjectRule> &rules)
{
    return static_cast<int>(std::count_if(rules.begin(), rules.end(),
                                          [](const BacnetObjectRule &r) { return objectTypeIndex(r.objectType) >= 0; }));
}

int objectCount(const Slave &device)
{
    return objectCount(device.bacnetReadRules) + objectCount(device.bacnetWriteRules);
}

// The capacity belongs to the whole gateway, so the objects are summed over the slaves.
int objectCount(const std::vector<Slave> &devices)
{
    int n = 0;
    for (const Slave &d : devices)
        n += objectCount(d);
    return n;
}

std::optional<QString> capacityFailure(int objects, int capacity)
{
    if (objects <= capacity)
        return std::nullopt;
    return QStringLiteral("!! Too many BACnet objects: %1 are mapped, the gateway holds at most %2%3")
        .arg(objects)
        .arg(capacity)
        .arg(capacity == kObjectCapacityLongDescriptions ? QStringLiteral(" with descriptions of up to 32 characters")
                                                         : QString());
}

QStringList checkFailures(const QList<NumberedRule> &read, const QList<NumberedRule> &write, int inputBytes,
                          int outputBytes, const LanguageTable &texts)
{
    QStringList failures;
    for (const auto &[rules, side, nBytes] :
         {std::tuple{&read, Side::Read, inputBytes}, {&write, Side::Write, outputBytes}}) {
        ListCheck check(side, nBytes, texts);
        for (const NumberedRule &n : *rules)
            check.add(n.row, textOf(n.rule));
        failures << check.failures();
    }
    return failures;
}

int headingText(Side side, int column)
{
    constexpr int kReadHeadings[ColumnCount] = {414, 415, 416, 941, 417, 418, 419, 1082, 420};
    constexpr int kWriteHeadings[ColumnCount] = {421, 422, 423, 942, 424, 425, 426, 1083, 427};
    if (column < 0 || column >= ColumnCount)
        return 0;
    return side == Side::Read ? kReadHeadings[column] : kWriteHeadings[column];
}

QString attributeOf(int column)
{
    const char *const kAttributes[] = {"Data_Type", "Eng_Unit", "ID_PROFIBUS", "Position",
                                       "Bit",       "Length",   "Swap",        "Mnemonic"};
    return column >= ObjectTypeColumn && column < ColumnCount ? QLatin1String(kAttributes[column - 1]) : QString();
}

void setRule(GridTable &grid, int row, const BacnetObjectRule &r)
{
    grid.setText(row, ObjectTypeColumn, r.objectType);
    grid.setText(row, EngineeringUnitColumn, r.engineeringUnit);
    grid.setText(row, PositionColumn, r.position);
    grid.setText(row, StartBitColumn, r.startBit);
    grid.setText(row, LengthColumn, r.length);
    grid.setText(row, SwapColumn, r.swapBytes);
    grid.setText(row, MnemonicColumn, r.mnemonic);
}

BacnetObjectRule ruleAt(const GridTable &grid, int row)
{
    BacnetObjectRule r;
    r.objectType = grid.text(row, ObjectTypeColumn);
    r.engineeringUnit = grid.text(row, EngineeringUnitColumn);
    r.position = grid.text(row, PositionColumn);
    r.startBit = grid.text(row, StartBitColumn);
    r.length = grid.text(row, LengthColumn);
    // An untouched check box is unchecked, which is "N".
    r.swapBytes = grid.text(row, SwapColumn).isEmpty() ? QStringLiteral("N") : grid.text(row, SwapColumn);
    r.mnemonic = grid.text(row, MnemonicColumn);
    return r;
}

QList<NumberedRule> usedRows(const GridTable &grid)
{
    QList<NumberedRule> rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        if (!grid.text(r, ObjectTypeColumn).trimmed().isEmpty())
            rows << NumberedRule{r, ruleAt(grid, r)};
    return rows;
}

QList<BacnetObjectRule> rulesOf(const GridTable &grid)
{
    QList<BacnetObjectRule> rules;
    for (const NumberedRule &n : usedRows(grid))
        rules << n.rule;
    return rules;
}

} // namespace gw::bacnet_access
