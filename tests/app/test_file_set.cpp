#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <functional>
#include <sys/stat.h>

#include "app/file_set.h"
#include "support/temp_home.h"
#include "support/tiny_disk.h"

namespace {

using gw::test::TempHome;

QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

QList<gw::FileToSave> newSet() { return {{"bank.bin", "new bank"}, {"bank2.bin", "new bank2"}}; }

// A project whose bin folder holds the old set, a file of the user's, a
// folder and a link to a file outside the project.
struct OldSet {
    TempHome home;
    QString bin = home.file("P/bin");

    OldSet()
    {
        home.write("P/bin/bank.bin", "old bank");
        home.write("P/bin/bank2.bin", "old bank2");
        home.write("P/bin/notes.txt", "kept");
        home.write("P/bin/read-back/bank.bin", "read back");
        home.write("outside/target", "outside");
        QFile::link(home.file("outside/target"), home.file("P/bin/link"));
    }

    void expectOldSetUnchanged() const
    {
        EXPECT_EQ(home.read("P/bin/bank.bin"), "old bank");
        EXPECT_EQ(home.read("P/bin/bank2.bin"), "old bank2");
        EXPECT_EQ(home.read("P/bin/notes.txt"), "kept");
        EXPECT_EQ(entriesOf(home.file("P")), QStringList({"bin"})); // no folder of the write left
    }
};

TEST(RequireRealFolder, CreatesAMissingFolderAndRefusesALinkOrAFile)
{
    TempHome home;
    home.write("outside/keep", "x");
    ASSERT_TRUE(QFile::link(home.file("outside"), home.file("linked")));
    ASSERT_TRUE(QFile::link(home.file("nowhere"), home.file("dangling")));
    home.write("file", "x");
    const struct {
        const char *folder;
        bool ok;
        QString message;
    } cases[] = {
        {"P/bin", true, {}},
        {"outside", true, {}},
        {"linked", false,
         home.file("linked") + " is a link to " + home.file("outside")
             + ", not a folder of its own: nothing is written through it. Replace the link by a folder."},
        {"dangling", false,
         home.file("dangling") + " is a link to " + home.file("nowhere")
             + ", not a folder of its own: nothing is written through it. Replace the link by a folder."},
        {"file", false, home.file("file") + " is not a folder"},
        {"file/bin", false, "Cannot create the folder " + home.file("file/bin") + ": Not a directory"},
    };
    for (const auto &c : cases) {
        const gw::FileResult r = gw::requireRealFolder(home.file(c.folder));
        EXPECT_EQ(r.ok, c.ok) << c.folder;
        EXPECT_EQ(r.message, c.message);
    }
    EXPECT_TRUE(QFileInfo(home.file("P/bin")).isDir());
    EXPECT_EQ(entriesOf(home.file("outside")), QStringList({"keep"}));
    EXPECT_FALSE(QFileInfo::exists(home.file("nowhere")));
}

TEST(ExchangeFolders, InOneStepOrByRenamesEachNameShowsTheOthersFiles)
{
    const std::function<std::error_code(const QString &, const QString &)> ways[] = {gw::exchangeFolders,
                                                                                     gw::exchangeFoldersByRenames};
    for (const auto &exchange : ways) {
        TempHome home;
        home.write("bin/bank.bin", "old");
        home.write("bin.new-abc123/bank.bin", "new");
        EXPECT_FALSE(exchange(home.file("bin.new-abc123"), home.file("bin")));
        EXPECT_EQ(home.read("bin/bank.bin"), "new");
        EXPECT_EQ(home.read("bin.new-abc123/bank.bin"), "old");
        EXPECT_EQ(entriesOf(home.path()), QStringList({"bin", "bin.new-abc123"}));
        const std::error_code missing = exchange(home.file("absent"), home.file("bin"));
        EXPECT_EQ(missing, std::errc::no_such_file_or_directory);
        EXPECT_EQ(home.read("bin/bank.bin"), "new");
    }
}

TEST(ReplaceFileSet, ReplacesTheSetAndKeepsEverythingElseAsItWas)
{
    OldSet old;
    ASSERT_TRUE(QFile::setPermissions(old.bin, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                   | QFileDevice::ReadGroup | QFileDevice::ExeGroup));
    const QFileDevice::Permissions binPermissions = QFile::permissions(old.bin);
    const QList<gw::FileToSave> set{{"bank.bin", "new bank"},
                                    {"bank2.bin", "new bank2", QFileDevice::ReadOwner | QFileDevice::WriteOwner}};
    ASSERT_TRUE(gw::replaceFileSet(old.bin, set));
    EXPECT_EQ(old.home.read("P/bin/bank.bin"), "new bank");
    EXPECT_EQ(old.home.read("P/bin/bank2.bin"), "new bank2");
    EXPECT_EQ(QFile::permissions(old.bin + "/bank2.bin") & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(old.home.read("P/bin/notes.txt"), "kept");
    EXPECT_EQ(old.home.read("P/bin/read-back/bank.bin"), "read back");
    EXPECT_EQ(QFileInfo(old.bin + "/link").symLinkTarget(), old.home.file("outside/target"));
    EXPECT_EQ(old.home.read("outside/target"), "outside");
    EXPECT_EQ(QFile::permissions(old.bin), binPermissions);
    EXPECT_EQ(entriesOf(old.home.file("P")), QStringList({"bin"})); // the old set is gone with its folder
    EXPECT_EQ(entriesOf(old.bin), QStringList({"bank.bin", "bank2.bin", "link", "notes.txt", "read-back"}));
}

TEST(ReplaceFileSet, AFileOfTheSetThatIsALinkIsReplacedAndItsTargetKept)
{
    OldSet old;
    ASSERT_TRUE(QFile::remove(old.bin + "/bank.bin"));
    ASSERT_TRUE(QFile::link(old.home.file("outside/target"), old.bin + "/bank.bin"));
    ASSERT_TRUE(gw::replaceFileSet(old.bin, newSet()));
    EXPECT_FALSE(QFileInfo(old.bin + "/bank.bin").isSymLink());
    EXPECT_EQ(old.home.read("P/bin/bank.bin"), "new bank");
    EXPECT_EQ(old.home.read("outside/target"), "outside");
}

// A failure at any step before the new folder takes the old one's place
// leaves the old set as it was, byte for byte, and nothing beside it.
TEST(ReplaceFileSet, AFailureBetweenTheFilesKeepsTheOldSetWhole)
{
    const struct {
        const char *name;
        std::function<void(const OldSet &)> prepare;
        QList<gw::FileToSave> set;
        QString message;
    } cases[] = {
        {"the second file cannot be written",
         [](const OldSet &) {},
         {{"bank.bin", "new bank"}, {"missing/bank2.bin", "new bank2"}},
         "Cannot write %1/missing/bank2.bin: No such file or directory"},
        {"an entry of the folder cannot be kept",
         [](const OldSet &old) { ASSERT_EQ(mkfifo(QFile::encodeName(old.bin + "/pipe").constData(), 0600), 0); },
         newSet(), "Cannot keep %1/pipe with the new files: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OldSet old;
        c.prepare(old);
        const gw::FileResult r = gw::replaceFileSet(old.bin, c.set);
        EXPECT_FALSE(r);
        EXPECT_TRUE(r.message.startsWith(QString(c.message).arg(old.bin))) << r.message.toStdString();
        old.expectOldSetUnchanged();
    }
}

TEST(ReplaceFileSet, WhatACrashLeftBesideTheFolderIsRemovedAndNothingElse)
{
    OldSet old;
    old.home.write("P/bin.new-Ab12Cd/bank.bin", "half new");
    old.home.write("P/bin.new-Ef34Gh-exchange/bank.bin", "old, in between");
    old.home.write("P/bin.new-firmware/image", "the user's");
    old.home.write("elsewhere/precious", "kept");
    ASSERT_TRUE(QFile::link(old.home.file("elsewhere"), old.home.file("P/bin.new-Ij56Kl")));
    ASSERT_TRUE(gw::replaceFileSet(old.bin, newSet()));
    EXPECT_EQ(entriesOf(old.home.file("P")), QStringList({"bin", "bin.new-firmware"}));
    EXPECT_EQ(old.home.read("elsewhere/precious"), "kept"); // a link is removed, not followed
    EXPECT_EQ(old.home.read("P/bin/bank.bin"), "new bank");
}

TEST(ReplaceFileSet, AFullDiskKeepsTheOldSetAndSaysWhy)
{
    gw::test::TinyDisk disk(QStringLiteral("256k"));
    if (!disk.mounted())
        GTEST_SKIP() << "a tiny tmpfs cannot be mounted here (needs root)";
    const QString bin = disk.file("P/bin");
    ASSERT_TRUE(gw::replaceFileSet(bin, {{"bank.bin", QByteArray(4608, 'o')}, {"bank2.bin", QByteArray(67840, 'o')}}));
    disk.fillUpTo(16 * 1024, 256 * 1024);
    const gw::FileResult r = gw::replaceFileSet(
        bin, {{"bank.bin", QByteArray(4608, 'n')}, {"bank2.bin", QByteArray(67840, 'n')}});
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Cannot write " + bin + "/bank2.bin: No space left on device");
    QFile bank(bin + "/bank.bin"), bank2(bin + "/bank2.bin");
    ASSERT_TRUE(bank.open(QIODevice::ReadOnly) && bank2.open(QIODevice::ReadOnly));
    EXPECT_EQ(bank.readAll(), QByteArray(4608, 'o'));
    EXPECT_EQ(bank2.readAll(), QByteArray(67840, 'o'));
    EXPECT_EQ(entriesOf(disk.file("P")), QStringList({"bin"}));
}

} // namespace
