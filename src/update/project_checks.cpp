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
void recordCompilation(const AppContext &context, const CommParameters &parameters, const CompileResult &compiled,
                       ProjectCheck &check)
{
    if (context.variant.number() == 7)
        noteCutDeviceName(parameters, check);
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

// The network as its editor loads it, with the map checked on the stream
// the compilation reads too: a map of full lists is the largest file of a
// project, read once. `map` is set once the network's files are read.
struct SavedNetwork {
    std::optional<ProfibusNetwork> network;
    QStringList failures;
    std::optional<BacnetMapCheck> map;
};

void loadNetworkBeforeItsMap(const AppContext &context, XmlFileCache &cache, SavedNetwork &saved)
{
    const bool lists = hasBacnetRules(context.variant);
    saved.failures = networkCheckFailures(context, &cache, &saved.network,
                                          lists ? ProfibusNetwork::BacnetLists::Skipped
                                                : ProfibusNetwork::BacnetLists::Read);
    if (!lists || !saved.network || !QFileInfo::exists(context.files.bacnetAccess))
        return;
    saved.map.emplace(saved.network->slaves, context.language);
    cache.addStreamReader(context.files.bacnetAccess, [map = &*saved.map](const QXmlStreamReader &reader, int depth) {
        map->element(reader, depth);
    });
}

// The map's stream, when nobody read it yet: a map that cannot be read
// stops the network's load, as it stops the editor's.
void readNetworkMap(const AppContext &context, XmlFileCache &cache, SavedNetwork &saved)
{
    if (!saved.map)
        return;
    if (const FileResult read = cache.streamToAddedReaders(context.files.bacnetAccess); !read) {
        saved.failures = QStringList{read.message};
        saved.network.reset();
        saved.map.reset();
    }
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

// Puts the unreadable file first, then one line per failure. It does not test whether there is
// anything to report: with both empty it still returns the heading, so callers decide beforehand
// whether a refusal is due.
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
    SavedNetwork saved;
    loadNetworkBeforeItsMap(context, cache, saved);
    // The compiler reads pargen.xml too: when it cannot be read, compiling
    // would only fail on it a second time.
    std::optional<CompileResult> compiled;
    if (compilation && check.unreadable.isEmpty())
        compiled = compileProject(context, SecretStore::user(), &cache);
    readNetworkMap(context, cache, saved);
    for (const QString &failure : saved.failures)
        check.failures << QStringLiteral("PROFIBUS Network: ") + failure;
    const BacnetCheck bacnet = bacnetChecks(context, &cache, saved.map ? &*saved.map : nullptr);
    check.failures << bacnet.failures;
    check.notes << bacnet.notes;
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
    if (compiled)
        recordCompilation(context, comm.parameters, *compiled, check);
    return check;
}

} // namespace gw
