#include "maps/bacnet_checks.h"

#include <QFileInfo>
#include <QHash>
#include <array>

#include "app/app_context.h"
#include "app/xml_tree.h"
#include "maps/bacnet_access.h"
#include "maps/bacnet_bdt.h"
#include "profibus/network.h"
#include "app/value_text.h"

namespace gw {

namespace {

using bacnet_access::Side;

const QString kAccess = QStringLiteral("BACnet Access");

const std::array<QString, 2> kSections{QStringLiteral("BACnet_in_Read"), QStringLiteral("BACnet_in_Write")};

// A row of the map that names no slave of the network: the network editor
// drops it on its next load, the compiler would still store it.
QString orphanRow(const QString &section, int row, const QString &id)
{
    return kAccess
           + QStringLiteral(": %1 row %2 names no PROFIBUS slave of the network (ID_PROFIBUS %3)")
                 .arg(section)
                 .arg(row)
                 .arg(quotedValue(id));
}

// What the checks need of the map's rows, taken as the file is streamed:
// a map of full lists holds half a million rows, and the checks keep only
// the ID each row names (the few distinct texts once) and how many of them
// the compiler stores.
class MapRows {
public:
    void element(const QXmlStreamReader &reader, int depth)
    {
        if (depth == 2) {
            const QStringView name = reader.qualifiedName();
            m_section = name == kSections[0] ? 0 : name == kSections[1] ? 1 : -1;
        } else if (depth == 3 && m_section >= 0 && reader.qualifiedName() == u"row") {
            const QXmlStreamAttributes &row = reader.attributes();
            m_ids[size_t(m_section)].push_back(idIndex(row.value(QLatin1StringView("ID_PROFIBUS"))));
            if (bacnet_access::objectTypeIndex(row.value(QLatin1StringView("Data_Type")).toString()) >= 0)
                ++m_compiledObjects;
        }
    }

    int compiledObjects() const { return m_compiledObjects; }

    void orphanRows(const std::vector<Slave> &devices, QStringList &failures) const
    {
        for (size_t s = 0; s < m_ids.size(); ++s) {
            int n = 0;
            for (const int index : m_ids[s]) {
                ++n;
                const QString &id = m_idTexts[size_t(index)];
                const int address = decimalInt(id).value_or(-1);
                const bool found = address >= 0 && std::any_of(devices.begin(), devices.end(), [address](const Slave &d) {
                                       return d.address == address;
                                   });
                if (!found)
                    failures << orphanRow(kSections[s], n, id);
            }
        }
    }

private:
    int idIndex(QStringView id)
    {
        // Rows of one slave follow each other: the ID repeats its predecessor's.
        if (m_lastId >= 0 && m_idTexts[size_t(m_lastId)] == id)
            return m_lastId;
        const QString text = id.toString();
        const auto known = m_idIndex.constFind(text);
        if (known != m_idIndex.cend())
            return m_lastId = *known;
        m_idTexts.push_back(text);
        m_lastId = int(m_idTexts.size() - 1);
        m_idIndex.insert(text, m_lastId);
        return m_lastId;
    }

    int m_section = -1;
    std::array<std::vector<int>, 2> m_ids;
    std::vector<QString> m_idTexts;
    QHash<QString, int> m_idIndex;
    int m_lastId = -1;
    int m_compiledObjects = 0;
};

// The objects of one list that share data, at most the first ten of them
// and how many more: a list of 2000 copies of one object is one point to
// correct, not 2000 lines.
QStringList firstOverlaps(const QList<BacnetObjectRule> &rules, Side side, int nBytes, const LanguageTable &texts)
{
    constexpr qsizetype kShown = 10;
    QStringList warnings = bacnet_access::overlapWarnings(bacnet_access::numbered(rules), side, nBytes, texts);
    if (warnings.size() > kShown) {
        const qsizetype more = warnings.size() - kShown;
        warnings.resize(kShown);
        warnings << QStringLiteral("Warning: %1 more rows of %2 use the same data as an earlier row")
                        .arg(more)
                        .arg(texts.text(side == Side::Read ? 412 : 413));
    }
    return warnings;
}

QStringList overlapWarnings(const Slave &d, const LanguageTable &texts)
{
    return firstOverlaps(d.bacnetReadRules, Side::Read, d.inputLength, texts)
           + firstOverlaps(d.bacnetWriteRules, Side::Write, d.outputLength, texts);
}

// Net_Profi.xml and the map as the network editor loads them: the slaves
// and their lists. Empty, with the failure added, when one cannot be read.
std::optional<std::vector<Slave>> slavesWithLists(const AppContext &context, XmlFileCache &cache, QStringList &failures)
{
    std::vector<Slave> devices;
    if (QFileInfo::exists(context.files.network)) {
        if (FileResult r = readNetProfi(context.files.network, context.variant, devices, &cache); !r) {
            failures << kAccess + QStringLiteral(": ") + r.message;
            return std::nullopt;
        }
    }
    if (FileResult r = bacnet_set_access::read(context.files.bacnetAccess, devices); !r) {
        failures << kAccess + QStringLiteral(": ") + r.message;
        return std::nullopt;
    }
    return devices;
}

// The rows of the map that the network's load left out name no slave; the
// compiler stores those of a known type with the rows of the lists.
void droppedRowFailures(const std::vector<bacnet_set_access::DroppedRow> &dropped, QStringList &failures)
{
    for (const bool write : {false, true})
        for (const bacnet_set_access::DroppedRow &r : dropped)
            if (r.write == write)
                failures << orphanRow(kSections[write ? 1 : 0], r.row, r.id);
}

int storedObjects(const std::vector<Slave> &devices, const std::vector<bacnet_set_access::DroppedRow> &dropped)
{
    int count = 0;
    for (const Slave &d : devices)
        for (const auto *list : {&d.bacnetReadRules, &d.bacnetWriteRules})
            for (const BacnetObjectRule &r : *list)
                if (bacnet_access::objectTypeIndex(r.objectType) >= 0)
                    ++count;
    for (const bacnet_set_access::DroppedRow &r : dropped)
        if (bacnet_access::objectTypeIndex(r.dataType) >= 0)
            ++count;
    return count;
}

void checkAccessMap(const AppContext &context, XmlFileCache &cache, const SavedNetwork &saved, QStringList &failures,
                    QStringList &notes)
{
    const QString &path = context.files.bacnetAccess;
    if (!QFileInfo::exists(path))
        return;
    // The saved network's load has read the map already, and left out what
    // names no slave.
    const bool readWithNetwork = saved.slaves && saved.droppedRows;
    const std::vector<Slave> *savedSlaves = saved.slaves;
    MapRows rows;
    if (!readWithNetwork) {
        const FileResult loaded = streamXmlFile(
            path, [&rows](const QXmlStreamReader &reader, int depth) { rows.element(reader, depth); });
        if (!loaded) {
            failures << kAccess + QStringLiteral(": ") + loaded.message;
            return;
        }
    }
    // The slaves' lists as the network editor hands them to the dialog.
    std::optional<std::vector<Slave>> own;
    if (!savedSlaves && !(own = slavesWithLists(context, cache, failures)))
        return;
    const std::vector<Slave> &devices = savedSlaves ? *savedSlaves : *own;
    for (const Slave &d : devices) {
        const QStringList slave = bacnet_access::checkFailures(bacnet_access::numbered(d.bacnetReadRules),
                                                               bacnet_access::numbered(d.bacnetWriteRules),
                                                               d.inputLength, d.outputLength, context.language);
        const QString lead = kAccess + QStringLiteral(", PROFIBUS slave %1: ").arg(d.address);
        for (const QString &failure : slave)
            failures << lead + failure;
        for (const QString &warning : overlapWarnings(d, context.language))
            notes << lead + warning;
    }
    if (readWithNetwork)
        droppedRowFailures(*saved.droppedRows, failures);
    else
        rows.orphanRows(devices, failures);
    const int objects = readWithNetwork ? storedObjects(devices, *saved.droppedRows) : rows.compiledObjects();
    const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(context.files.commParameters));
    if (const auto failure = bacnet_access::capacityFailure(objects, capacity))
        failures << kAccess + QStringLiteral(": ") + *failure;
}

void checkBdt(const AppContext &context, QStringList &failures)
{
    const QString lead = context.text(1103).trimmed() + QStringLiteral(": ");
    const bacnet_bdt::BdtLoad load = bacnet_bdt::read(context.files.bacnetBdt);
    if (!load.result)
        failures << lead + load.result.message;
    for (const QString &failure : bacnet_bdt::fileCheckFailures(load.rows, context.language))
        failures << lead + failure;
}

} // namespace

BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache, const SavedNetwork &saved)
{
    XmlFileCache own;
    if (!cache)
        cache = &own;
    BacnetCheck check;
    if (!context.variant.stepsAfterStep3().contains(Step::SetBdtAccess))
        return check;
    checkAccessMap(context, *cache, saved, check.failures, check.notes);
    checkBdt(context, check.failures);
    return check;
}

QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache, const SavedNetwork &saved)
{
    return bacnetChecks(context, cache, saved).failures;
}

} // namespace gw
