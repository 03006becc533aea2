/*
 * Checks that saving replaces a file whole or leaves the old one untouched with a message that
 * says why. The failures are real ones: a tiny file system that is filled up, and a folder that
 * does not exist. Further tests put symbolic links where a file is to be saved and look at both
 * ends afterwards, in one temporary folder for the project and one outside it. contentOf() and
 * entriesOf() read the state back without going through the functions under test.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <functional>

#include "app/xml_file.h"
#include "support/tiny_disk.h"

namespace {

// A file that cannot be opened reads as empty, so comparing with content that is not empty also
// proves that the file exists.
QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Hidden and system entries are listed too, so that a leftover with a leading dot is not missed;
// the order by name makes two listings comparable.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(AtomicSave, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    gw::test::TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tiny tmpfs cannot be mounted here (needs root)";
    const QByteArray good(2000, 'g');
    ASSERT_TRUE(gw::saveFileAtomically(disk.file("bank.bin"), good));
    // Old and new content use different letters, so even a partly overwritten file would differ
    // from the old one.
    const auto expectRefused = [&](qsizetype size) {
        const gw::FileResult r = gw::saveFileAtomically(disk.file("bank.bin"), QByteArray(size, 'n'));
        EXPECT_FALSE(r) << size;
        EXPECT_TRUE(r.message.endsWith("bank.bin: No space left on device")) << r.message.toStdString();
        EXPECT_EQ(contentOf(disk.file("bank.bin")), good);
    };
    disk.fillUpTo(1024);
    for (const qsizetype size : {qsizetype(3000), qsizetype(12000)})
        expectRefused(size);
    // With a few pages free, a larger file fills the disk in the middle of a
    // write, which then returns short without a reason of its own.
    disk.fillUpTo(8 * 1024);
    for (const qsizetype size : {qsizetype(20000), qsizetype(67840)})
        expectRefused(size);
    // bank.bin is one of the two; a temporary file left by one of the four refused saves would
    // raise the count.
    EXPECT_EQ(QDir(disk.file("")).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

TEST(AtomicSave, ASetOfFilesIsReplacedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("bank.bin");
    const QString second = dir.filePath("sub/bank2.bin"); // its folder is missing: cannot be written
    ASSERT_TRUE(gw::saveFileAtomically(first, "old"));
    // The order matters: the file that can be written comes first, so an implementation that
    // replaced files one by one would already have changed it when the second one fails.
    const gw::FileResult r = gw::saveFilesAtomically({{first, "new"}, {second, "new"}});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains("bank2.bin")) << r.message.toStdString();
    EXPECT_EQ(contentOf(first), "old");
}

// A project may come from anyone: a link where a writer saves a file is
// replaced by a regular file, whatever it points to, and what it points to
// stays as it was.
TEST(AtomicSave, ALinkAtThePathIsReplacedAndNeverWrittenThrough)
{
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(QByteArray("<Par_Gen><Profi_ID>3</Profi_ID></Par_Gen>")));
    constexpr auto ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    // Each writer gets the path of the link; the last member is the content expected there
    // afterwards.
    const struct {
        const char *name;
        std::function<gw::FileResult(const QString &)> write;
        QByteArray written;
    } writers[] =
        {
            {"saveFileAtomically", [](const QString &p) { return gw::saveFileAtomically(p, "new"); }, "new"},
            {"saveFileAtomically owner only",
             [&](const QString &p) { return gw::saveFileAtomically(p, "new", ownerOnly); }, "new"},
            {"saveXmlFile", [&](const QString &p) { return gw::saveXmlFile(p, doc); },
             "<Par_Gen><Profi_ID>3</Profi_ID></Par_Gen>"},
            {"saveFilesAtomically",
             [](const QString &p) {
        // The link is the second file of the set, so the replacing is also tested past the first
        // entry.
        return gw::saveFilesAtomically({{p + ".2", "two"}, {p, "new"}});
             },
             "new"},
    };
    // The target "nothing" makes a dangling link. QFile::exists() follows links and returns false
    // for it, so a writer relying on that would take the path for free.
    const struct {
        const char *name;
        const char *target;
        std::function<void(const QString &)> make;
    } targets[] = {
        {"a file", "pargen.xml", [](const QString &t) { ASSERT_TRUE(gw::saveFileAtomically(t, "outside")); }},
        {"nothing", "pargen.xml", [](const QString &) {}},
        {"a folder", "folder", [](const QString &t) { ASSERT_TRUE(QDir().mkdir(t)); }},
    };
    for (const auto &writer : writers)
        for (const auto &target : targets) {
            SCOPED_TRACE(std::string(writer.name) + " over a link to " + target.name);
            // New folders for each of the twelve pairs, so no run sees what an earlier one left.
            QTemporaryDir project, outside;
            const QString aim = outside.filePath(target.target);
            target.make(aim);
            const QStringList outsideBefore = entriesOf(outside.path());
            const QString link = project.filePath("pargen.xml");
            ASSERT_TRUE(QFile::link(aim, link));

            const gw::FileResult r = writer.write(link);
            ASSERT_TRUE(r) << r.message.toStdString();
            const QFileInfo info(link);
            // Both checks are needed: isFile() follows a link and would be true for an untouched
            // link to a file.
            EXPECT_FALSE(info.isSymLink());
            EXPECT_TRUE(info.isFile());
            EXPECT_EQ(contentOf(link), writer.written);
            if (QByteArray(writer.name).endsWith("owner only")) {
                // Qt reports the rights of the current user beside those of the owner. They are
                // masked out, so that any right for group or others still fails the comparison.
                EXPECT_EQ(QFile::permissions(link) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser), ownerOnly);
            }
            // For the dangling link this shows that the missing target was not created.
            EXPECT_EQ(entriesOf(outside.path()), outsideBefore);
            if (QFileInfo(aim).isFile()) {
                EXPECT_EQ(contentOf(aim), "outside");
            }
            if (QFileInfo(aim).isDir()) {
                EXPECT_TRUE(entriesOf(aim).isEmpty());
            }
            for (const QString &entry : entriesOf(project.path()))
                EXPECT_FALSE(entry.contains(".new-")) << entry.toStdString(); // no folder of the write left
        }
}

// An output the user names follows a link outside the project (it may be
// /dev/stdout or a file kept elsewhere) and replaces one inside it.
TEST(SaveNamedFile, FollowsALinkOutsideTheProjectOnly)
{
    QTemporaryDir project, outside;
    const QString target = outside.filePath("target.html");
    ASSERT_TRUE(gw::saveFileAtomically(target, "old"));

    const QString named = outside.filePath("report.html");
    ASSERT_TRUE(QFile::link(target, named));
    // The third argument is the project folder that decides the case: this link lies outside it,
    // so it stays a link and its target gets the new content.
    ASSERT_TRUE(gw::saveNamedFile(named, "new", project.path()));
    EXPECT_TRUE(QFileInfo(named).isSymLink());
    EXPECT_EQ(contentOf(target), "new");

    const QString planted = project.filePath("Report.html");
    ASSERT_TRUE(QFile::link(target, planted));
    ASSERT_TRUE(gw::saveNamedFile(planted, "report", project.path()));
    EXPECT_FALSE(QFileInfo(planted).isSymLink());
    EXPECT_EQ(contentOf(planted), "report");
    // Still the content of the first save, so "report" did not go through the link inside the
    // project.
    EXPECT_EQ(contentOf(target), "new");
}

TEST(SystemReason, TheFilesOwnReasonOrTheSystemsOne)
{
    QFile fresh; // no error of its own: "Unknown error"
    QFile missing(QStringLiteral("/nonexistent-folder/bank.bin"));
    // The failed open gives this file an error of its own, which must win over the ENOSPC passed
    // with it below.
    ASSERT_FALSE(missing.open(QIODevice::ReadOnly));
    const struct {
        const QFileDevice *file;
        int errorNumber;
        const char *reason;
    } cases[] = {
        {&fresh, ENOSPC, "No space left on device"},
        {&fresh, EIO, "Input/output error"},
        {&missing, ENOSPC, "No such file or directory"},
        {&fresh, 0, "Unknown error"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gw::systemReason(*c.file, c.errorNumber), c.reason) << c.errorNumber;
}

} // namespace
