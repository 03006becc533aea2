/*
 * Runs an external program and turns its end into a ProgramOutcome. startProgram puts one
 * RunningProgram on the stack, waits in a local event loop for its end or the time limit, and lets
 * go of a program that outlasts the wait. A failed start, processFinished and detach each write
 * the outcome, so it has meaning after one of these. The ends reported by QProcess and the kill
 * timer both arrive through the event loop, which must therefore run between start and the
 * outcome.
 */
#include "app/start_program.h"

#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

namespace gw {

namespace {

constexpr int kTickMs = 100;
constexpr int kStartWaitMs = 30000;

// A program still running when its owner lets it go must not be killed by
// QProcess's destructor (an updater may be writing a device): it is parked
// here and deleted once it ends. The list stays reachable until the tool
// exits.
void leaveRunning(std::unique_ptr<QProcess> process)
{
    QProcess *p = process.release();
    // This must come before the new connections, which it would otherwise remove too. It cuts the
    // link to the RunningProgram, which may be gone when the process ends.
    p->disconnect();
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    static auto *parked = new QList<QProcess *>;
    parked->append(p);
    // The destroyed signal comes from the QObject base, when the QProcess part no longer exists,
    // so p serves here only as a value to look up.
    QObject::connect(p, &QObject::destroyed, [p] { parked->removeOne(p); });
}

} // namespace

// The order of the checks picks the wording: a missing path is also not a file, so existence comes
// first. A bare name is looked for in the current directory, not along PATH.
QString programStartObstacle(const QString &program)
{
    const QFileInfo file(program);
    if (!file.exists())
        return QStringLiteral("the file does not exist");
    if (!file.isFile())
        return QStringLiteral("it is a folder, not a program");
    if (!file.isExecutable())
        return QStringLiteral("the file is not executable (it lacks the permission to run)");
    return {};
}

QString ProgramOutcome::describe(const QString &program) const
{
    const QString name = QDir::toNativeSeparators(program);
    switch (kind) {
    case Kind::NotStarted:
        return QStringLiteral("The program %1 could not be started: %2.").arg(name, reason);
    case Kind::Crashed:
        return QStringLiteral("The program %1 stopped abnormally: %2.").arg(name, reason);
    case Kind::StillRunning:
        return QStringLiteral("The program %1 is still running after %2 seconds; it goes on in the background.")
            .arg(name)
            .arg(kProgramWaitMs / 1000);
    case Kind::Cancelled:
        return QStringLiteral("The program %1 was cancelled before it finished.").arg(name);
    case Kind::Exited:
        break;
    }
    return exitCode == 0 ? QStringLiteral("The program %1 finished successfully (exit code 0).").arg(name)
                         : QStringLiteral("The program %1 ended with exit code %2.").arg(name).arg(exitCode);
}

// The kill timer fires once per cancel. The check in its handler covers a process that ended or
// was detached in the meantime, when m_process may be null.
RunningProgram::RunningProgram(QObject *parent) : QObject(parent)
{
    m_killTimer = new QTimer(this);
    m_killTimer->setSingleShot(true);
    connect(m_killTimer, &QTimer::timeout, this, [this] {
        if (isRunning())
            m_process->kill();
    });
}

// Disconnecting before the wait matters: waitForFinished can emit finished, which would call
// processFinished on an object being destroyed.
RunningProgram::~RunningProgram()
{
    if (!isRunning())
        return;
    // The owner goes (the tool is closing): the program is asked to end and,
    // if it will not, killed, rather than left without anyone to report to.
    m_process->disconnect(this);
    m_process->terminate();
    // Blocks for up to 5000 ms, and as long again after the kill, so closing can take about 10
    // seconds at worst.
    if (!m_process->waitForFinished(kCancelGraceMs)) {
        m_process->kill();
        m_process->waitForFinished(kCancelGraceMs);
    }
}

// Can be called again after a run has ended, as the outcome and the cancel flag are reset. No run
// may be in progress: replacing the QProcess destroys the old one, and that kills its program.
bool RunningProgram::start(const ProgramCall &call)
{
    m_outcome = ProgramOutcome{};
    m_cancelling = false;
    if (const QString obstacle = programStartObstacle(call.program); !obstacle.isEmpty()) {
        m_outcome.reason = obstacle;
        return false;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProgram(call.program);
    m_process->setArguments(call.arguments);
    m_process->setProcessChannelMode(QProcess::ForwardedChannels);
    m_process->setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!call.workingDirectory.isEmpty())
        m_process->setWorkingDirectory(call.workingDirectory);
    m_process->start();
    // Blocks without an event loop until the system reports the start. The file is checked again
    // on failure because a plain obstacle tells the user more than the system's error text.
    if (!m_process->waitForStarted(kStartWaitMs)) {
        const QString obstacle = programStartObstacle(call.program);
        m_outcome.reason = obstacle.isEmpty()
                               ? QStringLiteral("the system refused to start it (%1)").arg(m_process->errorString())
                               : obstacle;
        m_process.reset();
        return false;
    }
    // The clock starts after the wait for the start, so elapsedMs and the limit in startProgram
    // leave out the time spent launching.
    m_clock.start();
    connect(m_process.get(), &QProcess::finished, this, &RunningProgram::processFinished);
    return true;
}

bool RunningProgram::isRunning() const { return m_process && m_process->state() != QProcess::NotRunning; }

// Returns at once; processFinished sets the outcome later. A second call changes nothing, so it
// neither extends nor shortens the grace period already running.
void RunningProgram::cancel(int graceMs)
{
    if (!isRunning() || m_cancelling)
        return;
    m_cancelling = true;
    m_process->terminate();
    m_killTimer->start(graceMs);
}

// Afterwards m_process is null: isRunning is false, finished is not emitted for this run and the
// destructor has nothing to end. Stopping the timer also drops the kill of a pending cancel.
void RunningProgram::detach()
{
    if (!isRunning())
        return;
    m_killTimer->stop();
    m_outcome.kind = ProgramOutcome::Kind::StillRunning;
    leaveRunning(std::move(m_process));
}

void RunningProgram::processFinished()
{
    m_killTimer->stop();
    // Tested first because a program that was killed reports CrashExit and would otherwise count
    // as Crashed.
    if (m_cancelling) {
        m_outcome.kind = ProgramOutcome::Kind::Cancelled;
    } else if (m_process->exitStatus() == QProcess::CrashExit) {
        m_outcome.kind = ProgramOutcome::Kind::Crashed;
        m_outcome.reason = m_process->errorString();
    } else {
        m_outcome.kind = ProgramOutcome::Kind::Exited;
        m_outcome.exitCode = m_process->exitCode();
    }
    // Emitted last, so that a receiver reading outcome() finds it complete.
    emit finished();
}

ProgramOutcome startProgram(const ProgramCall &call, int waitMs, const std::function<void(qint64)> &onTick)
{
    RunningProgram program;
    if (!program.start(call))
        return program.outcome();

    QEventLoop loop;
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(&program, &RunningProgram::finished, &loop, &QEventLoop::quit);
    // The limit is checked only on a tick: with waitMs = 250 the ticks at about 100 and 200 ms
    // pass and the one at 300 ms ends the wait.
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (onTick)
            onTick(program.elapsedMs());
        if (program.elapsedMs() >= waitMs)
            loop.quit();
    });
    tick.start();
    // A quit before exec has no effect, so entering the loop for a program that has already ended
    // would wait for the whole limit.
    if (program.isRunning())
        loop.exec();
    // The state decides, not what ended the loop. Without detach, the destructor of the local
    // object would terminate the program on return.
    if (program.isRunning())
        program.detach();
    return program.outcome();
}

} // namespace gw
