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

struct UpdateArguments {
    QString project;
    QString ip;
    UpdateOptions options;
    bool ping = false;
    QString error;
};

// Without any of the four operations named, all four run, as the dialog's
// boxes are all ticked at first.
UpdateArguments parseUpdateArguments(const QStringList &arguments)
{
    UpdateArguments a;
    UpdateOptions chosen{false, false, false, false};
    bool anyChosen = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &arg = arguments[i];
        bool *option = arg == QStringLiteral("--firmware")             ? &chosen.firmware
                       : arg == QStringLiteral("--read-firmware")      ? &chosen.readFirmware
                       : arg == QStringLiteral("--configuration")      ? &chosen.configuration
                       : arg == QStringLiteral("--read-configuration") ? &chosen.readConfiguration
                                                                       : nullptr;
        if (option) {
            *option = anyChosen = true;
        } else if (arg == QStringLiteral("--ping")) {
            a.ping = true;
        } else if (arg == QStringLiteral("--ip") && i + 1 < arguments.size()) {
            a.ip = arguments[++i];
        } else if (!arg.startsWith(QStringLiteral("--")) && a.project.isEmpty()) {
            a.project = arg;
        } else {
            a.error = QStringLiteral("unexpected argument '%1'").arg(arg);
        }
    }
    if (anyChosen)
        a.options = chosen;
    if (a.error.isEmpty() && (a.project.isEmpty() || a.ip.isEmpty()))
        a.error = QStringLiteral("a project folder and --ip A.B.C.D are needed");
    return a;
}

} // namespace

int updateCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    const UpdateArguments a = parseUpdateArguments(arguments);
    if (!a.error.isEmpty()) {
        err << "gwconfig update: " << a.error << "\n"
            << "usage: gwconfig update PROJECT_DIR --ip A.B.C.D [--firmware] [--read-firmware] [--configuration] "
               "[--read-configuration] [--ping]\n";
        return kUsage;
    }
    if (!splitIp(a.ip).valid) {
        err << "gwconfig update: " << a.ip << " is not a valid IP address\n";
        return kUsage;
    }
    if (!useProjectArgument(context, a.project, err))
        return 1;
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
    if (a.ping) {
        const PingOutcome outcome = pingOnce(a.ip);
        if (outcome.kind != PingOutcome::Kind::Found) {
            err << outcome.title(context) << '\n' << outcome.message(context) << '\n';
            return 1;
        }
    }
    UpdateRequest request;
    request.ip = a.ip;
    request.options = a.options;
    request.bacnetType = readBacnetType(context.files.commParameters);
    const UpdateRun run = runUpdate(context, request);
    (run.succeeded() ? out : err) << run.message() << '\n';
    return run.succeeded() ? 0 : 1;
}

} // namespace gw::cli
