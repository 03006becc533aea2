#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>

#include "app/folders.h"
#include "support/scoped_env.h"
#include "support/temp_home.h"

namespace gw {
namespace {

// Where the home folder is, for each way the tool may be started; the
// user's data folder lies in the test's own XDG_DATA_HOME.
TEST(Folders, HomeFolderOfEachKindOfCopy)
{
    test::TempHome root;
    const test::ScopedEnv data("XDG_DATA_HOME", root.file("data"));
    const test::ScopedEnv noHome("GWCONFIG_HOME", QString());
    const QString dataFolder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    ASSERT_TRUE(dataFolder.startsWith(root.file("data/")));
    QDir().mkpath(root.file("build"));
    QDir().mkpath(root.file("usr/bin"));
    QDir().mkpath(root.file("usr/lib/gwconfig"));
    QDir().mkpath(root.file("portable/bin"));
    QDir().mkpath(root.file("readonly"));
    QFile::setPermissions(root.file("readonly"), QFile::ReadOwner | QFile::ExeOwner);
    const bool canWriteReadOnly = QFileInfo(root.file("readonly")).isWritable(); // root can

    const struct {
        const char *name;
        QString option;
        QString environment;
        QString executableDir;
        QString home;
    } cases[] = {
        {"--home wins", root.file("chosen/"), root.file("env"), root.file("build"), root.file("chosen")},
        {"then GWCONFIG_HOME", {}, root.file("env"), root.file("build"), root.file("env")},
        {"the build tree's folder", {}, {}, root.file("build"), root.file("build")},
        {"a bin folder without lib/gwconfig", {}, {}, root.file("portable/bin"), root.file("portable/bin")},
        {"an installed copy, even when its folder is writable", {}, {}, root.file("usr/bin"), dataFolder},
        {"a folder that cannot be written",
         {},
         {},
         root.file("readonly"),
         canWriteReadOnly ? root.file("readonly") : dataFolder},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const test::ScopedEnv environment("GWCONFIG_HOME", c.environment);
        EXPECT_EQ(resolveHome(c.option, c.executableDir), c.home);
    }
    QFile::setPermissions(root.file("readonly"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace
} // namespace gw
