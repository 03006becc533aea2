/*
 * Streams the BACnet set-access file into entries, numbers them by object type and turns them into
 * a semicolon-separated table. exportObjectMapAs settles the file name with the user and calls
 * exportObjectMap, which takes the entries from buildEntries and saves what csvBytes makes of
 * them. EntryReader carries the current section from one start element to the next, so its entries
 * are complete only once the stream has ended.
 */
#include "maps/object_map_export.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <array>

#include "app/app_context.h"
#include "app/text_codec.h"
#include "app/user_prompt.h"
#include "app/xml_tree.h"
#include "maps/bacnet_access.h"
#include "maps/bacnet_units.h"

namespace gw::object_map_export {

namespace {

constexpr int kNameLength = 16;

} // namespace

EntryReader::EntryReader(const LanguageTable &texts) : m_texts(&texts) {}

void EntryReader::element(const QXmlStreamReader &reader, int depth)
{
    if (depth == 2) {
        // The first section of each name holds the rows; a later one is ignored.
        const int section = bacnet_set_access::sectionOf(reader.qualifiedName());
        // A repeated section, or one of another name, sets -1, and the rows below it are skipped
        // until the next element at depth 2.
        m_section = section >= 0 && !m_seen[size_t(section)] ? section : -1;
        if (section >= 0)
            m_seen[size_t(section)] = true;
    } else if (depth == 3 && m_section >= 0 && reader.qualifiedName() == u"row") {
        m_sections[size_t(m_section)] << entry(reader.attributes(),
                                               m_section == 0 ? QStringLiteral("Read") : QStringLiteral("Write"));
    }
}

Entry EntryReader::entry(const QXmlStreamAttributes &row, const QString &direction) const
{
    const bacnet_set_access::RowAttributes a = bacnet_set_access::rowAttributes(row);
    Entry e;
    e.objectType = a.objectType.toString();
    const int unit = unitNumberOf(a.engineeringUnit.toString());
    // A unit for which unitText gives a negative result has its number added in brackets, so that
    // two such units can still be told apart: 1234 would end in " (1234)".
    e.unit = bacnet_units::unitText(unit) >= 0
                 ? unitDescription(*m_texts, unit)
                 : unitDescription(*m_texts, unit) + QStringLiteral(" (") + QString::number(unit) + QLatin1Char(')');
    e.direction = direction;
    e.mnemonic = a.mnemonic.toString();
    // A shorter mnemonic stays whole; "Boiler_Flow_Temperature" becomes "Boiler_Flow_Temp".
    e.name = e.mnemonic.left(kNameLength);
    e.slave = a.id.toString();
    e.position = a.position.toString();
    e.length = a.length.toString();
    return e;
}

QList<Entry> EntryReader::entries() const
{
    // The gateway numbers the objects of each type, read rows first.
    std::array<int, bacnet_access::kObjectTypeCount> counters{};
    // Joined into a copy, so the stored rows stay without instances and a second call counts from
    // 0 again.
    QList<Entry> all = m_sections[0] + m_sections[1];
    // Both directions share the counters: two read rows and one write row of the same type get 0,
    // 1 and 2. A row whose type is not known keeps an empty instance and uses up no number.
    for (Entry &e : all)
        if (const int type = bacnet_access::objectTypeIndex(e.objectType); type >= 0)
            e.instance = QString::number(counters[static_cast<std::size_t>(type)]++);
    return all;
}

EntryLoad buildEntries(const QString &setAccessPath, const LanguageTable &texts, XmlFileCache *cache)
{
    EntryLoad load;
    if (!QFileInfo::exists(setAccessPath))
        return load;
    EntryReader reader(texts);
    load.result = streamXmlFile(
        setAccessPath, [&reader](const QXmlStreamReader &xml, int depth) { reader.element(xml, depth); }, cache);
    // Taken only after the whole file was read, so a file that breaks off halfway gives no entries
    // instead of the first few.
    if (load.result)
        load.entries = reader.entries();
    return load;
}

// The separators are uneven: a blank follows the first three semicolons of a row but not the
// fourth, and a row ends in a semicolon that the heading lacks, as in "Pump; 0; type; unit;Read;".
// Slave, position, length and the full mnemonic are not written.
QByteArray csvBytes(const QList<Entry> &entries)
{
    QString text = QStringLiteral("Var Description; Instance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n");
    for (const Entry &e : entries)
        text += e.name + QStringLiteral("; ") + e.instance + QStringLiteral("; ") + e.objectType + QStringLiteral("; ")
                + e.unit + QLatin1Char(';') + e.direction + QStringLiteral(";\r\n");
    return toWindows1252(text);
}

QString withCsvExtension(const QString &fileName)
{
    // "map.CSV" stays as it is, "map.txt" becomes "map.txt.csv".
    return fileName.right(4).toUpper() == QLatin1String(".CSV") ? fileName : fileName + QStringLiteral(".csv");
}

} // namespace gw::object_map_export

namespace gw {

FileResult exportObjectMap(const AppContext &context, const QString &csvPath, int *rows)
{
    const object_map_export::EntryLoad load = object_map_export::buildEntries(context.files.bacnetAccess,
                                                                              context.language);
    if (!load.result)
        return load.result;
    // Set before the file is saved, so the number counts only when the result is a success.
    if (rows)
        *rows = static_cast<int>(load.entries.size());
    return saveNamedFile(csvPath, object_map_export::csvBytes(load.entries), context.projectDir);
}

} // namespace gw

namespace gw {

bool exportObjectMapAs(const AppContext &context, UserPrompt &prompt, const QString &chosenName)
{
    // Has to come before the extension is added, which would turn an empty name into ".csv".
    if (chosenName.isEmpty())
        return false;
    // The extension comes first, so that the question below is about the very file that would be
    // replaced.
    const QString path = object_map_export::withCsvExtension(chosenName);
    if (QFileInfo::exists(path) && !prompt.question(context.text(940)))
        return false;
    int rows = 0;
    if (FileResult r = exportObjectMap(context, path, &rows); !r) {
        prompt.error(r.message);
        return false;
    }
    prompt.information(QStringLiteral("The BACnet object map was written to %1: %2 object rows.")
                           .arg(QDir::toNativeSeparators(path))
                           .arg(rows));
    return true;
}

} // namespace gw
