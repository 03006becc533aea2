// Entry point: the configurator window when started without a command, the
// command line when given one.

#include <QApplication>
#include <QCoreApplication>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>

#include "app/app_context.h"
#include "app/folders.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "cli/cli.h"

namespace {

constexpr int kProductVariant = GWCONFIG_VARIANT;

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

bool hasDisplay()
{
#if defined(Q_OS_LINUX)
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

int runCommandLine(const gw::Variant &variant, const gw::cli::Invocation &invocation, const QString &exeDir)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    return gw::cli::execute(variant, invocation, exeDir, out, err);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    const gw::Variant variant = gw::Variant::lookup(kProductVariant);
    const gw::cli::Invocation invocation = gw::cli::parseInvocation(argumentsAfterProgram(argc, argv));
    const QString exeDir = executableDir(argv[0]);

    if (!invocation.arguments.isEmpty() || !invocation.error.isEmpty()) {
        QCoreApplication app(argc, argv);
        return runCommandLine(variant, invocation, exeDir);
    }
    if (!hasDisplay()) {
        QTextStream err(stderr);
        err << "gwconfig: there is no display to show the configurator window on (DISPLAY and WAYLAND_DISPLAY "
               "are not set).\nStart it on a desktop, or use one of its commands:\n\n";
        err.flush();
        QTextStream out(stdout);
        out << gw::cli::helpText(variant);
        return 1;
    }

    QApplication app(argc, argv);
    gw::nameApplication();
    gw::AppContext context(variant, gw::resolveHome(invocation.home, exeDir));
    gw::MainWindow window(context);
    window.show();
    return QApplication::exec();
}
