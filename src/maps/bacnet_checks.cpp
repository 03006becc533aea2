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

// A row of the map that names no slave of the network: the network editor
// drops it on its next load, the compiler would still store it.
QString orphanRow(QLatin1StringView section, int row, const QString &id)
{
    return kAccess
           + QStringLiteral(": %1 row %2 names no PROFIBUS slave of the network (ID_PROFIBUS %3)")
                 .arg(section)
                 .arg(row)
                 .arg(quotedValue(id));
}

// A list of 2000 copies of one object is one point to correct, not 2000
// lines: the objects of one list that share data are noted for the first
// ten of them, and counted.
constexpr qsizetype kShownOverlaps = 10;

// Net_Profi.xml and the map read here, when the caller has not streamed
// the map: none, with the failure added, when one cannot be read (the map's
// failure first).
std::optional<BacnetMapCheck> streamOwnMap(const AppContext &context, XmlFileCache &cache, QStringList &failures)
{
    std::vector<Slave> devices;
    FileResult network;
    if (QFileInfo::exists(context.files.network))
        network = readNetProfi(context.files.network, context.variant, devices, &cache);
    std::optional<BacnetMapCheck> map(std::in_place, devices, context.language);
    const FileResult streamed = streamXmlFile(
        context.files.bacnetAccess, [&map](const QXmlStreamReader &reader, int depth) { map->element(reader, depth); },
        &cache);
    for (const FileResult &r : {streamed, network})
        if (!r) {
            failures << kAccess + QStringLiteral(": ") + r.message;
            return std::nullopt;
        }
    return map;
}

void checkAccessMap(const AppContext &context, XmlFileCache &cache, const BacnetMapCheck *streamed,
                    QStringList &failures, QStringList &notes)
{
    if (!QFileInfo::exists(context.files.bacnetAccess))
        return;
    std::optional<BacnetMapCheck> own;
    if (!streamed && !(own = streamOwnMap(context, cache, failures)))
        return;
    const BacnetMapCheck &map = streamed ? *streamed : *own;
    map.report(failures, notes);
    const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(context.files.commParameters));
    if (const auto failure = bacnet_access::capacityFailure(map.storedObjects(), capacity))
        failures << kAccess + QStringLiteral(": ") + *failure;
}

void checkBdt(const AppContext &context, QStringList &failures)
{
    const QString lead = context.text(1103).trimmed() + QStringLiteral(": ");
    const bacnet_bdt::BdtLoad load = bacnet_bdt::read(context.files.bacnetBdt);
    // There is no return here: the rows that were loaded are still checked, and an empty list adds
    // nothing.
    if (!load.result)
        failures << lead + load.result.message;
    for (const QString &failure : bacnet_bdt::fileCheckFailures(load.rows, context.language))
        failures << lead + failure;
}

} // namespace

BacnetMapCheck::SlaveLists::SlaveLists(const Slave &slave, const LanguageTable &texts)
    : address(slave.address),
      lists{bacnet_access::ListCheck(Side::Read, slave.inputLength, texts, kShownOverlaps),
            bacnet_access::ListCheck(Side::Write, slave.outputLength, texts, kShownOverlaps)}
{}

BacnetMapCheck::BacnetMapCheck(const std::vector<Slave> &slaves, const LanguageTable &texts) : m_texts(&texts)
{
    m_lists.reserve(slaves.size());
    for (const Slave &slave : slaves) {
        // A row goes to the first slave of its address.
        if (!m_slaveOfAddress.contains(slave.address))
            m_slaveOfAddress.insert(slave.address, int(m_lists.size()));
        m_lists.emplace_back(slave, texts);
    }
}

void BacnetMapCheck::element(const QXmlStreamReader &reader, int depth)
{
    if (depth == 2) {
        m_section = bacnet_set_access::sectionOf(reader.qualifiedName());
        m_sectionRow = 0;
    } else if (depth == 3 && m_section >= 0 && reader.qualifiedName() == u"row") {
        row(reader.attributes());
    }
}

void BacnetMapCheck::row(const QXmlStreamAttributes &attributes)
{
    const size_t section = size_t(m_section);
    ++m_sectionRow;
    const bacnet_set_access::RowAttributes a = bacnet_set_access::rowAttributes(attributes);
    if (bacnet_access::objectTypeIndex(a.objectType) >= 0)
        ++m_storedObjects;
    const int slave = slaveIndex(a.id);
    if (slave < 0) {
        m_orphans[section].push_back({m_sectionRow, a.id.toString()});
        return;
    }
    SlaveLists &lists = m_lists[size_t(slave)];
    lists.lists[section].add(++lists.rows[section], {a.objectType, a.engineeringUnit, a.position, a.startBit, a.length});
}

int BacnetMapCheck::slaveIndex(QStringView id)
{
    // Rows of one slave follow each other: the ID repeats its predecessor's.
    if (m_lastSlave >= 0 && m_lastId == id)
        return m_lastSlave;
    const std::optional<qint32> address = decimalInt(id);
    const int slave = address && *address >= 0 ? m_slaveOfAddress.value(*address, -1) : -1;
    if (slave >= 0) {
        m_lastId = id.toString();
        m_lastSlave = slave;
    }
    return slave;
}

void BacnetMapCheck::report(QStringList &failures, QStringList &notes) const
{
    for (const SlaveLists &slave : m_lists) {
        const QString lead = kAccess + QStringLiteral(", PROFIBUS slave %1: ").arg(slave.address);
        for (const bacnet_access::ListCheck &list : slave.lists)
            for (const QString &failure : list.failures())
                failures << lead + failure;
        for (size_t side = 0; side < slave.lists.size(); ++side) {
            const bacnet_access::ListCheck &list = slave.lists[side];
            for (const QString &warning : list.overlapWarnings())
                notes << lead + warning;
            if (const qsizetype more = list.overlapCount() - kShownOverlaps; more > 0)
                notes << lead
                             + QStringLiteral("Warning: %1 more rows of %2 use the same data as an earlier row")
                                   .arg(more)
                                   .arg(m_texts->text(side == 0 ? 412 : 413));
        }
    }
    for (size_t section = 0; section < m_orphans.size(); ++section)
        for (const Orphan &orphan : m_orphans[section])
            failures << orphanRow(bacnet_set_access::kSectionNames[section], orphan.row, orphan.id);
}

BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache, const BacnetMapCheck *streamed)
{
    XmlFileCache own;
    if (!cache)
        cache = &own;
    BacnetCheck check;
    if (!context.variant.stepsAfterStep3().contains(Step::SetBdtAccess))
        return check;
    checkAccessMap(context, *cache, streamed, check.failures, check.notes);
    checkBdt(context, check.failures);
    return check;
}

QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache, const BacnetMapCheck *streamed)
{
    return bacnetChecks(context, cache, streamed).failures;
}

} // namespace gw
