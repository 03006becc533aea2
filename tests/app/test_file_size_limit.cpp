#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>

#include "app/xml_file.h"
#include "app/xml_tree.h"
#include "support/temp_home.h"

namespace {

using gw::FileResult;

// A file of `size` bytes that takes no room on the disk (none is written).
void makeSparseFile(const QString &path, qint64 size)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    ASSERT_TRUE(file.resize(size));
}

struct Reader {
    const char *name;
    std::function<FileResult(const QString &)> read;
};

const Reader kProjectFileReaders[] =
    {
        {"readWholeFile",
         [](const QString &path) {
    QByteArray bytes;
    return gw::readWholeFile(path, bytes);
         }},
        {"loadXmlFile",
         [](const QString &path) {
    QDomDocument doc;
    return gw::loadXmlFile(path, doc);
         }},
             {"XmlTree::load", [](const QString &path) { return gw::XmlTree().load(path); }},
             {"readRowElements",
              [](const QString &path) { return gw::readRowElements(path, 10, "the list", [](const QDomElement &) {}); }},
             };

// The size alone refuses the file: a sparse file of zeros read through
// would be refused as XML instead.
TEST(FileSizeLimit, EveryProjectFileReaderRefusesAFileAboveItBeforeReadingIt)
{
    gw::test::TempHome home;
    makeSparseFile(home.file("Net_Profi.xml"), 70 * gw::kMebibyte);
    for (const Reader &reader : kProjectFileReaders) {
        SCOPED_TRACE(reader.name);
        const FileResult r = reader.read(home.file("Net_Profi.xml"));
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message, QDir::toNativeSeparators(home.file("Net_Profi.xml"))
                                 + " is 70.0 MiB; a project file is at most 64 MiB");
    }
}

TEST(FileSizeLimit, TheLimitItselfIsAllowed)
{
    gw::test::TempHome home;
    makeSparseFile(home.file("at.xml"), gw::kProjectFileLimit.bytes);
    makeSparseFile(home.file("above.xml"), gw::kProjectFileLimit.bytes + 1);
    EXPECT_TRUE(gw::checkFileSize(home.file("at.xml"), gw::kProjectFileLimit));
    EXPECT_EQ(gw::checkFileSize(home.file("above.xml"), gw::kProjectFileLimit).message,
              QDir::toNativeSeparators(home.file("above.xml")) + " is 64.0 MiB; a project file is at most 64 MiB");
    EXPECT_TRUE(gw::checkFileSize(home.file("missing.xml"), gw::kProjectFileLimit));
}

// A device has no size to check and never ends: no reader takes it for a
// project file, and reading an open one stops at the limit.
TEST(FileSizeLimit, DeviceIsNoProjectFileAndIsReadNoFurtherThanTheLimit)
{
    if (!QFile::exists("/dev/zero"))
        GTEST_SKIP() << "no /dev/zero here";
    for (const Reader &reader : kProjectFileReaders) {
        SCOPED_TRACE(reader.name);
        EXPECT_EQ(reader.read("/dev/zero").message, "Cannot read /dev/zero: it is not a file");
    }
    QFile zero("/dev/zero");
    ASSERT_TRUE(zero.open(QIODevice::ReadOnly));
    QByteArray bytes;
    const FileResult r = gw::readWithinLimit(zero, {gw::kMebibyte, "a test file"}, bytes);
    EXPECT_EQ(r.message, "/dev/zero holds more than 1 MiB; a test file is at most 1 MiB");
    EXPECT_TRUE(bytes.isEmpty());
}

} // namespace
