// Entry point: the configurator window when started without a command, the
// command line when given one.

#include <QApplication>
#include <QTextStream>
#include <cstdio>

#include "app/app_context.h"
#include "app/folders.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "cli/cli.h"

namespace {

// The variant is fixed at build time by the GWCONFIG_VARIANT macro; window and command line both
// work with the one looked up from it.
constexpr int kProductVariant = GWCONFIG_VARIANT;

bool hasDisplay()
{
#if defined(Q_OS_LINUX)
    // QT_QPA_PLATFORM counts as well, since it can select a Qt platform such as offscreen that
    // needs no display.
    return qEnvironmentVariableIsSet("DISPLAY") || qEnvironmentVariableIsSet("WAYLAND_DISPLAY")
           || qEnvironmentVariableIsSet("QT_QPA_PLATFORM");
#else
    return true;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    const gw::Variant variant = gw::Variant::lookup(kProductVariant);
    const gw::cli::Invocation invocation = gw::cli::parseInvocation(gw::cli::argumentsAfterProgram(argc, argv));
    if (!invocation.opensWindow())
        return gw::cli::runHeadless(variant, invocation, argc, argv);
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
    gw::AppContext context(variant, gw::resolveHome(invocation.home, gw::cli::executableDir(argv[0])));
    gw::MainWindow window(context);
    window.show();
    return QApplication::exec();
}
