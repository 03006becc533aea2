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

void appendSection(const XmlElement &root, QStringView section, const QString &direction,
                   std::array<int, bacnet_access::kObjectTypeCount> &counters, const LanguageTable &texts,
                   QList<Entry> &entries)
{
    const XmlElement s = root.firstChildElement(section);
    for (XmlElement row = s.firstChildElement(u"row"); !row.isNull(); row = row.nextSiblingElement(u"row")) {
        Entry e;
        e.objectType = row.attribute(u"Data_Type").toString();
        if (const int type = bacnet_access::objectTypeIndex(e.objectType); type >= 0)
            e.instance = QString::number(counters[static_cast<std::size_t>(type)]++);
        const int unit = unitNumberOf(row.attribute(u"Eng_Unit").toString());
        e.unit = bacnet_units::unitText(unit) >= 0
                     ? unitDescription(texts, unit)
                     : unitDescription(texts, unit) + QStringLiteral(" (") + QString::number(unit) + QLatin1Char(')');
        e.direction = direction;
        e.mnemonic = row.attribute(u"Mnemonic").toString();
        e.name = e.mnemonic.left(kNameLength);
        e.slave = row.attribute(u"ID_PROFIBUS").toString();
        e.position = row.attribute(u"Position").toString();
        e.length = row.attribute(u"Length").toString();
        entries << e;
    }
}

} // namespace

EntryLoad buildEntries(const QString &setAccessPath, const LanguageTable &texts, XmlFileCache *cache)
{
    EntryLoad load;
    if (!QFileInfo::exists(setAccessPath))
        return load;
    XmlTree own;
    const XmlTree &tree = loadXmlTree(setAccessPath, cache, own, load.result);
    if (!load.result)
        return load;
    std::array<int, bacnet_access::kObjectTypeCount> counters{};
    const XmlElement root = tree.documentElement();
    appendSection(root, u"BACnet_in_Read", QStringLiteral("Read"), counters, texts, load.entries);
    appendSection(root, u"BACnet_in_Write", QStringLiteral("Write"), counters, texts, load.entries);
    return load;
}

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
    if (rows)
        *rows = static_cast<int>(load.entries.size());
    return saveNamedFile(csvPath, object_map_export::csvBytes(load.entries), context.projectDir);
}

} // namespace gw

namespace gw {

bool exportObjectMapAs(const AppContext &context, UserPrompt &prompt, const QString &chosenName)
{
    if (chosenName.isEmpty())
        return false;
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
