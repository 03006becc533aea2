/*
 * Writes compiled bank files into the bin folder of a project and checks what the disk holds
 * afterwards, including the cases where links or a failing file stand in the way. The fixture
 * compiles one project and lays an older set of files under it; each of its tests then alters the
 * folder and calls writeBankFiles. The last test stands apart: it compiles a project with and
 * without a BACnet client map and compares the messages.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/app_context.h"
#include "compiler/compile_project.h"
#include "support/comm_file.h"
#include "support/temp_home.h"
#include "update/project_checks.h"

using namespace gw;

namespace {

// A variant-7 project "P" compiled in memory, its bin folder holding an
// older set.
class WriteBankFiles : public ::testing::Test {
protected:
    // This is SetUp and not a constructor because ASSERT_TRUE returns from the function, which a
    // constructor does not allow; a failure here also keeps the test body from running.
    void SetUp() override
    {
        context.useProjectFolder(project);
        home.write("P/pargen.xml", test::commParametersXml(7));
        compiled = compileProject(context);
        ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
        home.write("P/bin/bank.bin", "old bank");
        home.write("P/bin/bank2.bin", "old bank2");
        home.write("outside/target", "outside");
    }

    void expectOldSetUnchanged() const
    {
        EXPECT_EQ(home.read("P/bin/bank.bin"), "old bank");
        EXPECT_EQ(home.read("P/bin/bank2.bin"), "old bank2");
        // The listing includes hidden entries, so a temporary folder or file left beside bin would
        // show up too.
        EXPECT_EQ(QDir(home.file("P")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList({"bin", "pargen.xml"}));
    }

    // First member, because the initialisers of project, bin and context call it.
    test::TempHome home;
    QString project = home.file("P");
    QString bin = home.file("P/bin");
    AppContext context{Variant::lookup(7), home.path()};
    CompileResult compiled;
};

TEST_F(WriteBankFiles, ABinThatIsALinkIsRefusedAndNothingIsWrittenWhereItPoints)
{
    // QFile::link does not replace anything that exists, so the folder must be gone before the
    // link takes its name.
    ASSERT_TRUE(QDir(bin).removeRecursively());
    QDir().mkpath(home.file("elsewhere"));
    ASSERT_TRUE(QFile::link(home.file("elsewhere"), bin));
    const FileResult r = writeBankFiles(project, compiled.files);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, bin + " is a link to " + home.file("elsewhere")
                             + ", not a folder of its own: nothing is written through it. Replace the link by a folder.");
    EXPECT_TRUE(QDir(home.file("elsewhere")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    EXPECT_TRUE(QFileInfo(bin).isSymLink());
}

TEST_F(WriteBankFiles, ABankFileThatIsALinkBecomesARegularFileAndItsTargetIsKept)
{
    for (const char *name : {"bank.bin", "bank2.bin"})
        ASSERT_TRUE(QFile::remove(bin + '/' + name));
    ASSERT_TRUE(QFile::link(home.file("outside/target"), bin + "/bank.bin"));
    // This link dangles: a write that followed it would create outside/absent, which the last
    // check rules out.
    ASSERT_TRUE(QFile::link(home.file("outside/absent"), bin + "/bank2.bin"));
    ASSERT_TRUE(writeBankFiles(project, compiled.files));
    for (int i : {0, 1}) {
        const QFileInfo written(bin + '/' + compiled.files[i].name);
        EXPECT_FALSE(written.isSymLink()) << i;
        EXPECT_EQ(home.read("P/bin/" + compiled.files[i].name), compiled.files[i].bytes) << i;
    }
    EXPECT_EQ(home.read("outside/target"), "outside");
    EXPECT_FALSE(QFileInfo::exists(home.file("outside/absent")));
}

// A file of the set that cannot be written, after the first was: the
// message says why and that the bank files are the old ones.
TEST_F(WriteBankFiles, AFailureBetweenTheFilesSaysTheOldSetIsUnchanged)
{
    QList<BankFile> files = compiled.files;
    // bin has no folder named missing, so the second file fails after the first one has been dealt
    // with; bank.bin must still have its old content.
    files[1].name = "missing/bank2.bin";
    const FileResult r = writeBankFiles(project, files);
    EXPECT_FALSE(r);
    EXPECT_EQ(r.message, "Cannot write " + bin + "/missing/bank2.bin: No such file or directory. The bank files in "
                             + bin + " are unchanged.");
    expectOldSetUnchanged();
}

TEST_F(WriteBankFiles, AnotherFileInBinStaysAndTheOldSetIsReplacedWhole)
{
    home.write("P/bin/readback.bin", "read back from the device");
    ASSERT_TRUE(writeBankFiles(project, compiled.files));
    EXPECT_EQ(home.read("P/bin/bank.bin"), compiled.files[0].bytes);
    EXPECT_EQ(home.read("P/bin/bank2.bin"), compiled.files[1].bytes);
    EXPECT_EQ(home.read("P/bin/readback.bin"), "read back from the device");
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"bin", "pargen.xml"}));
}

// The BACnet client accesses of variant 9 have no place in the bank files:
// compiling says so, once, and only when there are some.
TEST(CompileProject, TheClientMapOfVariantNineIsSaidNotToBeSent)
{
    test::TempHome home;
    AppContext context(Variant::lookup(9), home.path());
    context.useProjectFolder(home.file("P"));
    home.write("P/pargen.xml", test::commParametersXml(9));
    // The run without the map is the reference: no warning and no note.
    const CompileResult without = compileProject(context);
    ASSERT_TRUE(without.ok) << without.message.toStdString();
    EXPECT_TRUE(without.warnings.isEmpty() && without.notes.isEmpty());
    home.write("P/BACnet_Master_Access.xml", "<BACnet_Master_Access/>");
    const CompileResult with = compileProject(context);
    ASSERT_TRUE(with.ok);
    EXPECT_TRUE(with.warnings.isEmpty()); // nothing to correct: check passes
    EXPECT_EQ(with.notes, QStringList{"BACnet_Master_Access.xml: the BACnet client accesses are kept with the project "
                                      "and checked, but the bank files have no place for them: Update Device does "
                                      "not send them"});
    const ProjectCheck check = checkProject(context, true);
    EXPECT_TRUE(check.passed()) << check.failures.join('\n').toStdString();
    // filter keeps the notes that contain the file name, so a remark given twice would count 2.
    EXPECT_EQ(check.notes.filter("BACnet_Master_Access.xml").size(), 1); // said once
}

} // namespace
