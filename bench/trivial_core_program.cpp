// The floor of a headless command: a QCoreApplication that prints a line.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTextStream(stdout) << "CFM408 1.201\n";
    return 0;
}
