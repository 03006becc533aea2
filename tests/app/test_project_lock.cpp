/*
 * Checks who gets the lock on a project folder when another process holds it, when this process
 * already does, when its holder was killed and when no lock file can be made. tryLock() takes the
 * lock, and after a failure refusal() holds the sentence that says why. openProjectAccess() puts
 * that sentence to the user as a question, while lockForCommand() just hands back a refusal.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QSysInfo>

#include "app/project_lock.h"
#include "support/lock_holder.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

using gw::ProjectLock;

namespace {

class ProjectLockTest : public ::testing::Test {
protected:
    // The folder must exist before a lock file can be made in it. home is already built here,
    // since members are initialised before the constructor body runs.
    ProjectLockTest() { QDir().mkpath(project()); }
    QString project() const { return home.file("PROJECTS/Plant"); }
    QString lockFile() const { return project() + "/.gwconfig.lock"; }
    // The start of the refusal that names the holder.
    QString heldBy(const QString &program, qint64 pid) const
    {
        // Stops before the time, which a test cannot know in advance, so callers compare only the
        // start of the message.
        return "The project " + QDir::toNativeSeparators(project()) + " is open in " + program + " (process "
               + QString::number(pid) + " on " + QSysInfo::machineHostName() + ", since ";
    }

    gw::test::TempHome home;
};

TEST_F(ProjectLockTest, SecondProgramIsRefusedWithTheHolderNamed)
{
    gw::test::LockHolder holder(project());
    // Without this check a holder that failed to start would let tryLock() below succeed and blame
    // the wrong side.
    ASSERT_TRUE(holder.locked());
    ProjectLock mine(project());
    EXPECT_FALSE(mine.tryLock());
    EXPECT_FALSE(mine.isLocked());
    EXPECT_TRUE(mine.refusal().startsWith(heldBy("project_lock_holder", holder.processId())))
        << mine.refusal().toStdString();

    holder.release();
    // The same object may try again after a refusal.
    EXPECT_TRUE(mine.tryLock()) << mine.refusal().toStdString();
    EXPECT_TRUE(QFileInfo::exists(lockFile()));
}

// A program killed while it held the lock leaves its lock file behind:
// the next one takes it over.
TEST_F(ProjectLockTest, LockOfAProgramThatEndedIsTakenOver)
{
    gw::test::LockHolder holder(project());
    ASSERT_TRUE(holder.locked());
    holder.kill();
    // Makes sure there really is a left-over file; otherwise the test would only show an ordinary
    // first lock.
    ASSERT_TRUE(QFileInfo::exists(lockFile()));

    ProjectLock mine(project());
    EXPECT_TRUE(mine.tryLock()) << mine.refusal().toStdString();
    QFile file(lockFile());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The first line of the lock file is the holder's process id, so this shows that the file now
    // belongs to this process.
    EXPECT_EQ(file.readLine().trimmed(), QByteArray::number(QCoreApplication::applicationPid()));
}

TEST_F(ProjectLockTest, OneHolderInAProcessTooAndTheFileGoesWithIt)
{
    {
        // The inner block ends the life of both locks before the file is looked for. The refusal
        // names this test program itself as the holder.
        ProjectLock first(project());
        ASSERT_TRUE(first.tryLock());
        ProjectLock second(project());
        EXPECT_FALSE(second.tryLock());
        EXPECT_TRUE(second.refusal().startsWith(heldBy("core_tests", QCoreApplication::applicationPid())))
            << second.refusal().toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(lockFile()));
}

TEST_F(ProjectLockTest, FolderWhereNoLockCanBeMade)
{
    // This folder is never created, so the reason given is the lock file and not another holder.
    ProjectLock lock(home.file("PROJECTS/Gone"));
    EXPECT_FALSE(lock.tryLock());
    EXPECT_EQ(lock.refusal(), "The lock file .gwconfig.lock cannot be made in the project folder "
                                  + QDir::toNativeSeparators(home.file("PROJECTS/Gone")) + ".");
}

// The window's way in: the lock when it is free, else the user's answer.
TEST_F(ProjectLockTest, WindowOpensALockedProjectReadOnlyOnlyWhenTheUserSaysSo)
{
    gw::test::LockHolder holder(project());
    ASSERT_TRUE(holder.locked());
    // The lock is null for both answers because the holder keeps it. Yes gives an opened,
    // read-only project; no gives one that is neither opened nor read-only.
    for (const bool answer : {true, false}) {
        SCOPED_TRACE(answer);
        gw::test::ScriptedPrompt prompt;
        prompt.answers = {answer};
        const gw::ProjectAccess access = gw::openProjectAccess(project(), prompt);
        EXPECT_EQ(access.opened, answer);
        EXPECT_EQ(access.readOnly(), answer);
        EXPECT_EQ(access.lock, nullptr);
        ASSERT_EQ(prompt.shown.size(), 1);
        EXPECT_TRUE(prompt.shown[0].startsWith("question: " + heldBy("project_lock_holder", holder.processId())))
            << prompt.shown[0].toStdString();
        EXPECT_TRUE(prompt.shown[0].endsWith("Open the project read-only, to look at it without changing it?"));
        if (answer) {
            EXPECT_TRUE(access.readOnlyReason.startsWith(heldBy("project_lock_holder", holder.processId())));
        }
    }
    QString refused;
    // No prompt is passed in: a command cannot choose read-only, so it gets null and the reason in
    // the string.
    EXPECT_EQ(gw::lockForCommand(project(), refused), nullptr);
    EXPECT_TRUE(refused.endsWith("A command that writes into the project runs only while no other program has it "
                                 "open."));

    holder.release();
    // No answer is scripted, as a free project must open for writing without a question.
    gw::test::ScriptedPrompt prompt;
    const gw::ProjectAccess access = gw::openProjectAccess(project(), prompt);
    EXPECT_TRUE(access.opened);
    EXPECT_FALSE(access.readOnly());
    ASSERT_NE(access.lock, nullptr);
    EXPECT_TRUE(access.lock->isLocked());
    EXPECT_EQ(prompt.shown, QStringList());
}

} // namespace
