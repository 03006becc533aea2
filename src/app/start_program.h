#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace gw {

// What became of an external program started by startProgram.
struct ProgramOutcome {
    enum class Kind { NotStarted, Exited, Crashed, StillRunning };
    Kind kind = Kind::NotStarted;
    int exitCode = 0;
    QString reason; // why it did not start or crashed, from the system

    bool succeeded() const { return kind == Kind::Exited && exitCode == 0; }
    // One sentence for the user, naming the program.
    QString describe(const QString &program) const;
};

struct ProgramCall {
    QString program;
    QStringList arguments;
    QString workingDirectory; // empty: the tool's own
};

inline constexpr int kProgramWaitMs = 150000;

// Starts the program directly (no shell: every argument reaches it as one
// argument, whatever characters it holds) and waits until it ends or
// `waitMs` have passed. The event loop keeps running meanwhile so windows
// repaint; `onTick` is called with the elapsed milliseconds about ten times a
// second. A program still running after the wait is left running.
ProgramOutcome startProgram(const ProgramCall &call, int waitMs = kProgramWaitMs,
                             const std::function<void(qint64)> &onTick = {});

} // namespace gw
