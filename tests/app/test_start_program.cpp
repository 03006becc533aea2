#include <gtest/gtest.h>

#include <QElapsedTimer>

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
    const ProgramOutcome outcome =
        startProgram({"/bin/sh", {"-c", "printf '%s' \"$1\" > \"$2\"", "sh", tricky, out}, home.path()});
    ASSERT_TRUE(outcome.succeeded());
    EXPECT_EQ(QString::fromUtf8(home.read("out")), tricky);
    EXPECT_FALSE(QFile::exists(marker));
}

TEST(StartProgram, LeavesALongProgramRunningAfterTheWait)
{
    QElapsedTimer clock;
    clock.start();
    int ticks = 0;
    const ProgramOutcome outcome = startProgram({"/bin/sleep", {"2"}, {}}, 300, [&](qint64) { ++ticks; });
    EXPECT_EQ(outcome.kind, ProgramOutcome::Kind::StillRunning);
    EXPECT_LT(clock.elapsed(), 1900);
    EXPECT_GT(ticks, 0);
}

} // namespace
