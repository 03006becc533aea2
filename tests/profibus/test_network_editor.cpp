#include <gtest/gtest.h>

#include "app/app_context.h"
#include "profibus/network_editor.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

Slave slave(const char *model, int id, int modbusAddress = 0, bool broadcast = false)
{
    Slave d;
    d.modelName = model;
    d.address = id;
    d.modbusAddress = modbusAddress;
    d.sendBroadcast = broadcast;
    return d;
}

struct CheckCase {
    const char *name;
    int variant;
    std::vector<Slave> devices;
    const char *message; // nullptr: passes
};

class CheckIds : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CheckIds, FirstFailureAsShown)
{
    const CheckCase &c = GetParam();
    const LanguageTable texts;
    const auto failure = checkAddresses(c.devices, Variant::lookup(c.variant), texts);
    EXPECT_EQ(failure.value_or("(passes)"), c.message ? QString::fromUtf8(c.message) : QString("(passes)"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CheckIds,
    ::testing::Values(CheckCase{"Empty", 7, {}, nullptr},
                      CheckCase{"Distinct", 7, {slave("A", 5), slave("B", 6)}, nullptr},
                      CheckCase{"SameAddress",
                                7,
                                {slave("A", 5), slave("C", 7), slave("B", 5)},
                                "Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\""},
                      CheckCase{"ModbusIgnoredInVariant7", 7, {slave("A", 5, 1), slave("B", 6, 1)}, nullptr},
                      CheckCase{"SameModbusAddress",
                                0,
                                {slave("A", 5, 1), slave("B", 6, 1)},
                                "Error!! Device \"A\" has the same Modbus ID of the device \"B\""},
                      CheckCase{"ProfibusBeforeModbus",
                                1,
                                {slave("A", 5, 1), slave("B", 5, 1)},
                                "Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\""},
                      CheckCase{"OneBroadcast", 7, {slave("A", 5, 0, true), slave("B", 6)}, nullptr},
                      CheckCase{"QuotedNamesAreShownOnce",
                                7,
                                {slave("\"ET 200S  \"", 5), slave(" \"DP/DP\" ", 5)},
                                "Error!! Device \"ET 200S\" has the same PROFIBUS ID of the device \"DP/DP\""},
                      CheckCase{"TwoBroadcasts",
                                7,
                                {slave("A", 5, 0, true), slave("B", 6, 0, true)},
                                "Error!! Only one device can have the Send in Broadcast option selected"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(NetworkTree, NodeTexts)
{
    const LanguageTable texts;
    // Stored as the GSD file has them, quotes and padding included; shown
    // trimmed and without the quotes.
    Slave d = slave("\"ET 200   \"", 12, 40);
    d.vendorName = "\"Siemens \"";
    d.identNumber = 0x80B;
    d.prmData = {0, 0x1A, 255};
    d.inputLength = 3;
    d.outputLength = 4;
    d.gsdFileName = "SI0280B5.GSE";
    EXPECT_EQ(networkRootText(Variant::lookup(7), texts), Variant::lookup(7).deviceCode() + " PROFIBUS MASTER");
    EXPECT_TRUE(networkRootText(Variant::lookup(3), texts).endsWith(" PROFIBUS SLAVES SIMULATED"));
    EXPECT_EQ(slaveNodeText(d, Variant::lookup(7), texts), "ET 200 - ID : 12");
    EXPECT_EQ(slaveNodeText(d, Variant::lookup(0), texts), "ET 200 - ID : 12 - ID Modbus : 40");
    EXPECT_EQ(slavePropertyTexts(d, texts),
              QStringList({"Model Name : ET 200", "Vendor Name : Siemens", "Ident Number : 0x080B", "Prm Data Len : 3",
                           "Prm Data : 0x00,0x1A,0xFF", "Number Input : 3", "Number Output : 4",
                           "Modules Conf. : Configured from GSD file", "GSD File Name : SI0280B5.GSE"}));
    d.readConfigFromSlave = true;
    EXPECT_EQ(slavePropertyTexts(d, texts)[7], "Modules Conf. : Read from device");
}

struct GsdCopy {
    GsdCopy()
    {
        home.write("outside/DEV.GSD", "new");
        home.write("project/GSD_File/DEV.GSD", "old");
    }
    QString gsdDir() const { return home.file("project/GSD_File"); }
    test::TempHome home;
    LanguageTable texts;
    test::ScriptedPrompt prompt;
};

TEST(AddSlaveGsdCopy, SameFolderCopiesNothingAndAsksNothing)
{
    GsdCopy c;
    const auto path = copyGsdIntoProject(c.home.file("project/GSD_File/dev.gsd"), c.gsdDir(), c.texts, c.prompt);
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(c.prompt.shown.isEmpty());
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "old");
}

TEST(AddSlaveGsdCopy, SameNameAsksAndNoKeepsTheCopy)
{
    GsdCopy c;
    c.prompt.answers = {false};
    EXPECT_FALSE(copyGsdIntoProject(c.home.file("outside/DEV.GSD"), c.gsdDir(), c.texts, c.prompt).has_value());
    EXPECT_EQ(c.prompt.shown, QStringList("question: " + c.texts.text(185)));
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "old");

    c.prompt.answers = {true};
    const auto path = copyGsdIntoProject(c.home.file("outside/DEV.GSD"), c.gsdDir(), c.texts, c.prompt);
    EXPECT_EQ(path.value_or(""), c.gsdDir() + "/DEV.GSD");
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "new");
}

TEST(AddSlaveGsdCopy, NewFileIsCopiedAndUnreadableSourceIsReported)
{
    GsdCopy c;
    c.home.write("outside/OTHER.GSD", "other");
    EXPECT_TRUE(copyGsdIntoProject(c.home.file("outside/OTHER.GSD"), c.gsdDir(), c.texts, c.prompt).has_value());
    EXPECT_EQ(c.home.read("project/GSD_File/OTHER.GSD"), "other");
    EXPECT_TRUE(c.prompt.shown.isEmpty());

    EXPECT_FALSE(copyGsdIntoProject(c.home.file("outside/NONE.GSD"), c.gsdDir(), c.texts, c.prompt).has_value());
    ASSERT_EQ(c.prompt.shown.size(), 1);
    EXPECT_TRUE(c.prompt.shown[0].startsWith("error: ")) << c.prompt.shown[0].toStdString();
}

TEST(AddSlaveGsdCopy, AGsdFolderThatIsALinkIsRefusedAndAFileThatIsALinkReplaced)
{
    GsdCopy c;
    c.home.write("elsewhere/DEV.GSD", "elsewhere");
    ASSERT_TRUE(QFile::remove(c.gsdDir() + "/DEV.GSD"));
    ASSERT_TRUE(QFile::link(c.home.file("elsewhere/DEV.GSD"), c.gsdDir() + "/DEV.GSD"));
    c.prompt.answers = {true};
    EXPECT_TRUE(copyGsdIntoProject(c.home.file("outside/DEV.GSD"), c.gsdDir(), c.texts, c.prompt).has_value());
    EXPECT_FALSE(QFileInfo(c.gsdDir() + "/DEV.GSD").isSymLink());
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "new");
    EXPECT_EQ(c.home.read("elsewhere/DEV.GSD"), "elsewhere");

    ASSERT_TRUE(QDir(c.gsdDir()).removeRecursively());
    ASSERT_TRUE(QFile::link(c.home.file("elsewhere"), c.gsdDir()));
    c.prompt.shown.clear();
    EXPECT_FALSE(copyGsdIntoProject(c.home.file("outside/DEV.GSD"), c.gsdDir(), c.texts, c.prompt).has_value());
    EXPECT_EQ(c.prompt.shown, QStringList("error: " + c.gsdDir() + " is a link to " + c.home.file("elsewhere")
                                          + ", not a folder of its own: nothing is written through it. Replace the "
                                            "link by a folder."));
    EXPECT_EQ(c.home.read("elsewhere/DEV.GSD"), "elsewhere");
}

TEST(SlaveGsdPath, StoredNameStaysInTheFolder)
{
    Slave d;
    d.gsdFileName = "DEV.GSD";
    EXPECT_EQ(slaveGsdPath("/p", d).value_or(""), "/p/GSD_File/DEV.GSD");
    for (const char *bad : {"", "..", "../x.gsd", "a\\b.gsd"}) {
        d.gsdFileName = bad;
        EXPECT_FALSE(slaveGsdPath("/p", d).has_value()) << bad;
    }
}

TEST(NetworkCheck, ReportsTheEditorsChecksFromTheSavedFiles)
{
    test::TempHome home;
    AppContext context(Variant::lookup(7), home.path());
    context.useProjectFolder(home.file("project"));
    QDir().mkpath(context.projectDir);
    EXPECT_TRUE(networkCheckFailures(context).isEmpty()); // no files: an empty network

    ProfibusNetwork net;
    Slave a = slave("A", 5), b = slave("B", 5), c = slave("C", 130);
    b.sendBroadcast = true;
    b.inputLength = 2;
    c.resetOnModbusTimeout = 1;
    c.modbusTimeout = 50;
    net.slaves = {a, b, c};
    ASSERT_TRUE(net.save(context.files, context.variant));
    EXPECT_EQ(networkCheckFailures(context),
              QStringList({"Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\"",
                           "B - ID : 5: " + context.text(876), "C - ID : 130: " + context.text(333),
                           "C - ID : 130: " + context.text(332)}));

    home.write("project/Net_Profi.xml", "<NETWORK_PROFIBUS><Device>");
    const QStringList broken = networkCheckFailures(context);
    ASSERT_EQ(broken.size(), 1);
    EXPECT_TRUE(broken[0].contains("Net_Profi.xml"));
}

} // namespace
