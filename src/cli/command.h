#pragma once

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTextStream>
#include <memory>

#include "app/variant.h"

namespace gw {
class AppContext;
}

namespace gw::cli {

// One run of a command: its positional arguments (already counted against
// the command's), the options it was given, and where it writes.
class CommandCall {
public:
    CommandCall(const Variant &variant, const QString &home, const QString &executableDir, QTextStream &out,
                QTextStream &err);
    ~CommandCall();

    const Variant &variant;
    QStringList arguments;
    QCommandLineParser options;
    QTextStream &out;
    QTextStream &err;

    // The tool's context with its home folder resolved and set up, made on
    // first use: commands that read no home (gsd, dump) never create one.
    AppContext &context();

private:
    QString m_home;
    QString m_executableDir;
    std::unique_ptr<AppContext> m_context;
};

// A command of the command line. `name` is one word, or two for a member of
// a family of commands ("map list", "map export"): the dispatcher matches
// the words that follow the global options.
struct Command {
    QString name;
    QStringList arguments;             // the positional arguments, as the usage names them; "[NEW]" may be left out
    QList<QCommandLineOption> options; // the command's own options (--help is everyone's)
    QStringList requiredOptions;       // names of the options that must be given
    QString help;                      // what it does, sentences that the help wraps
    int (*run)(CommandCall &call) = nullptr;

    // "generate gsd|eds|gsdml PROJECT_DIR OUTPUT [--user-part TEXT] ..."
    QString usage() const;
};

// Every command, in the order of the help. A new command is one entry here
// (commands.cpp) and its function.
const QList<Command> &commands();

} // namespace gw::cli
