#include "cli/check_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "cli/project_folder.h"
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

namespace gw::cli {

namespace {

// The Set Communication checks on pargen.xml, loaded as the dialog loads it.
// Returns false when the file cannot be loaded.
bool checkCommunication(const AppContext &context, QStringList &failures, QTextStream &err)
{
    const CommLoad load = loadCommParameters(context.files.commParameters, context.variant, SecretStore::user());
    if (!load.result) {
        err << load.result.message << '\n';
        return false;
    }
    for (int text : commCheckFailures(load.parameters))
        failures << QStringLiteral("Set Communication: ") + commCheckMessage(text, context.language).trimmed();
    return true;
}

// What Update Device would do with the saved files: a compilation error, a
// module left out; the cut device name is only reported.
void checkCompilation(const AppContext &context, QStringList &failures, QStringList &notes)
{
    const CompileResult compiled = compileProject(context);
    if (!compiled.ok) {
        failures << QStringLiteral("Update Device: ") + compiled.message;
        return;
    }
    for (const QString &warning : compiled.warnings)
        failures << QStringLiteral("Update Device: ") + warning;
    if (context.variant.number() != 7)
        return;
    const CommLoad load = loadCommParameters(context.files.commParameters, context.variant, SecretStore::user());
    const QString name = load.parameters.value(load.parameters.bacnetType() == kBacnetIp
                                                   ? QStringLiteral("BACnet_Device_Name")
                                                   : QStringLiteral("BACnet_Ser_NAME_STA"));
    if (name.size() > 16)
        notes << QStringLiteral("Note: the BACnet device name \"%1\" has %2 characters; the gateway keeps the first 16.")
                     .arg(name)
                     .arg(name.size());
}

// The slaves of the saved network; none when there is no network or it
// cannot be read (the network checks report that).
std::vector<Slave> savedSlaves(const AppContext &context)
{
    std::vector<Slave> slaves;
    if (QFileInfo::exists(context.files.network) && !readNetProfi(context.files.network, context.variant, slaves))
        slaves.clear();
    return slaves;
}

} // namespace

int checkCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: gwconfig check PROJECT_DIR\n";
        return 2;
    }
    if (!useProjectArgument(context, arguments[0], err))
        return 1;

    QStringList failures, notes;
    const bool readable = checkCommunication(context, failures, err);
    for (const QString &failure : networkCheckFailures(context))
        failures << QStringLiteral("PROFIBUS Network: ") + failure;
    failures << bacnetCheckFailures(context);
    if (context.variant.stepsAfterStep3().contains(Step::SetBacnetAccess)) {
        for (const QString &failure : bacnet_client::checkFailures(context.files, context.language))
            failures << QStringLiteral("Set BACnet Access: ") + failure;
        if (QFileInfo::exists(context.files.bacnetClientMap))
            notes << QStringLiteral("Note: the BACnet client map (BACnet_Master_Access.xml) is kept with the project "
                                    "but is not part of the bank files.");
    }
    if (context.variant.hasCanopenFiles())
        failures << canopen::checkFailures(context.files, canopen::slaveSizes(savedSlaves(context)), context.language);
    if (hasCanFrames(context.variant))
        failures << can_frames::checkFailures(savedSlaves(context), context.language);
    if (context.variant.stepsAfterStep3().contains(Step::Iec61850Access)) {
        for (const QString &failure : iec61850::checkFailures(context.files, context.language))
            failures << QStringLiteral("IEC61850 Access: ") + failure;
        const known_certificates::FileCheck known = known_certificates::checkFile(context.files.tlsKnownCertificates);
        for (const QString &failure : known.failures)
            failures << QStringLiteral("TLS Known Certificates: ") + failure;
        for (const QString &warning : known.warnings)
            notes << QStringLiteral("TLS Known Certificates: warning: ") + warning;
    }
    if (context.variant.hasDataOffsets())
        for (const QString &failure : data_offsets::checkFailures(context.files, context.variant, context.language))
            failures << QStringLiteral("Define Offset: ") + QString(failure).replace(QStringLiteral("\n\r"), QStringLiteral(" "));
    checkCompilation(context, failures, notes);
    for (const QString &line : failures + notes)
        out << line << '\n';
    return readable && failures.isEmpty() ? 0 : 1;
}

} // namespace gw::cli
