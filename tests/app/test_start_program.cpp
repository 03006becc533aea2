#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QTimer>

#include "app/start_program.h"
#include "support/temp_home.h"

using gw::ProgramCall;
using gw::ProgramOutcome;
using gw::startProgram;

namespace {

TEST(StartProgram, ReportsExitCode)
{
    const ProgramOutcome ok = startProgram({"/bin/sh", {"-c", "exit 0"}, {}});
    EXPECT_EQ(ok.kind, ProgramOutcome::Kind::Exited);
    EXPECT_TRUE(ok.succeeded());
    // A non-zero exit code is still kind Exited, because the program did run; callers tell success
    // from failure by succeeded() or exitCode.
    const ProgramOutcome failed = startProgram({"/bin/sh", {"-c", "exit 3"}, {}});
    EXPECT_EQ(failed.kind, ProgramOutcome::Kind::Exited);
    EXPECT_EQ(failed.exitCode, 3);
    EXPECT_TRUE(failed.describe("/bin/sh").contains("exit code 3"));
}

TEST(StartProgram, MissingProgramIsNotStartedWithReason)
{
    const ProgramOutcome outcome = startProgram({"/nonexistent/updater.exe", {}, {}});
    EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::NotStarted);
    EXPECT_FALSE(outcome.reason.isEmpty());
    EXPECT_TRUE(outcome.describe("/nonexistent/updater.exe").contains("/nonexistent/updater.exe"));
}

TEST(StartProgram, ArgumentsReachTheProgramWithoutAShell)
{
    gw::test::TempHome home;
    const QString marker = home.file("marker");
    // Quotes, blanks and shell characters stay inside their one argument.
    const QString tricky = QStringLiteral("a b\"; touch %1; echo '$(x)").arg(marker);
    const QString out = home.file("out");
    const ProgramOutcome outcome = startProgram(
        {"/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}, home.path()});
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(QString::fromUtf8(home.read("out")), tricky);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(StartProgram, LeavesALongProgramRunningAfterTheWait)
{
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    // Waits at most 300 ms for a program that sleeps for 2 s, and counts the calls of the progress
    // function meanwhile.
    const ProgramOutcome outcome = startProgram({"/bin/sleep", {"2"}, {}}, 300, [&](qint64) { ++ticks; });
    EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::StillRunning);
    // Less than the 2 s sleep, so the call must have returned while the program was still running.
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_GT(ticks, 0);
}

TEST(StartProgram, CancelTerminatesAndReportsCancelled)
{
    QElapsedTimer clock;
    clock.start();
    gw::RunningProgram program;
    ASSERT_TRUE(program.start({"/bin/sleep", {"30"}, {}}));
    EXPECT_TRUE(program.isRunning());
    QEventLoop loop;
    QObject::connect(&program, &gw::RunningProgram::finished, &loop, &QEventLoop::quit);
    // A quit sent before exec() has no effect, so finished has to be emitted after cancel()
    // returns, or the loop would hang.
    program.cancel();
    loop.exec();
    EXPECT_FALSE(program.isRunning());
    EXPECT_EQ(program.outcome().kind, ProgramOutcome::Kind::Cancelled);
    EXPECT_TRUE(program.outcome().describe("/bin/sleep").contains("cancelled"));
    // Far below the 30 s sleep, so the program cannot have ended by itself.
    EXPECT_LT(clock.elapsed(), 10000);
}

TEST(StartProgram, CancelKillsAProgramThatIgnoresTheRequest)
{
    gw::RunningProgram program;
    // The shell ignores SIGTERM; only the kill after the grace period ends it.
    ASSERT_TRUE(program.start({"/bin/sh", {"-c", "trap '' TERM; while :; do sleep 0.1; done"}, {}}));
    QEventLoop loop;
    QObject::connect(&program, &gw::RunningProgram::finished, &loop, &QEventLoop::quit);
    // Keeps a kill that does not happen from hanging the test; the loop then ends and the checks
    // below fail.
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    program.cancel(200);
    loop.exec();
    EXPECT_FALSE(program.isRunning());
    EXPECT_EQ(program.outcome().kind, ProgramOutcome::Kind::Cancelled);
}

TEST(StartProgram, AProgramThatMayNotRunIsNamedInWords)
{
    gw::test::TempHome home;
    home.write("updater.exe", "#!/bin/sh\nexit 0\n");
    // The script itself is valid, so the missing execute permission is the one thing that stops
    // it.
    QFile(home.file("updater.exe")).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const ProgramOutcome outcome = startProgram({home.file("updater.exe"), {}, {}});
    EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::NotStarted);
    const QString said = outcome.describe(home.file("updater.exe"));
    EXPECT_TRUE(said.contains(home.file("updater.exe"))) << said.toStdString();
    EXPECT_TRUE(said.contains("not executable")) << said.toStdString();
    // The name of the system call must not appear in the text, which has to say the reason in
    // words.
    EXPECT_FALSE(said.contains("execvp"));
}

} // namespace
