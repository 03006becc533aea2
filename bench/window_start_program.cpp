// The configurator's window start as gwconfig does it (same libraries, same
// main window), quitting as soon as the window has been shown and the events
// of its mapping were handled. The home folder is the first argument.
#include <QApplication>
#include <QTimer>

#include "app/app_context.h"
#include "shell/main_window.h"

int main(int argc, char **argv)
{
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    QApplication app(argc, argv);
    const gw::Variant variant = gw::Variant::lookup(7);
    gw::AppContext context(variant, argc > 1 ? QString::fromLocal8Bit(argv[1]) : QApplication::applicationDirPath());
    gw::MainWindow window(context);
    window.show();
    QTimer::singleShot(0, &app, &QCoreApplication::quit);
    return QApplication::exec();
}
