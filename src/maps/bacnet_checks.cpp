#include "maps/bacnet_checks.h"

#include <QDomDocument>
#include <QFileInfo>

#include "app/app_context.h"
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
void orphanRows(const QDomElement &root, const std::vector<Slave> &devices, QStringList &failures)
{
    for (const QString &section : {QStringLiteral("BACnet_in_Read"), QStringLiteral("BACnet_in_Write")}) {
        int n = 0;
        const QDomElement s = root.firstChildElement(section);
        for (QDomElement row = s.firstChildElement(QStringLiteral("row")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("row"))) {
            ++n;
            const QString id = row.attribute(QStringLiteral("ID_PROFIBUS"));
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

int compiledObjects(const QDomElement &root)
{
    int count = 0;
    for (const QString &section : {QStringLiteral("BACnet_in_Read"), QStringLiteral("BACnet_in_Write")}) {
        const QDomElement s = root.firstChildElement(section);
        for (QDomElement row = s.firstChildElement(QStringLiteral("row")); !row.isNull();
             row = row.nextSiblingElement(QStringLiteral("row")))
            if (bacnet_access::objectTypeIndex(row.attribute(QStringLiteral("Data_Type"))) >= 0)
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

void checkAccessMap(const AppContext &context, QStringList &failures, QStringList &notes)
{
    const QString &path = context.files.bacnetAccess;
    if (!QFileInfo::exists(path))
        return;
    QDomDocument doc;
    if (FileResult r = loadXmlFile(path, doc); !r) {
        failures << kAccess + QStringLiteral(": ") + r.message;
        return;
    }
    std::vector<Slave> devices;
    if (QFileInfo::exists(context.files.network)) {
        if (FileResult r = readNetProfi(context.files.network, context.variant, devices); !r) {
            failures << kAccess + QStringLiteral(": ") + r.message;
            return;
        }
    }
    // The slaves' lists as the network editor hands them to the dialog.
    if (FileResult r = bacnet_set_access::read(path, devices); !r) {
        failures << kAccess + QStringLiteral(": ") + r.message;
        return;
    }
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

BacnetCheck bacnetChecks(const AppContext &context)
{
    BacnetCheck check;
    if (!context.variant.stepsAfterStep3().contains(Step::SetBdtAccess))
        return check;
    checkAccessMap(context, check.failures, check.notes);
    checkBdt(context, check.failures);
    return check;
}

QStringList bacnetCheckFailures(const AppContext &context) { return bacnetChecks(context).failures; }

} // namespace gw
