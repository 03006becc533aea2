#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/settings.h"
#include "support/temp_home.h"

using gw::readSettings;
using gw::ToolSettings;
using gw::writeSettings;

namespace {

// Passed without an extension; the files on disk carry this name with .xml or .ini added.
const char *const kBase = "gwcfg_pbm_eth";

// The home lasts just for this call. It holds no ini file, so the result comes from the XML or the
// defaults.
ToolSettings readXml(const QByteArray &xml)
{
    gw::test::TempHome home;
    home.write("gwcfg_pbm_eth.xml", xml);
    return readSettings(home.path(), kBase);
}

TEST(Settings, WriteGivesTheExactDocument)
{
    gw::test::TempHome home;
    ToolSettings s;
    s.projectName = "\\Plant A";
    s.deviceIp = "10.0.0.7";
    s.languageName = "Italiano";
    s.internetEnabled = true;
    ASSERT_TRUE(writeSettings(home.path(), kBase, s));
    // The whole text is compared, so element order, the missing XML declaration and the absence of
    // line breaks are all fixed. Flags are written as 1 and 0, also when off.
    EXPECT_EQ(home.read("gwcfg_pbm_eth.xml"),
              "<Conf_Settings><lastproj><projectname>\\Plant A</projectname></lastproj><Settings>"
              "<IP_ADDRESS>10.0.0.7</IP_ADDRESS><LANGUAGE>Italiano</LANGUAGE><INTERNET><ENABLE_INTERNET>1"
              "</ENABLE_INTERNET><ENABLE_UPDATE>0</ENABLE_UPDATE></INTERNET></Settings></Conf_Settings>");
    EXPECT_EQ(readSettings(home.path(), kBase), s);
}

// The settings are written at every exit; a file that holds them already is
// not replaced, one that differs is.
TEST(Settings, AFileHoldingTheSettingsIsLeftAsItIs)
{
    gw::test::TempHome home;
    ToolSettings s;
    s.deviceIp = "10.0.0.7";
    ASSERT_TRUE(writeSettings(home.path(), kBase, s));
    const QDateTime old(QDate(2020, 1, 1), QTime(12, 0));
    const auto modified = [&] { return QFileInfo(home.file("gwcfg_pbm_eth.xml")).lastModified(); };
    const auto age = [&] {
        QFile file(home.file("gwcfg_pbm_eth.xml"));
        return file.open(QIODevice::ReadWrite) && file.setFileTime(old, QFileDevice::FileModificationTime);
    };
    ASSERT_TRUE(age());

    ASSERT_TRUE(writeSettings(home.path(), kBase, s));
    EXPECT_EQ(modified(), old);

    s.deviceIp = "10.0.0.8";
    ASSERT_TRUE(writeSettings(home.path(), kBase, s));
    EXPECT_NE(modified(), old);
    EXPECT_EQ(readSettings(home.path(), kBase), s);
}

TEST(Settings, MissingFilesGiveDefaults)
{
    gw::test::TempHome home;
    const ToolSettings s = readSettings(home.path(), kBase);
    // The defaults come from ToolSettings itself, so a changed default there shows up in the
    // checks below.
    EXPECT_EQ(s, ToolSettings{});
    EXPECT_EQ(s.deviceIp, "192.168.2.205");
    EXPECT_EQ(s.languageName, "English");
    EXPECT_FALSE(s.internetEnabled || s.updateCheckEnabled);
}

struct XmlCase {
    const char *name;
    QByteArray xml;
    ToolSettings expected;
};

class SettingsXml : public ::testing::TestWithParam<XmlCase> {};

TEST_P(SettingsXml, Reads) { EXPECT_EQ(readXml(GetParam().xml), GetParam().expected); }

// Values are passed by position. The three strings have the same type, so swapping two of them
// would still compile and mix up the fields.
ToolSettings make(QString project, QString ip, QString language, bool internet, bool update)
{
    return ToolSettings{project, ip, language, internet, update};
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingsXml,
    ::testing::Values(
        XmlCase{"FlagsOnlyForExactlyOne",
                "<Conf_Settings><Settings><INTERNET><ENABLE_INTERNET> 1</ENABLE_INTERNET><ENABLE_UPDATE>true"
                "</ENABLE_UPDATE></INTERNET></Settings></Conf_Settings>",
                make("", "192.168.2.205", "English", false, false)},
        XmlCase{"MissingInternetElement",
                "<Conf_Settings><lastproj><projectname>P</projectname></lastproj><Settings><IP_ADDRESS>1.2.3.4"
                "</IP_ADDRESS></Settings></Conf_Settings>",
                make("P", "1.2.3.4", "English", false, false)},
        XmlCase{"MissingSettingsElement",
                "<Conf_Settings><lastproj><projectname>P</projectname></lastproj></Conf_Settings>",
                make("P", "192.168.2.205", "English", false, false)},
        XmlCase{"BothFlags",
                "<Conf_Settings><Settings><LANGUAGE>Deutsch</LANGUAGE><INTERNET><ENABLE_INTERNET>1</ENABLE_INTERNET>"
                "<ENABLE_UPDATE>1</ENABLE_UPDATE></INTERNET></Settings></Conf_Settings>",
                make("", "192.168.2.205", "Deutsch", true, true)},
        XmlCase{"NotWellFormedIsLikeMissing", "<Conf_Settings><Settings>",
                make("", "192.168.2.205", "English", false, false)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Settings, IniIsReadWhenNoXmlExistsAndXmlWinsAfterwards)
{
    gw::test::TempHome home;
    // The file holds a single backslash before Boiler, and it must come through unchanged instead
    // of being taken as an escape.
    home.write("gwcfg_pbm_eth.ini", "[lastproj]\r\nprojectname=\\Boiler\r\n[Settings]\r\nIP_ADDRESS=10.1.1.1\r\n");
    const ToolSettings fromIni = readSettings(home.path(), kBase);
    EXPECT_EQ(fromIni, make("\\Boiler", "10.1.1.1", "English", false, false));

    ToolSettings changed = fromIni;
    changed.deviceIp = "10.2.2.2";
    ASSERT_TRUE(writeSettings(home.path(), kBase, changed));
    // Both files exist now. The ini still holds the old address, so getting the changed one back
    // shows that the XML is read first.
    EXPECT_EQ(readSettings(home.path(), kBase), changed);
    EXPECT_TRUE(QFile::exists(home.file("gwcfg_pbm_eth.ini")));
}

TEST(Settings, IniWithoutKeysGivesEmptyAddress)
{
    gw::test::TempHome home;
    home.write("gwcfg_pbm_eth.ini", "[other]\nx=1\n");
    // Here the two formats differ: a missing address in an ini file reads as empty, while in XML
    // it reads as the default address. The language is English in both.
    EXPECT_EQ(readSettings(home.path(), kBase), make("", "", "English", false, false));
}

TEST(Settings, FailedWriteKeepsTheOldFile)
{
    gw::test::TempHome home;
    home.write("gwcfg_pbm_eth.xml", "<Conf_Settings/>");
    // The old file keeps its own write permission, so overwriting it in place would still work.
    // What fails is making a new file in the folder, and that is the failure expected below.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::ExeOwner);
    const gw::FileResult result = writeSettings(home.path(), kBase, ToolSettings{});
    // Put back before a skip can leave the test, so the folder does not stay read-only.
    QFile::setPermissions(home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (QFileInfo(home.path()).isWritable() && result.ok)
        GTEST_SKIP() << "running with rights that ignore folder permissions";
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("gwcfg_pbm_eth.xml"));
    EXPECT_EQ(home.read("gwcfg_pbm_eth.xml"), "<Conf_Settings/>");
}

// Start-up with a fresh home and with a stored project.
TEST(StartUp, FirstStartCreatesFoldersAndOpensNoProject)
{
    gw::test::TempHome home;
    gw::AppContext context(gw::Variant::lookup(7), home.path());
    context.startUp();
    for (const char *dir : {"MASTER", "PROJECTS", "SETTING", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(home.file(dir)).isDir()) << dir;
    EXPECT_FALSE(context.hasProject());
    // With no project open, projectDir is the PROJECTS folder itself, and the file paths are built
    // from there.
    EXPECT_EQ(context.projectDir, home.file("PROJECTS"));
    EXPECT_EQ(context.files.commParameters, home.file("PROJECTS/pargen.xml"));
    EXPECT_TRUE(context.files.pdoAccess.isEmpty());
}

struct StoredProjectCase {
    const char *name;
    const char *stored;
    bool folderExists;
    const char *projectName;
    // Appended directly to the PROJECTS path, so it starts with a slash. Empty means that no
    // project folder was opened.
    const char *projectDirUnderProjects;
};

class StoredProject : public ::testing::TestWithParam<StoredProjectCase> {};

TEST_P(StoredProject, OpensAtStart)
{
    const StoredProjectCase &c = GetParam();
    gw::test::TempHome home;
    if (c.folderExists)
        QDir().mkpath(home.file("PROJECTS/Boiler"));
    // The stored name goes into the XML without escaping, so a case must not use characters such
    // as < or &.
    home.write("gwcfg_pbm_eth.xml", QByteArray("<Conf_Settings><lastproj><projectname>") + c.stored
                                        + "</projectname></lastproj></Conf_Settings>");
    gw::AppContext context(gw::Variant::lookup(7), home.path());
    context.startUp();
    EXPECT_EQ(context.settings.projectName, QString::fromUtf8(c.projectName));
    EXPECT_EQ(context.projectDir, home.file("PROJECTS") + QString::fromUtf8(c.projectDirUnderProjects));
}

INSTANTIATE_TEST_SUITE_P(Cases, StoredProject,
                         ::testing::Values(StoredProjectCase{"WithBackslash", "\\Boiler", true, "\\Boiler", "/Boiler"},
                                           StoredProjectCase{"WithoutBackslash", "Boiler", true, "\\Boiler", "/Boiler"},
                                           StoredProjectCase{"FolderGone", "Boiler", false, "\\Boiler", ""},
                                           StoredProjectCase{"LeavingProjectsIsNotFollowed", "\\..", true, "\\..", ""}),
                         [](const auto &info) { return std::string(info.param.name); });

// The variants share one home, so from the second pass on startUp runs where an earlier start has
// already been. An empty path means that the variant has no such file.
TEST(StartUp, CanopenFilesOnlyForVariants8And13)
{
    gw::test::TempHome home;
    for (int v = 0; v < gw::Variant::kCount; ++v) {
        gw::AppContext context(gw::Variant::lookup(v), home.path());
        context.startUp();
        EXPECT_EQ(context.files.sdoServerAccess.isEmpty(), v != 8 && v != 13) << v;
    }
}

} // namespace
