#include "update/project_checks.h"

#include <QFileInfo>
#include <algorithm>

#include "app/app_context.h"
#include "app/value_text.h"
#include "app/xml_tree.h"
#include "comm/comm_checks.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/compile_project.h"
#include "maps/bacnet_checks.h"
#include "maps/bacnet_client.h"
#include "maps/can_frames.h"
#include "maps/canopen_maps.h"
#include "maps/iec61850_variables.h"
#include "maps/known_certificates.h"
#include "profibus/data_offsets.h"
#include "profibus/network_editor.h"

namespace gw {

namespace {

// The Set Communication checks on pargen.xml, loaded as the dialog loads it.
void checkCommunication(const CommLoad &load, const AppContext &context, ProjectCheck &check)
{
    if (load.exists && !load.result) {
        check.unreadable = load.result.message;
        return;
    }
    check.failures << commFileFailures(load, context.language);
    if (load.result)
        for (const QString &warning : tlsWarnings(load.parameters))
            check.notes << QStringLiteral("Set Communication: warning: ") + warning;
}

void noteCutDeviceName(const CommParameters &parameters, ProjectCheck &check)
{
    const QString name = parameters.value(parameters.bacnetType() == kBacnetIp ? QStringLiteral("BACnet_Device_Name")
                                                                               : QStringLiteral("BACnet_Ser_NAME_STA"));
    if (name.size() > 16)
        check.notes << QStringLiteral("Note: the BACnet device name %1 has %2 characters; the gateway keeps the first 16.")
                           .arg(quotedValue(name))
                           .arg(name.size());
}

// What Update Device would do with the saved files: a compilation error, a
// module left out; the cut device name is only reported.
void checkCompilation(const AppContext &context, const CommParameters &parameters, XmlFileCache &cache,
                      ProjectCheck &check)
{
    if (context.variant.number() == 7)
        noteCutDeviceName(parameters, check);
    const CompileResult compiled = compileProject(context, SecretStore::user(), &cache);
    if (!compiled.ok) {
        // The compiler refuses a file the checks above could not read, or
        // refused, with the same message: listed once, under its dialog.
        const bool listed = std::any_of(check.failures.cbegin(), check.failures.cend(), [&](const QString &failure) {
            return failure == compiled.message || failure.endsWith(QStringLiteral(": ") + compiled.message);
        });
        if (!listed && compiled.message != check.unreadable)
            check.failures << QStringLiteral("Update Device: ") + compiled.message;
        return;
    }
    for (const QString &warning : compiled.warnings)
        check.failures << QStringLiteral("Update Device: ") + warning;
}

// The slaves of the saved network; none when there is no network or it
// cannot be read (the network checks report that).
std::vector<Slave> savedSlaves(const AppContext &context, XmlFileCache &cache)
{
    std::vector<Slave> slaves;
    if (QFileInfo::exists(context.files.network) && !readNetProfi(context.files.network, context.variant, slaves, &cache))
        slaves.clear();
    return slaves;
}

} // namespace

QString ProjectCheck::updateRefusal() const
{
    QStringList lines;
    if (!unreadable.isEmpty())
        lines << QStringLiteral("Set Communication: ") + unreadable;
    lines << failures;
    return QStringLiteral("Update Device stopped: the project does not pass its checks, so nothing was compiled or "
                          "sent to the device. Correct each point in the dialog named before it:\n\n")
           + lines.join(u'\n');
}

ProjectCheck checkProject(const AppContext &context, bool compilation)
{
    ProjectCheck check;
    // Each project file is read once, for every check and the compilation.
    XmlFileCache cache;
    const CommLoad comm = loadCommParameters(context.files.commParameters, context.variant, SecretStore::user());
    checkCommunication(comm, context, check);
    // The network as the editor loads it serves the map checks too, when it
    // holds their lists.
    std::optional<ProfibusNetwork> network;
    for (const QString &failure : networkCheckFailures(context, &cache, &network))
        check.failures << QStringLiteral("PROFIBUS Network: ") + failure;
    const bool withLists = network && hasBacnetRules(context.variant);
    const BacnetCheck bacnet = bacnetChecks(
        context, &cache, withLists ? SavedNetwork{&network->slaves, &network->droppedBacnetRows} : SavedNetwork{});
    check.failures << bacnet.failures;
    check.notes << bacnet.notes;
    // The lists of a large map take more memory than all the rest; only the
    // map checks read them.
    if (network) {
        network->slaves = std::vector<Slave>();
        network->droppedBacnetRows = {};
    }
    if (context.variant.stepsAfterStep3().contains(Step::SetBacnetAccess)) {
        for (const QString &failure : bacnet_client::checkFailures(context.files, context.language))
            check.failures << QStringLiteral("Set BACnet Access: ") + failure;
        if (QFileInfo::exists(context.files.bacnetClientMap))
            check.notes << QStringLiteral("Note: the BACnet client map (BACnet_Master_Access.xml) is kept with the "
                                          "project but is not part of the bank files.");
    }
    if (context.variant.hasCanopenFiles())
        check.failures << canopen::checkFailures(context.files, canopen::slaveSizes(savedSlaves(context, cache)),
                                                 context.language);
    if (hasCanFrames(context.variant))
        check.failures << can_frames::checkFailures(savedSlaves(context, cache), context.language);
    if (context.variant.stepsAfterStep3().contains(Step::Iec61850Access)) {
        for (const QString &failure : iec61850::checkFailures(context.files, context.language))
            check.failures << QStringLiteral("IEC61850 Access: ") + failure;
        const known_certificates::FileCheck known = known_certificates::checkFile(context.files.tlsKnownCertificates);
        for (const QString &failure : known.failures)
            check.failures << QStringLiteral("TLS Known Certificates: ") + failure;
        for (const QString &warning : known.warnings)
            check.notes << QStringLiteral("TLS Known Certificates: warning: ") + warning;
    }
    if (context.variant.hasDataOffsets()) {
        const data_offsets::OffsetsCheck offsets = data_offsets::check(context.files, context.variant, context.language);
        for (const QString &failure : offsets.failures)
            check.failures << QStringLiteral("Define Offset: ")
                                  + QString(failure).replace(QStringLiteral("\n\r"), QStringLiteral(" "));
        for (const QString &note : offsets.notes)
            check.notes << QStringLiteral("Define Offset: ") + note;
    }
    // The compiler reads pargen.xml too: when it cannot be read, compiling
    // would only fail on it a second time.
    if (compilation && check.unreadable.isEmpty())
        checkCompilation(context, comm.parameters, cache, check);
    return check;
}

} // namespace gw
