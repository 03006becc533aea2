#include "maps/bacnet_checks.h"

#include <QFileInfo>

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

// Rows of the map that name no slave of the network: the network editor
// drops them on its next load, the compiler would still store them.
void orphanRows(const XmlElement &root, const std::vector<Slave> &devices, QStringList &failures)
{
    for (const QString &section : {QStringLiteral("BACnet_in_Read"), QStringLiteral("BACnet_in_Write")}) {
        int n = 0;
        const XmlElement s = root.firstChildElement(section);
        for (XmlElement row = s.firstChildElement(u"row"); !row.isNull(); row = row.nextSiblingElement(u"row")) {
            ++n;
            const QString id = row.attribute(u"ID_PROFIBUS").toString();
            const int address = decimalInt(id).value_or(-1);
            const bool found = address >= 0 && std::any_of(devices.begin(), devices.end(), [address](const Slave &d) {
                                   return d.address == address;
                               });
            if (!found)
                failures << kAccess
                                + QStringLiteral(": %1 row %2 names no PROFIBUS slave of the network (ID_PROFIBUS %3)")
                                      .arg(section)
                                      .arg(n)
                                      .arg(quotedValue(id));
        }
    }
}

int compiledObjects(const XmlElement &root)
{
    int count = 0;
    for (const QString &section : {QStringLiteral("BACnet_in_Read"), QStringLiteral("BACnet_in_Write")}) {
        const XmlElement s = root.firstChildElement(section);
        for (XmlElement row = s.firstChildElement(u"row"); !row.isNull(); row = row.nextSiblingElement(u"row"))
            if (bacnet_access::objectTypeIndex(row.attribute(u"Data_Type").toString()) >= 0)
                ++count;
    }
    return count;
}

QStringList overlapWarnings(const Slave &d, const LanguageTable &texts)
{
    return bacnet_access::overlapWarnings(bacnet_access::numbered(d.bacnetReadRules), Side::Read, d.inputLength, texts)
           + bacnet_access::overlapWarnings(bacnet_access::numbered(d.bacnetWriteRules), Side::Write, d.outputLength,
                                            texts);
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
    if (FileResult r = bacnet_set_access::read(context.files.bacnetAccess, devices, &cache); !r) {
        failures << kAccess + QStringLiteral(": ") + r.message;
        return std::nullopt;
    }
    return devices;
}

void checkAccessMap(const AppContext &context, XmlFileCache &cache, const std::vector<Slave> *savedSlaves,
                    QStringList &failures, QStringList &notes)
{
    const QString &path = context.files.bacnetAccess;
    if (!QFileInfo::exists(path))
        return;
    FileResult loaded;
    const XmlTree &doc = cache.tree(path, loaded);
    if (!loaded) {
        failures << kAccess + QStringLiteral(": ") + loaded.message;
        return;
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
    orphanRows(doc.documentElement(), devices, failures);
    const int capacity = bacnet_access::objectCapacity(bacnet_access::longDescriptions(context.files.commParameters));
    if (const auto failure = bacnet_access::capacityFailure(compiledObjects(doc.documentElement()), capacity))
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

BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache, const std::vector<Slave> *savedSlaves)
{
    XmlFileCache own;
    if (!cache)
        cache = &own;
    BacnetCheck check;
    if (!context.variant.stepsAfterStep3().contains(Step::SetBdtAccess))
        return check;
    checkAccessMap(context, *cache, savedSlaves, check.failures, check.notes);
    checkBdt(context, check.failures);
    return check;
}

QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache, const std::vector<Slave> *savedSlaves)
{
    return bacnetChecks(context, cache, savedSlaves).failures;
}

} // namespace gw
