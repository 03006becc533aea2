#include <gtest/gtest.h>

#include <QDirIterator>

#include "app/app_context.h"
#include "app/projects.h"
#include "support/temp_home.h"

namespace {

class Projects : public ::testing::Test {
protected:
    // The refusal tests rely on a context that has started with no project open.
    void SetUp() override { context.startUp(); }

    QStringList everythingUnderHome() const
    {
        QStringList all;
        QDirIterator it(home.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            all << QDir(home.path()).relativeFilePath(it.next());
        all.sort();
        return all;
    }

    // Declared before context, which takes its path: members are built in this order and destroyed
    // in reverse.
    gw::test::TempHome home;
    gw::AppContext context{gw::Variant::lookup(7), home.path()};
};

TEST_F(Projects, NewCreatesFolderWithBinAndOpensIt)
{
    ASSERT_EQ(gw::createProject(context, "Plant 1"), 0);
    EXPECT_TRUE(QFileInfo(home.file("PROJECTS/Plant 1/bin")).isDir());
    EXPECT_EQ(context.settings.projectName, "Plant 1");
    EXPECT_EQ(context.projectDir, home.file("PROJECTS/Plant 1"));
    EXPECT_EQ(context.files.network, home.file("PROJECTS/Plant 1/Net_Profi.xml"));
}

struct BadNameCase {
    const char *name;
    QString input;
    // The value createProject returns: 0 for success, 29 when the folder exists and 28 for a name
    // that cannot be used.
    int text;
};

class BadProjectNames : public Projects, public ::testing::WithParamInterface<BadNameCase> {};

TEST_P(BadProjectNames, AreRefusedAndCreateNothing)
{
    // Made before the snapshot, so the Exists case has a folder to collide with and that folder
    // does not count as a change.
    QDir().mkpath(home.file("PROJECTS/Existing"));
    const QStringList before = everythingUnderHome();
    const QString projectBefore = context.projectDir;
    EXPECT_EQ(gw::createProject(context, GetParam().input), GetParam().text);
    EXPECT_EQ(everythingUnderHome(), before);
    EXPECT_EQ(context.projectDir, projectBefore);
    EXPECT_FALSE(context.hasProject());
}

INSTANTIATE_TEST_SUITE_P(Cases, BadProjectNames,
                         ::testing::Values(BadNameCase{"Empty", "", 28}, BadNameCase{"Exists", "Existing", 29},
                                           BadNameCase{"Slash", "a/b", 28}, BadNameCase{"Backslash", "a\\b", 28},
                                           BadNameCase{"DotDot", "..", 28}, BadNameCase{"Dot", ".", 28},
                                           BadNameCase{"Escape", "../../outside", 28},
                                           BadNameCase{"Absolute", "/tmp/outside", 28},
                                           BadNameCase{"ControlCharacter", QString("a") + QChar(10) + "b", 28},
                                           BadNameCase{"DriveLetter", "C:evil", 28},
                                           BadNameCase{"BlanksAround", " .. ", 28},
                                           BadNameCase{"TrailingBlank", "Plant ", 28},
                                           BadNameCase{"RightToLeftOverride", QString("a") + QChar(0x202E) + "b", 28}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Projects, OpenListsFoldersAndPreselectsTheOpenProject)
{
    for (const char *name : {"Alpha", "Boiler", "Chiller"})
        QDir().mkpath(home.file(QString("PROJECTS/") + name));
    home.write("PROJECTS/not-a-project.txt", "x");
    QStringList projects = gw::listProjects(context.folders);
    // The order of the list is left open, so a sorted copy is compared. The original stays as it
    // is, because preselectedProject returns an index into it.
    QStringList sorted = projects;
    sorted.sort();
    EXPECT_EQ(sorted, QStringList({"Alpha", "Boiler", "Chiller"}));

    EXPECT_EQ(gw::preselectedProject(projects, ""), 0);
    ASSERT_TRUE(gw::openProject(context, "Boiler"));
    // Opening stores the name with a leading backslash, while createProject stored a plain "Plant
    // 1". currentProjectFolderName gives the name without it.
    EXPECT_EQ(context.settings.projectName, "\\Boiler");
    EXPECT_EQ(context.projectDir, home.file("PROJECTS/Boiler"));
    EXPECT_EQ(gw::currentProjectFolderName(context), "Boiler");
    // The match ignores case. An unknown or empty name falls back to index 0, and an empty list
    // gives -1, which must not be used as an index.
    EXPECT_EQ(projects.at(gw::preselectedProject(projects, "BOILER")), "Boiler");
    EXPECT_EQ(gw::preselectedProject(projects, "Gone"), 0);
    EXPECT_EQ(gw::preselectedProject({}, "Boiler"), -1);
}

TEST_F(Projects, OpenRefusesMissingOrEscapingFolders)
{
    EXPECT_FALSE(gw::openProject(context, "Missing"));
    EXPECT_FALSE(gw::openProject(context, ".."));
    EXPECT_FALSE(gw::openProject(context, ""));
    EXPECT_FALSE(context.hasProject());
}

} // namespace
