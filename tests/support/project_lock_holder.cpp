// The other program of the project lock tests: takes the lock of the
// project folder named by its argument, says "locked" on its standard
// output and holds the lock until a line arrives on its standard input (or
// it is killed, leaving the lock file of a process that has ended).

#include <QCoreApplication>
#include <cstdio>

#include "app/project_lock.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Named as the configurator's programs name themselves.
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    if (argc != 2)
        return 2;
    gw::ProjectLock lock(QString::fromLocal8Bit(argv[1]));
    if (!lock.tryLock()) {
        std::fprintf(stderr, "%s\n", qPrintable(lock.refusal()));
        return 1;
    }
    std::fputs("locked\n", stdout);
    std::fflush(stdout);
    char line[16];
    return std::fgets(line, sizeof line, stdin) ? 0 : 3;
}
