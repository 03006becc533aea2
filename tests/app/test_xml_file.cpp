#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>

#include "app/xml_file.h"
#include "support/tiny_disk.h"

namespace {

QByteArray contentOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

TEST(AtomicSave, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    gw::test::TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tiny tmpfs cannot be mounted here (needs root)";
    const QByteArray good(2000, 'g');
    ASSERT_TRUE(gw::saveFileAtomically(disk.file("bank.bin"), good));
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
    EXPECT_EQ(QDir(disk.file("")).entryList(QDir::Files | QDir::Hidden).size(), 2); // no temporary file left
}

TEST(AtomicSave, ASetOfFilesIsReplacedWholeOrNotAtAll)
{
    QTemporaryDir dir;
    const QString first = dir.filePath("bank.bin");
    const QString second = dir.filePath("sub/bank2.bin"); // its folder is missing: cannot be written
    ASSERT_TRUE(gw::saveFileAtomically(first, "old"));
    const gw::FileResult r = gw::saveFilesAtomically({{first, "new"}, {second, "new"}});
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains("bank2.bin")) << r.message.toStdString();
    EXPECT_EQ(contentOf(first), "old");
}

TEST(SystemReason, TheFilesOwnReasonOrTheSystemsOne)
{
    QFile fresh; // no error of its own: "Unknown error"
    QFile missing(QStringLiteral("/nonexistent-folder/bank.bin"));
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
