#include "maps/object_map_export.h"

#include <QDomDocument>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <array>

#include "app/app_context.h"
#include "app/text_codec.h"
#include "app/user_prompt.h"
#include "maps/bacnet_access.h"
#include "maps/bacnet_units.h"

namespace gw::object_map_export {

namespace {

constexpr int kNameLength = 16;

void appendSection(const QDomElement &root, const QString &section, const QString &direction,
                   std::array<int, bacnet_access::kObjectTypeCount> &counters, const LanguageTable &texts,
                   QList<Entry> &entries)
{
    const QDomElement s = root.firstChildElement(section);
    for (QDomElement row = s.firstChildElement(QStringLiteral("row")); !row.isNull();
         row = row.nextSiblingElement(QStringLiteral("row"))) {
        Entry e;
        e.objectType = row.attribute(QStringLiteral("Data_Type"));
        if (const int type = bacnet_access::objectTypeIndex(e.objectType); type >= 0)
            e.instance = QString::number(counters[static_cast<std::size_t>(type)]++);
        const int unit = unitNumberOf(row.attribute(QStringLiteral("Eng_Unit")));
        e.unit = bacnet_units::unitText(unit) >= 0
                     ? unitDescription(texts, unit)
                     : unitDescription(texts, unit) + QStringLiteral(" (") + QString::number(unit) + QLatin1Char(')');
        e.direction = direction;
        e.mnemonic = row.attribute(QStringLiteral("Mnemonic"));
        e.name = e.mnemonic.left(kNameLength);
        e.slave = row.attribute(QStringLiteral("ID_PROFIBUS"));
        e.position = row.attribute(QStringLiteral("Position"));
        e.length = row.attribute(QStringLiteral("Length"));
        entries << e;
    }
}

} // namespace

EntryLoad buildEntries(const QString &setAccessPath, const LanguageTable &texts)
{
    EntryLoad load;
    if (!QFileInfo::exists(setAccessPath))
        return load;
    QDomDocument doc;
    if (load.result = loadXmlFile(setAccessPath, doc); !load.result)
        return load;
    std::array<int, bacnet_access::kObjectTypeCount> counters{};
    const QDomElement root = doc.documentElement();
    appendSection(root, QStringLiteral("BACnet_in_Read"), QStringLiteral("Read"), counters, texts, load.entries);
    appendSection(root, QStringLiteral("BACnet_in_Write"), QStringLiteral("Write"), counters, texts, load.entries);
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
