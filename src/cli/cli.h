#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "app/variant.h"

namespace gw::cli {

// The program that runs the commands: gwconfig, which opens the window
// without a command, or gwconfig-cli, which has none.
struct Program {
    QString name;
    bool hasWindow = true;

    static Program window() { return {QStringLiteral("gwconfig"), true}; }
    static Program commandsOnly() { return {QStringLiteral("gwconfig-cli"), false}; }
};

// The global options, which come before the command, and the command's
// words with everything after them.
struct Invocation {
    Program program = Program::window();
    QString home;          // --home DIR, empty when not given
    bool help = false;     // --help, -h
    bool version = false;  // --version
    QStringList arguments; // the command and its arguments
    QString error;         // a malformed or unknown global option

    // A command is run: no error, no --help or --version, a command named.
    bool runsCommand() const { return error.isEmpty() && !help && !version && !arguments.isEmpty(); }

    // Nothing but --home given: gwconfig opens its window.
    bool opensWindow() const
    {
        return program.hasWindow && arguments.isEmpty() && !help && !version && error.isEmpty();
    }
};

// Reads the global options (--home DIR, --home=DIR, --help, --version) up
// to the first argument that is none: the command.
Invocation parseInvocation(const QStringList &arguments, const Program &program = Program::window());

// The program's help: global options and every command.
QString helpText(const Variant &variant, const Program &program = Program::window());

// The arguments that follow the program name.
QStringList argumentsAfterProgram(int argc, char **argv);

// The folder of the running executable, known before any application
// object exists.
QString executableDir(const char *argv0);

// Runs one command in a QCoreApplication, writing to stdout and stderr;
// returns the process exit code, 1 when the output could not be written.
int runHeadless(const Variant &variant, const Invocation &invocation, int argc, char **argv);

// Runs one command; returns the process exit code. `executableDir` is the
// folder of the running executable (the default home).
int execute(const Variant &variant, const Invocation &invocation, const QString &executableDir, QTextStream &out,
            QTextStream &err);

} // namespace gw::cli
