#include "app/start_program.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QTimer>
#include <memory>

namespace gw {

namespace {

constexpr int kTickMs = 100;
constexpr int kStartWaitMs = 30000;

// A program still running when the wait ends must not be killed by QProcess's
// destructor (an updater may be writing a device): it is parked here and
// deleted once it ends. The list stays reachable until the tool exits.
void leaveRunning(std::unique_ptr<QProcess> process)
{
    QProcess *p = process.release();
    QObject::connect(p, &QProcess::finished, p, &QObject::deleteLater);
    static auto *parked = new QList<QProcess *>;
    parked->append(p);
    QObject::connect(p, &QObject::destroyed, [p] { parked->removeOne(p); });
}

} // namespace

QString ProgramOutcome::describe(const QString &program) const
{
    const QString name = QDir::toNativeSeparators(program);
    switch (kind) {
    case Kind::NotStarted:
        return QStringLiteral("The program %1 could not be started: %2").arg(name, reason);
    case Kind::Crashed:
        return QStringLiteral("The program %1 stopped abnormally: %2").arg(name, reason);
    case Kind::StillRunning:
        return QStringLiteral("The program %1 is still running after %2 seconds; it goes on in the background.")
            .arg(name)
            .arg(kProgramWaitMs / 1000);
    case Kind::Exited:
        break;
    }
    return exitCode == 0 ? QStringLiteral("The program %1 ended successfully.").arg(name)
                         : QStringLiteral("The program %1 ended with exit code %2.").arg(name).arg(exitCode);
}

ProgramOutcome startProgram(const ProgramCall &call, int waitMs, const std::function<void(qint64)> &onTick)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(call.program);
    process->setArguments(call.arguments);
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setInputChannelMode(QProcess::ForwardedInputChannel);
    if (!call.workingDirectory.isEmpty())
        process->setWorkingDirectory(call.workingDirectory);

    ProgramOutcome outcome;
    process->start();
    if (!process->waitForStarted(kStartWaitMs)) {
        outcome.reason = process->errorString();
        return outcome;
    }

    QElapsedTimer clock;
    clock.start();
    QEventLoop loop;
    QTimer tick;
    tick.setInterval(kTickMs);
    QObject::connect(process.get(), &QProcess::finished, &loop, &QEventLoop::quit);
    QObject::connect(&tick, &QTimer::timeout, &loop, [&] {
        if (onTick)
            onTick(clock.elapsed());
        if (clock.elapsed() >= waitMs)
            loop.quit();
    });
    tick.start();
    if (process->state() != QProcess::NotRunning)
        loop.exec();

    if (process->state() != QProcess::NotRunning) {
        outcome.kind = ProgramOutcome::Kind::StillRunning;
        leaveRunning(std::move(process));
        return outcome;
    }
    if (process->exitStatus() == QProcess::CrashExit) {
        outcome.kind = ProgramOutcome::Kind::Crashed;
        outcome.reason = process->errorString();
        return outcome;
    }
    outcome.kind = ProgramOutcome::Kind::Exited;
    outcome.exitCode = process->exitCode();
    return outcome;
}

} // namespace gw
