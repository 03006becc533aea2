#include "compiler/bacnet_image.h"

#include <QFile>
#include <algorithm>

#include "app/value_text.h"
#include "app/xml_tree.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "compiler/comm_parameters_reader.h"

namespace gw {

namespace {

constexpr qsizetype kTableArea = 120;
constexpr qsizetype kRecordsOffset = 256;

XmlElement requiredSection(const XmlTree &tree, const QString &name)
{
    const XmlElement e = tree.documentElement().firstChildElement(name);
    if (e.isNull())
        throw CompileError(QStringLiteral("BACnet_SetAccess.xml: the element %1 is missing").arg(name));
    return e;
}

QString rowPlace(const QString &section, int ordinal)
{
    return QStringLiteral("BACnet_SetAccess.xml, %1 row %2").arg(section).arg(ordinal);
}

// An integer attribute of a map row that the record stores in a field of
// range low..high; anything else stops the compilation rather than reach
// the device changed.
qint64 integerAttribute(const XmlElement &row, const QString &section, int ordinal, const QString &name, qint64 low,
                        qint64 high)
{
    const QStringView text = row.attribute(name);
    const std::optional<qint64> n = decimalNumber(text);
    if (!n)
        throw CompileError(QStringLiteral("%1: the attribute %2 holds %3, which is not a number")
                               .arg(rowPlace(section, ordinal), name, quotedValue(text)));
    if (*n < low || *n > high)
        throw CompileError(QStringLiteral("%1: the attribute %2 holds %3, which is outside %4..%5")
                               .arg(rowPlace(section, ordinal), name, quotedValue(text))
                               .arg(low)
                               .arg(high));
    return *n;
}

// The same for an attribute that may be left empty (the bit of an object
// that is not a binary one) or that older files lack: 0 then.
qint64 optionalAttribute(const XmlElement &row, const QString &section, int ordinal, const QString &name, qint64 low,
                         qint64 high)
{
    return row.attribute(name).trimmed().isEmpty() ? 0 : integerAttribute(row, section, ordinal, name, low, high);
}

// The rows of one map section with the type number of each (-1 for a type
// the gateway does not know).
struct MapRow {
    XmlElement element;
    int type = -1;
};

QList<MapRow> mapRows(const XmlElement &section)
{
    QList<MapRow> rows;
    for (XmlElement row = section.firstChildElement(u"row"); !row.isNull(); row = row.nextSiblingElement(u"row")) {
        const QString type = row.attribute(u"Data_Type").toString().toUpper();
        const auto &names = bacnetTypeNames();
        const auto found = std::find_if(names.begin(), names.end(),
                                        [&](const char *n) { return type == QLatin1String(n); });
        rows << MapRow{row, found == names.end() ? -1 : int(found - names.begin())};
    }
    return rows;
}

// A dotted address as four decimal fields of 0..255 read like every other
// decimal field; anything else is address 0.
std::uint32_t addressNumber(QStringView text)
{
    const QList<QStringView> parts = text.split(u'.');
    if (parts.size() != 4)
        return 0;
    std::uint32_t address = 0;
    for (QStringView part : parts) {
        const std::optional<qint64> n = decimalNumber(part);
        if (!n || *n < 0 || *n > 255)
            return 0;
        address = (address << 8) | static_cast<std::uint32_t>(*n);
    }
    return address;
}

} // namespace

const std::array<const char *, kBacnetTypeCount> &bacnetTypeNames()
{
    static const std::array<const char *, kBacnetTypeCount> names = {
        "ANALOG INPUT",       "ANALOG OUT",        "BINARY INPUT",           "BINARY OUT",
        "LARGE ANALOG VALUE", "DATETIME VALUE",    "POSITIVE INTEGER VALUE", "CHARACTERSTRING VALUE",
        "INTEGER VALUE",      "MULTI STATE INPUT", "MULTI STATE OUTPUT",     "MULTI STATE VALUE",
        "ANALOG VALUE",       "BINARY VALUE",      "LIFE SAFETY POINT",      "LIFE SAFETY ZONE",
        "ACCESS DOOR",        "ACCUMULATOR",
    };
    return names;
}

BacnetImage::BacnetImage(bool longDescriptions)
    : m_longDescriptions(longDescriptions),
      m_capacity(longDescriptions ? 1023 : 2047),
      m_records(m_capacity * kBacnetRecordSize),
      m_text(kBacnetTextAreaSize),
      m_table(kTableArea)
{}

std::uint32_t BacnetImage::textAreaAddress() const
{
    return kBank2LoadAddress + kRecordsOffset + static_cast<std::uint32_t>(m_capacity * kBacnetRecordSize);
}

void BacnetImage::addObject(const XmlElement &row, int type, bool write, int ordinal, int sectionRow)
{
    if (m_objects >= m_capacity)
        throw CompileError(QStringLiteral("BACnet_SetAccess.xml maps more objects than the gateway holds (%1 with "
                                          "descriptions of %2 characters)")
                               .arg(m_capacity)
                               .arg(descriptionLimit()));
    const QString section = write ? QStringLiteral("BACnet_in_Write") : QStringLiteral("BACnet_in_Read");
    const qsizetype r = qsizetype(m_objects) * kBacnetRecordSize;
    const auto field = [&](const QString &name, qint64 high) {
        return static_cast<std::uint32_t>(integerAttribute(row, section, sectionRow, name, 0, high));
    };
    const auto optionalField = [&](const QString &name, qint64 high) {
        return static_cast<std::uint32_t>(optionalAttribute(row, section, sectionRow, name, 0, high));
    };
    m_records.u32(r, field(QStringLiteral("Position"), 0xFFFFFFFFLL));
    m_records.u16(r + 4, field(QStringLiteral("Eng_Unit"), 0xFFFF));
    m_records.u8(r + 6, optionalField(QStringLiteral("Length"), 0xFF));
    m_records.u8(r + 7, (write ? 1u : 0u) | (row.attribute(u"Swap") == u"Y" ? 2u : 0u));
    m_records.u16(r + 12, static_cast<std::uint32_t>(ordinal));
    m_records.u8(r + 14, optionalField(QStringLiteral("Bit"), 0xFF));
    m_records.u8(r + 15, field(QStringLiteral("ID_PROFIBUS"), 0xFF));
    warnOfMissingSlave(row, section, sectionRow);

    const QString mnemonic = row.attribute(u"Mnemonic").left(descriptionLimit()).toString();
    if (mnemonic.isEmpty()) {
        m_records.u32(r + 8, textAreaAddress());
    } else {
        m_records.u32(r + 8, textAreaAddress() + static_cast<std::uint32_t>(m_textPosition));
        m_text.text(m_textPosition, mnemonic, mnemonic.size() + 1);
        m_textPosition += mnemonic.size() + 1;
    }
    ++m_counts[static_cast<size_t>(type)];
    ++m_objects;
}

void BacnetImage::warnOfMissingSlave(const XmlElement &row, const QString &section, int sectionRow)
{
    const std::optional<qint32> id = decimalInt(row.attribute(u"ID_PROFIBUS"));
    if (m_slaveAddresses && id && !m_slaveAddresses->contains(*id))
        m_warnings << QStringLiteral("%1: the PROFIBUS ID %2 is not a slave of the network; the object is compiled "
                                     "but gets no data")
                          .arg(rowPlace(section, sectionRow))
                          .arg(*id);
}

void BacnetImage::compileObjects(const QString &setAccessPath, const QList<int> *slaveAddresses, XmlFileCache *cache)
{
    m_slaveAddresses = slaveAddresses;
    if (!QFile::exists(setAccessPath))
        return;
    XmlTree own;
    const XmlTree &doc = loadOrRaise(setAccessPath, cache, own);
    const QList<MapRow> readRows = mapRows(requiredSection(doc, QStringLiteral("BACnet_in_Read")));
    const QList<MapRow> writeRows = mapRows(requiredSection(doc, QStringLiteral("BACnet_in_Write")));
    for (int t = 0; t < kBacnetTypeCount; ++t) {
        for (int i = 0; i < readRows.size(); ++i)
            if (readRows[i].type == t)
                addObject(readRows[i].element, t, false, i + 1, i + 1);
        for (int i = 0; i < writeRows.size(); ++i)
            if (writeRows[i].type == t)
                addObject(writeRows[i].element, t, true, i + 1 + static_cast<int>(readRows.size()), i + 1);
    }
}

void BacnetImage::compileBdt(const QString &bdtPath, XmlFileCache *cache)
{
    if (!QFile::exists(bdtPath))
        return;
    XmlTree own;
    const XmlTree &doc = loadOrRaise(bdtPath, cache, own);
    int i = 0;
    for (XmlElement row = doc.documentElement().firstChildElement(); !row.isNull(); row = row.nextSiblingElement(), ++i) {
        if (i >= kBdtEntries)
            throw CompileError(QStringLiteral("BACnet_BDT.xml holds more than %1 rows").arg(kBdtEntries));
        const qsizetype e = i * kBdtEntrySize;
        m_table.u8(e, row.attribute(u"Enable").toString().toUpper() == u"Y" ? 1 : 0);
        m_table.u16(e + 2, static_cast<std::uint32_t>(decimalInt(row.attribute(u"Port")).value_or(0)));
        m_table.u32(e + 4, addressNumber(row.attribute(u"IP_Address")));
        m_table.u32(e + 8, addressNumber(row.attribute(u"SubNet_Mask")));
    }
}

QByteArray BacnetImage::serialise() const
{
    ByteImage image(kBacnetImageSize);
    image.put(0, m_table.bytes());
    image.put(kRecordsOffset, m_records.bytes());
    image.put(kRecordsOffset + m_records.size(), m_text.bytes());
    return image.bytes();
}

void storeBacnetCounts(ByteImage &block, const std::array<std::uint32_t, kBacnetTypeCount> &counts)
{
    for (int t = 0; t < 9; ++t)
        block.u32(v7::kCountsTypes0To8 + 4 * t, counts[static_cast<size_t>(t)]);
    for (int t = 9; t < kBacnetTypeCount; ++t)
        block.u32(v7::kCountsTypes9To17 + 4 * (t - 9), counts[static_cast<size_t>(t)]);
}

} // namespace gw
