/*
 * Carries out a whole device update: check the project, compile it, optionally ping the device,
 * then run the updater. Each stage must succeed before the next starts, so the device is not
 * written from a project that fails its checks or does not compile. A bad address gives exit code
 * 2, any later failure 1.
 */
#include "cli/update_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/value_text.h"
#include "cli/project_folder.h"
#include "update/ping.h"
#include "update/project_checks.h"
#include "update/updater_call.h"

namespace gw::cli {

namespace {

constexpr int kUsage = 2;

// Without any of the four operations named, all four run, as the dialog's
// boxes are all ticked at first.
UpdateOptions chosenOperations(const QCommandLineParser &options)
{
    const UpdateOptions chosen{options.isSet(QStringLiteral("firmware")), options.isSet(QStringLiteral("read-firmware")),
                               options.isSet(QStringLiteral("configuration")),
                               options.isSet(QStringLiteral("read-configuration"))};
    // --ping is not counted as an operation, so --ip with --ping alone still runs all four.
    const bool anyChosen = chosen.firmware || chosen.readFirmware || chosen.configuration || chosen.readConfiguration;
    return anyChosen ? chosen : UpdateOptions{};
}

} // namespace

int updateCommand(CommandCall &call)
{
    const QString &project = call.arguments[0];
    const QString ip = call.options.value(QStringLiteral("ip"));
    QTextStream &out = call.out;
    QTextStream &err = call.err;
    // Checked first, before a home folder is set up or the project locked.
    if (!splitIp(ip).valid) {
        err << "gwconfig update: " << ip << " is not a valid IP address\n";
        return kUsage;
    }
    AppContext &context = call.context();
    if (!useProjectArgument(context, project, err))
        return 1;
    // Kept until the function returns, so the project stays locked while the updater runs too.
    const std::unique_ptr<ProjectLock> lock = lockProjectForWriting(context, err);
    if (!lock)
        return 1;
    // The checks of the dialogs first, as the Update Device step runs them.
    if (const ProjectCheck check = checkProject(context, false); !check.passed()) {
        err << check.updateRefusal() << '\n';
        return 1;
    }
    QStringList warnings;
    QString written;
    if (const FileResult compiled = compileForUpdate(context, &warnings, &written); !compiled) {
        err << compiled.message << '\n';
        return 1;
    }
    for (const QString &warning : warnings)
        err << "warning: " << warning << '\n';
    out << written << '\n';
    // By now the project is compiled and its output reported; a device that does not answer only
    // keeps the updater from starting.
    if (call.options.isSet(QStringLiteral("ping"))) {
        const PingOutcome outcome = pingOnce(ip);
        if (outcome.kind != PingOutcome::Kind::Found) {
            err << outcome.title(context) << '\n' << outcome.message(context) << '\n';
            return 1;
        }
    }
    UpdateRequest request;
    request.ip = ip;
    request.options = chosenOperations(call.options);
    // Read from the project's own parameters, so useProjectArgument must have run before.
    request.bacnetType = readBacnetType(context.files.commParameters);
    const UpdateRun run = runUpdate(context, request);
    (run.succeeded() ? out : err) << run.message() << '\n';
    return run.succeeded() ? 0 : 1;
}

} // namespace gw::cli
