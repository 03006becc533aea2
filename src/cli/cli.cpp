#include "cli/cli.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>

#include "app/app_context.h"
#include "app/folders.h"
#include "cli/check_command.h"
#include "cli/compile_command.h"
#include "cli/generate_command.h"
#include "cli/map_command.h"
#include "cli/update_command.h"
#include "update/ping.h"
#include "cli/gsd_command.h"

namespace gw::cli {

namespace {

constexpr int kUsageError = 2;

} // namespace

QStringList argumentsAfterProgram(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString executableDir(const char *argv0)
{
    // applicationDirPath needs an application object; before one exists the
    // path comes from /proc on Linux and argv[0] elsewhere.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

int runHeadless(const Variant &variant, const Invocation &invocation, int argc, char **argv)
{
    // The name places the user's data and key folders, as in the window.
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    return execute(variant, invocation, executableDir(argv[0]), out, err);
}

Invocation parseInvocation(const QStringList &arguments)
{
    Invocation inv;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        if (a == QStringLiteral("--home")) {
            if (i + 1 >= arguments.size() || arguments[i + 1].isEmpty()) {
                inv.error = QStringLiteral("--home needs a folder");
                return inv;
            }
            inv.home = arguments[++i];
        } else if (a.startsWith(QStringLiteral("--home="))) {
            inv.home = a.mid(7);
        } else {
            inv.arguments << a;
        }
    }
    return inv;
}

QString helpText(const Variant &variant)
{
    return QStringLiteral(
               "Usage: gwconfig [--home DIR] [COMMAND]\n"
               "\n"
               "%1 (%2 %3)\n"
               "Without a command the configurator window opens.\n"
               "\n"
               "Commands:\n"
               "  --version      print the configurator code and version\n"
               "  --help         print this help\n"
               "  compile PROJECT_DIR\n"
               "                 compile the project into PROJECT_DIR/bin/bank*.bin; one line per file,\n"
               "                 warnings on stderr; exit 0 written (warnings or not), 1 refused\n"
               "  dump BANK_FILE a readable decoding of a bank file; exit 1 for a file that is none\n"
               "  export-objects PROJECT_DIR OUTPUT.csv\n"
               "                 the BACnet object map as a semicolon-separated table\n"
               "  generate gsd|eds|gsdml PROJECT_DIR OUTPUT [--user-part TEXT] [--date YYYY-MM-DD]\n"
               "         [--time HH:MM]\n"
               "                 write the gateway's GSD, EDS or GSDML file (gsdml: OUTPUT is the folder)\n"
               "  gsd FILE       the decoded GSD file as JSON\n"
               "  report PROJECT_DIR OUTPUT.html\n"
               "                 the project's hand-over report: parameters, network, maps, bank files\n"
               "  ping ADDRESS   one echo request; exit 0 found, 1 not found, 2 error\n"
               "  update PROJECT_DIR --ip A.B.C.D [--firmware] [--read-firmware] [--configuration]\n"
               "         [--read-configuration] [--ping]\n"
               "                 compile, then start the updater as the Ethernet update dialog does\n"
               "  check PROJECT_DIR\n"
               "                 run the checks of the dialogs against the project's saved files\n"
               "                 and print each failure; exit 1 when one fails\n"
               "  map list PROJECT_DIR\n"
               "  map export PROJECT_DIR LIST OUT.csv [--slave ID]\n"
               "  map import PROJECT_DIR LIST IN.csv [--slave ID]\n"
               "                 the variant's map lists as CSV files; import writes the list only\n"
               "                 when every row passes the dialog's checks, else names each failure\n"
               "\n"
               "Options:\n"
               "  --home DIR     keep settings, projects and languages in DIR instead of the\n"
               "                 executable's folder (also: environment variable GWCONFIG_HOME)\n")
        .arg(variant.title(), variant.configuratorCode(), variant.version());
}

int execute(const Variant &variant, const Invocation &invocation, const QString &executableDir, QTextStream &out,
            QTextStream &err)
{
    if (!invocation.error.isEmpty()) {
        err << "gwconfig: " << invocation.error << "\n" << helpText(variant);
        return kUsageError;
    }
    const QString command = invocation.arguments.value(0);
    if (command == QStringLiteral("--version")) {
        out << variant.configuratorCode() << ' ' << variant.version() << '\n';
        return 0;
    }
    if (command == QStringLiteral("--help") || command == QStringLiteral("-h") || command.isEmpty()) {
        out << helpText(variant);
        return 0;
    }
    if (command == QStringLiteral("gsd"))
        return gsdCommand(invocation.arguments.mid(1), out, err);
    if (command == QStringLiteral("ping")) {
        if (invocation.arguments.size() != 2) {
            err << "usage: gwconfig ping ADDRESS\n";
            return kUsageError;
        }
        AppContext context(variant, resolveHome(invocation.home, executableDir));
        context.startUp();
        const PingOutcome outcome = pingOnce(invocation.arguments[1]);
        out << outcome.title(context) << '\n' << outcome.message(context) << '\n';
        return static_cast<int>(outcome.kind);
    }
    if (command == QStringLiteral("dump"))
        return dumpCommand(variant, invocation.arguments.mid(1), out, err);
    const QStringList rest = invocation.arguments.mid(1);
    using ProjectCommand = int (*)(AppContext &, const QStringList &, QTextStream &, QTextStream &);
    const std::pair<const char *, ProjectCommand> projectCommands[] = {
        {"check", checkCommand},
        {"compile", compileCommand},
        {"export-objects", exportObjectsCommand},
        {"generate", generateCommand},
        {"map", mapCommand},
        {"report", reportCommand},
        {"update", updateCommand}};
    for (const auto &[name, run] : projectCommands)
        if (command == QLatin1String(name)) {
            AppContext context(variant, resolveHome(invocation.home, executableDir));
            context.startUp();
            return run(context, rest, out, err);
        }
    err << "gwconfig: unknown command '" << command << "'\n\n" << helpText(variant);
    return kUsageError;
}

} // namespace gw::cli
