#include <gtest/gtest.h>

#include <QDirIterator>

#include "app/comon.h"
#include "app/projects.h"
#include "support/temp_home.h"

namespace {

class Projects : public ::testing::Test {
protected:
    void SetUp() override { comon.startUp(); }

    QStringList everythingUnderHome() const
    {
        QStringList all;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(home.path()).relativeFilePath(it.next());
        all.sort();
        return all;
    }

    gw::test::TempHome home;
    gw::Comon comon{gw::Variant::lookup(7), home.path()};
};

TEST_F(Projects, NewCreatesFolderWithBinAndOpensIt)
{
    ASSERT_EQ(gw::createProject(comon, "Plant 1"), 0);
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/Plant 1/bin")).isDir());
    EXPECT_EQ(comon.settings.Project_Name, "Plant 1");
    EXPECT_EQ(comon.Project_Dir, home.file("PROJECTS/Plant 1"));
    EXPECT_EQ(comon.files.File_Net_Profi, home.file("PROJECTS/Plant 1/Net_Profi.xml"));
}

struct BadNameCase {
    const char *name;
    QString input;
    int text;
};

class BadProjectNames : public Projects, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(BadProjectNames, AreRefusedAndCreateNothing)
{
    QDir().mkpath(home.file("PROJECTS/Existing"));
    const QStringList before = everythingUnderHome();
    const QString projectBefore = comon.Project_Dir;
    EXPECT_EQ(gw::createProject(comon, GetParam().input), GetParam().text);
    EXPECT_EQ(everythingUnderHome(), before);
    EXPECT_EQ(comon.Project_Dir, projectBefore);
    EXPECT_FALSE(comon.hasProject());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BadProjectNames,
    ::testing::Values(BadNameCase{"Empty", "", 28}, BadNameCase{"Exists", "Existing", 29},
                      BadNameCase{"Slash", "a/b", 28}, BadNameCase{"Backslash", "a\\b", 28},
                      BadNameCase{"DotDot", "..", 28}, BadNameCase{"Dot", ".", 28},
                      BadNameCase{"Escape", "../../outside", 28}, BadNameCase{"Absolute", "/tmp/outside", 28},
                      BadNameCase{"ControlCharacter", QString("a") + QChar(10) + "b", 28},
                      BadNameCase{"DriveLetter", "C:evil", 28}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Projects, OpenListsFoldersAndPreselectsTheOpenProject)
{
    for (const char *name : {"Alpha", "Boiler", "Chiller"})
        QDir().mkpath(home.file(QString("PROJECTS/") + name));
    home.write("PROJECTS/not-a-project.txt", "x");
    QStringList projects = gw::listProjects(comon.folders);
    QStringList sorted = projects;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"Alpha", "Boiler", "Chiller"}));

    EXPECT_EQ(gw::preselectedProject(projects, ""), 0);
    ASSERT_TRUE(gw::openProject(comon, "Boiler"));
    EXPECT_EQ(comon.settings.Project_Name, "\\Boiler");
    EXPECT_EQ(comon.Project_Dir, home.file("PROJECTS/Boiler"));
    EXPECT_EQ(gw::currentProjectFolderName(comon), "Boiler");
    EXPECT_EQ(projects.at(gw::preselectedProject(projects, "BOILER")), "Boiler");
    EXPECT_EQ(gw::preselectedProject(projects, "Gone"), 0);
    EXPECT_EQ(gw::preselectedProject({}, "Boiler"), -1);
}

TEST_F(Projects, OpenRefusesMissingOrEscapingFolders)
{
    EXPECT_FALSE(gw::openProject(comon, "Missing"));
    EXPECT_FALSE(gw::openProject(comon, ".."));
    EXPECT_FALSE(gw::openProject(comon, ""));
    EXPECT_FALSE(comon.hasProject());
}

} // namespace
