#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "app/variant.h"

namespace gw::cli {

// Options that come before the command.
struct Invocation {
    QString home;          // --home DIR, empty when not given
    QStringList arguments; // the command and its arguments
    QString error;         // a malformed option
};

// Takes the global options (--home DIR, --home=DIR) out of the arguments
// that follow the program name.
Invocation parseInvocation(const QStringList &arguments);

QString helpText(const Variant &variant);

// The arguments that follow the program name.
QStringList argumentsAfterProgram(int argc, char **argv);

// The folder of the running executable, known before any application
// object exists.
QString executableDir(const char *argv0);

// Runs one command in a QCoreApplication, writing to stdout and stderr;
// returns the process exit code.
int runHeadless(const Variant &variant, const Invocation &invocation, int argc, char **argv);

// Runs one command; returns the process exit code. `executableDir` is the
// folder of the running executable (the default home).
int execute(const Variant &variant, const Invocation &invocation, const QString &executableDir, QTextStream &out,
            QTextStream &err);

} // namespace gw::cli
