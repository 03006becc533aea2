#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QProcess;
class QTimer;

namespace gw {

// What became of an external program started by startProgram.
struct ProgramOutcome {
    enum class Kind { NotStarted, Exited, Crashed, StillRunning, Cancelled };
    Kind kind = Kind::NotStarted;
    int exitCode = 0;
    QString reason; // why it did not start or crashed, in words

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
// How long a cancelled program is given to end after the request to
// terminate before it is killed.
inline constexpr int kCancelGraceMs = 5000;

// Why `program` cannot be started, in words, before trying: it is missing,
// a folder, or not executable. Empty when nothing speaks against a start.
QString programStartObstacle(const QString &program);

// One run of an external program, started directly (no shell: every
// argument reaches it as one argument, whatever characters it holds). It
// reports its end through `finished`; `cancel` asks the program to end and
// kills it when it has not after the grace period. A run still going when
// this object is destroyed is ended the same way, so no program outlives
// its owner unseen.
class RunningProgram : public QObject {
    Q_OBJECT
public:
    explicit RunningProgram(QObject *parent = nullptr);
    ~RunningProgram() override;

    // False when the program could not be started; outcome() says why.
    bool start(const ProgramCall &call);
    bool isRunning() const;
    // Asks the program to terminate, then kills it after `graceMs`. The
    // outcome becomes Cancelled once it has ended.
    void cancel(int graceMs = kCancelGraceMs);
    bool isCancelling() const { return m_cancelling; }
    qint64 elapsedMs() const { return m_clock.isValid() ? m_clock.elapsed() : 0; }
    const ProgramOutcome &outcome() const { return m_outcome; }
    // Hands the process over to the tool: it goes on without an owner and
    // is deleted once it ends (the program is not stopped).
    void detach();

signals:
    void finished();

private:
    void processFinished();

    std::unique_ptr<QProcess> m_process;
    QTimer *m_killTimer = nullptr;
    QElapsedTimer m_clock;
    ProgramOutcome m_outcome;
    bool m_cancelling = false;
};

// Starts the program and waits until it ends or `waitMs` have passed. The
// event loop keeps running meanwhile so windows repaint; `onTick` is called
// with the elapsed milliseconds about ten times a second. A program still
// running after the wait is left running (StillRunning).
ProgramOutcome startProgram(const ProgramCall &call, int waitMs = kProgramWaitMs,
                            const std::function<void(qint64)> &onTick = {});

} // namespace gw
