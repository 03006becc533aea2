/*
 * Compiles the BACnet object map and the broadcast table into one binary image of fixed size. The
 * map is streamed and sorted into read and write rows per object type; then each kept row becomes
 * a 16-byte record whose address field points into a text area holding the descriptions. The
 * broadcast table is filled by a separate call. The areas stay apart until serialisation lays them
 * at their offsets, so both compile calls come before it.
 */
#include "compiler/bacnet_image.h"

#include <QFile>
#include <QXmlStreamReader>
#include <algorithm>
#include <array>
#include <vector>

#include "app/value_text.h"
#include "app/xml_tree.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "compiler/comm_parameters_reader.h"
#include "maps/bacnet_access.h"

namespace gw {

namespace {

// Ten entries of 12 bytes. Records start at 256, so bytes 120 to 255 of the image are not written
// by this code.
constexpr qsizetype kTableArea = 120;
constexpr qsizetype kRecordsOffset = 256;

QString rowPlace(const QString &section, int ordinal)
{
    return QStringLiteral("BACnet_SetAccess.xml, %1 row %2").arg(section).arg(ordinal);
}

// An integer attribute of a map row that the record stores in a field of
// range low..high; anything else stops the compilation rather than reach
// the device changed.
qint64 integerAttribute(QStringView text, const QString &section, int ordinal, const QString &name, qint64 low,
                        qint64 high)
{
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
qint64 optionalAttribute(QStringView text, const QString &section, int ordinal, const QString &name, qint64 low,
                         qint64 high)
{
    // Blank text counts as empty; anything else gets the full check, so a wrong value is refused
    // and not turned into 0.
    return text.trimmed().isEmpty() ? 0 : integerAttribute(text, section, ordinal, name, low, high);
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

// m_capacity is declared before m_records, whose size depends on it. The text area holds the worst
// case of both settings: 1 + 2047 * 17 = 34800 and 1 + 1023 * 33 = 33760 of 34816 positions.
BacnetImage::BacnetImage(bool longDescriptions)
    : m_longDescriptions(longDescriptions),
      m_capacity(longDescriptions ? 1023 : 2047),
      m_records(m_capacity * kBacnetRecordSize),
      m_text(kBacnetTextAreaSize),
      m_table(kTableArea)
{}

// Must follow the layout of serialise(). The full capacity counts, not the objects stored: 0x4F700
// + 0x100 + 2047 * 16 = 0x577F0, or 0x537F0 for 1023 records.
std::uint32_t BacnetImage::textAreaAddress() const
{
    return kBank2LoadAddress + kRecordsOffset + static_cast<std::uint32_t>(m_capacity * kBacnetRecordSize);
}

// One row of the map with the attributes the record is made of, as written,
// held one after the other in one string.
struct BacnetImage::MapRow {
    // The order is that of the array in MapRows::row(), which fills the fields by index; change
    // both together.
    enum Field { Position, Unit, Length, Bit, Id, Mnemonic, FieldCount };
    QString chars;
    std::array<qsizetype, FieldCount + 1> starts{}; // of each field in `chars`, then its end
    bool swap = false;
    int sectionRow = 0; // the row's place in its own section

    QStringView field(Field f) const
    {
        // A field reaches from its start to the next one: "12", "95" and "" give the starts 0, 2,
        // 4, 4, so the third is empty. The view points into `chars` and is valid while the row is
        // unchanged.
        return QStringView(chars).sliced(starts[size_t(f)], starts[size_t(f) + 1] - starts[size_t(f)]);
    }
};

// The rows the compiler may store, taken as the file is streamed: a map of
// full lists holds half a million rows, of which the gateway stores at most
// its capacity. The objects are stored by type, read rows before write
// rows, so of each type and section only the first `capacity` rows can be
// among them; the others are only counted.
class BacnetImage::MapRows {
public:
    explicit MapRows(int capacity) : m_capacity(capacity) {}

    void element(const QXmlStreamReader &reader, int depth)
    {
        if (depth == 2) {
            m_section = bacnet_set_access::sectionOf(reader.qualifiedName());
            if (m_section >= 0)
                m_found[size_t(m_section)] = true;
        } else if (depth == 3 && m_section >= 0 && reader.qualifiedName() == u"row") {
            row(reader.attributes());
        }
    }

    // Raises CompileError for a section the file lacks.
    void requireSections() const
    {
        // To be called after the whole file is streamed. A section that is present without rows
        // passes.
        for (size_t s = 0; s < m_found.size(); ++s)
            if (!m_found[s])
                throw CompileError(QStringLiteral("BACnet_SetAccess.xml: the element %1 is missing")
                                       .arg(bacnet_set_access::kSectionNames[s]));
    }

    const std::vector<MapRow> &kept(int section, int type) const { return m_kept[size_t(section)][size_t(type)]; }
    qsizetype count(int section, int type) const { return m_counts[size_t(section)][size_t(type)]; }
    int sectionRows(int section) const { return m_rows[size_t(section)]; }

private:
    void row(const QXmlStreamAttributes &attributes)
    {
        const size_t s = size_t(m_section);
        // Counted before the type is known, so rows of an unknown type use up a number too and
        // messages name the real place in the section.
        const int sectionRow = ++m_rows[s];
        const bacnet_set_access::RowAttributes a = bacnet_set_access::rowAttributes(attributes);
        const int type = bacnet_access::objectTypeIndex(a.objectType);
        if (type < 0)
            return;
        std::vector<MapRow> &kept = m_kept[s][size_t(type)];
        // The old count is compared: with a capacity of 2047 the row that finds 2046 is kept, and
        // the one that finds 2047 is counted and dropped.
        if (m_counts[s][size_t(type)]++ >= m_capacity)
            return;
        MapRow &r = kept.emplace_back();
        const std::array<QStringView, MapRow::FieldCount> fields{a.position, a.engineeringUnit, a.length, a.startBit,
                                                                 a.id,       a.mnemonic};
        for (size_t f = 0; f < fields.size(); ++f) {
            r.starts[f] = r.chars.size();
            r.chars += fields[f];
        }
        r.starts.back() = r.chars.size();
        r.swap = a.swap == u"Y";
        r.sectionRow = sectionRow;
    }

    int m_capacity;
    int m_section = -1;
    std::array<bool, 2> m_found{};
    std::array<int, 2> m_rows{};
    std::array<std::array<std::vector<MapRow>, kBacnetTypeCount>, 2> m_kept;
    std::array<std::array<qsizetype, kBacnetTypeCount>, 2> m_counts{};
};

void BacnetImage::refuseObjectCount() const
{
    throw CompileError(QStringLiteral("BACnet_SetAccess.xml maps more objects than the gateway holds (%1 with "
                                      "descriptions of %2 characters)")
                           .arg(m_capacity)
                           .arg(descriptionLimit()));
}

void BacnetImage::addObject(const MapRow &row, int type, bool write, int ordinal)
{
    if (m_objects >= m_capacity)
        refuseObjectCount();
    const QString section = bacnet_set_access::kSectionNames[write ? 1 : 0];
    const int sectionRow = row.sectionRow;
    const qsizetype r = qsizetype(m_objects) * kBacnetRecordSize;
    // The upper limit passed with each field is the largest value its bytes can hold, so the cast
    // and the store lose nothing.
    const auto field = [&](QStringView text, const QString &name, qint64 high) {
        return static_cast<std::uint32_t>(integerAttribute(text, section, sectionRow, name, 0, high));
    };
    const auto optionalField = [&](QStringView text, const QString &name, qint64 high) {
        return static_cast<std::uint32_t>(optionalAttribute(text, section, sectionRow, name, 0, high));
    };
    m_records.u32(r, field(row.field(MapRow::Position), QStringLiteral("Position"), 0xFFFFFFFFLL));
    m_records.u16(r + 4, field(row.field(MapRow::Unit), QStringLiteral("Eng_Unit"), 0xFFFF));
    m_records.u8(r + 6, optionalField(row.field(MapRow::Length), QStringLiteral("Length"), 0xFF));
    // Bit 0 marks a write object, bit 1 a swapped one: a write row with swap gives 3.
    m_records.u8(r + 7, (write ? 1u : 0u) | (row.swap ? 2u : 0u));
    m_records.u16(r + 12, static_cast<std::uint32_t>(ordinal));
    m_records.u8(r + 14, optionalField(row.field(MapRow::Bit), QStringLiteral("Bit"), 0xFF));
    m_records.u8(r + 15, field(row.field(MapRow::Id), QStringLiteral("ID_PROFIBUS"), 0xFF));
    warnOfMissingSlave(row, section);

    const QStringView mnemonic = row.field(MapRow::Mnemonic).left(descriptionLimit());
    // m_textPosition starts at 1, so offset 0 is never given to a description, and objects without
    // one all point there.
    if (mnemonic.isEmpty()) {
        m_records.u32(r + 8, textAreaAddress());
    } else {
        m_records.u32(r + 8, textAreaAddress() + static_cast<std::uint32_t>(m_textPosition));
        // One position more than the text is reserved: "ABC" at 1 takes 1 to 4, and the next
        // description starts at 5.
        m_text.text(m_textPosition, mnemonic, mnemonic.size() + 1);
        m_textPosition += mnemonic.size() + 1;
    }
    ++m_counts[static_cast<size_t>(type)];
    ++m_objects;
}

void BacnetImage::warnOfMissingSlave(const MapRow &row, const QString &section)
{
    const std::optional<qint32> id = decimalInt(row.field(MapRow::Id));
    if (m_slaveAddresses && id && !m_slaveAddresses->contains(*id))
        m_warnings << QStringLiteral("%1: the PROFIBUS ID %2 is not a slave of the network; the object is compiled "
                                     "but gets no data")
                          .arg(rowPlace(section, row.sectionRow))
                          .arg(*id);
}

void BacnetImage::compileObjects(const QString &setAccessPath, const QList<int> *slaveAddresses, XmlFileCache *cache)
{
    // The list is kept as a pointer and read while objects are added, so it has to live through
    // the call.
    m_slaveAddresses = slaveAddresses;
    if (!QFile::exists(setAccessPath))
        return;
    MapRows rows(m_capacity);
    if (const FileResult read = streamXmlFile(
            setAccessPath, [&rows](const QXmlStreamReader &reader, int depth) { rows.element(reader, depth); }, cache);
        !read)
        throw CompileError(read.message);
    rows.requireSections();
    // Types outside, sections inside: the records of a type stand together, read before write, and
    // its count covers both.
    for (int t = 0; t < kBacnetTypeCount; ++t) {
        for (int s = 0; s < 2; ++s) {
            const bool write = s == 1;
            // Write rows are numbered on after all read rows: with 40 read rows, write row 3 gets
            // the ordinal 43.
            const int first = write ? rows.sectionRows(0) : 0;
            for (const MapRow &row : rows.kept(s, t))
                addObject(row, t, write, first + row.sectionRow);
            // The rows not kept come after the capacity is reached.
            if (rows.count(s, t) > qsizetype(rows.kept(s, t).size()))
                refuseObjectCount();
        }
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
        // Checked before the entry is written: row index 10 would start at byte 120, the end of
        // the table.
        if (i >= kBdtEntries)
            throw CompileError(QStringLiteral("BACnet_BDT.xml holds more than %1 rows").arg(kBdtEntries));
        const qsizetype e = i * kBdtEntrySize;
        m_table.u8(e, row.attribute(u"Enable").toString().toUpper() == u"Y" ? 1 : 0);
        // Ports and addresses are read leniently, unlike the attributes of the map: what is no
        // number becomes 0 and the compilation goes on.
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
    // The text follows the full record area, used or not, as textAreaAddress() assumes: it starts
    // at 256 + 32752 = 33008, or at 256 + 16368 = 16624.
    image.put(kRecordsOffset + m_records.size(), m_text.bytes());
    return image.bytes();
}

// The counts lie in two separate runs of 32-bit fields, each indexed from its own start: type 10
// goes to kCountsTypes9To17 + 4.
void storeBacnetCounts(ByteImage &block, const std::array<std::uint32_t, kBacnetTypeCount> &counts)
{
    for (int t = 0; t < 9; ++t)
        block.u32(v7::kCountsTypes0To8 + 4 * t, counts[static_cast<size_t>(t)]);
    for (int t = 9; t < kBacnetTypeCount; ++t)
        block.u32(v7::kCountsTypes9To17 + 4 * (t - 9), counts[static_cast<size_t>(t)]);
}

} // namespace gw
