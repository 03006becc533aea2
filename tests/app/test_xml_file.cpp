/*
 * Checks that a failed atomic save leaves the earlier bytes in place and names the cause in its
 * message. One test runs out of space on a tiny tmpfs. The other saves two files of which the
 * second cannot be written, and expects the first to keep its old content.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "app/xml_file.h"

namespace {

// A tmpfs of 32 KiB mounted for one test; needs root.
class TinyDisk {
public:
    TinyDisk()
    {
        if (!m_dir.isValid())
            return;
        m_mounted = QProcess::execute("mount", {"-t", "tmpfs", "-o", "size=32k", "tmpfs", m_dir.path()}) == 0;
    }
    // The destructor body runs before the members are destroyed, so the tmpfs is unmounted before
    // QTemporaryDir removes its folder.
    ~TinyDisk()
    {
        if (m_mounted)
            QProcess::execute("umount", {m_dir.path()});
    }
    bool mounted() const { return m_mounted; }
    QString file(const QString &name) const { return m_dir.filePath(name); }

    // Fills the disk up to about `leave` free bytes.
    void fillUpTo(qint64 leave) const
    {
        QFile filler(file("filler"));
        if (!filler.open(QIODevice::WriteOnly))
            return;
        const QByteArray block(1024, 'x');
        // 64 blocks of 1 KiB are twice the disk's size, so a write fails before the loop runs out.
        // Without the flush a block could sit in QFile's buffer and still count as written.
        for (int i = 0; i < 64; ++i)
            if (filler.write(block) != block.size() || !filler.flush())
                break;
        filler.close();
        filler.resize(std::max<qint64>(0, filler.size() - leave));
    }

private:
    QTemporaryDir m_dir;
    bool m_mounted = false;
};

TEST(AtomicSave, AFullDiskKeepsTheOldFileAndSaysWhy)
{
    TinyDisk disk;
    if (!disk.mounted())
        GTEST_SKIP() << "a tiny tmpfs cannot be mounted here (needs root)";
    const QByteArray good(2000, 'g');
    ASSERT_TRUE(gw::saveFileAtomically(disk.file("bank.bin"), good));
    disk.fillUpTo(1024);
    for (const qsizetype size : {qsizetype(3000), qsizetype(12000)}) {
        const gw::FileResult r = gw::saveFileAtomically(disk.file("bank.bin"), QByteArray(size, 'n'));
        EXPECT_FALSE(r) << size;
        EXPECT_TRUE(r.message.contains("No space left on device")) << r.message.toStdString();
        QFile f(disk.file("bank.bin"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), good);
    }
    // The two files are bank.bin and filler. Hidden files are listed too, so a leftover with a
    // leading dot would be counted.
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
    QFile f(first);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "old");
}

} // namespace
