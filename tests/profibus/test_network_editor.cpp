/*
 * Pins down the texts and refusals of the PROFIBUS network editor by calling its free functions
 * directly, with no window open. Address checks, node texts and the removal question work on
 * slaves built in memory. Tests that touch files write them below a temporary home, and a scripted
 * prompt supplies the answers and records what was shown. The GSD tests run naming the target and
 * copying the file as two steps, and the network check reads back a network that was saved first.
 * Most comparisons are on whole messages, so a changed word, quote or order fails.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "profibus/network.h"
#include "profibus/network_editor.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

// Only the fields the address checks and node texts need are set; the rest keep the defaults of
// Slave. With the default Modbus address 0, two slaves can share that value, so a case about
// Modbus has to pass its own.
Slave slave(const char *model, int id, int modbusAddress = 0, bool broadcast = false)
{
    Slave d;
    d.modelName = model;
    d.address = id;
    d.modbusAddress = modbusAddress;
    d.sendBroadcast = broadcast;
    return d;
}

// One row of the table below. The name becomes the suffix of the generated test name, so it must
// be unique and hold only letters, digits and underscores. The variant is the number given to
// Variant::lookup, and it decides whether Modbus addresses count.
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
    // Both sides fold "no failure" into the same placeholder, so a mismatch prints the message
    // that came or was missed instead of an empty optional.
    EXPECT_EQ(failure.value_or("(passes)"), c.message ? QString::fromUtf8(c.message) : QString("(passes)"));
}

// SameAddress puts C between the two clashing slaves: the pair need not be adjacent, and the
// earlier one is named first. The two Modbus cases use identical slaves and differ only in
// variant, 7 against 0. ProfibusBeforeModbus clashes in both addresses and expects only the
// PROFIBUS message. The quoted names carry padding inside or outside their quotes, and both kinds
// are stripped before the message adds its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckIds,
    ::testing::Values(
        CheckCase{"Empty", 7, {}, nullptr}, CheckCase{"Distinct", 7, {slave("A", 5), slave("B", 6)}, nullptr},
        CheckCase{"SameAddress",
                  7,
                  {slave("A", 5), slave("C", 7), slave("B", 5)},
                  "Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\" (PROFIBUS ID 5)"},
        CheckCase{"ModbusIgnoredInVariant7", 7, {slave("A", 5, 1), slave("B", 6, 1)}, nullptr},
        CheckCase{"SameModbusAddress",
                  0,
                  {slave("A", 5, 1), slave("B", 6, 1)},
                  "Error!! Device \"A\" has the same Modbus ID of the device \"B\" (Modbus ID 1)"},
        CheckCase{"ProfibusBeforeModbus",
                  1,
                  {slave("A", 5, 1), slave("B", 5, 1)},
                  "Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\" (PROFIBUS ID 5)"},
        CheckCase{"OneBroadcast", 7, {slave("A", 5, 0, true), slave("B", 6)}, nullptr},
        CheckCase{"QuotedNamesAreShownOnce",
                  7,
                  {slave("\"ET 200S  \"", 5), slave(" \"DP/DP\" ", 5)},
                  "Error!! Device \"ET 200S\" has the same PROFIBUS ID of the device \"DP/DP\" (PROFIBUS ID 5)"},
        CheckCase{"TwoBroadcasts",
                  7,
                  {slave("A", 5, 0, true), slave("B", 6, 0, true)},
                  "Error!! Only one device can have the Send in Broadcast option selected"}),
    [](const auto &info) { return std::string(info.param.name); });

// A slave at the master's own address is refused and marked; a new slave
// is proposed the lowest address no slave and not the master has.
TEST(NetworkEditor, MasterAddressAndTheLowestFreeOne)
{
    const LanguageTable texts;
    // Holds two faults at once: B is at 20, the master's address in the first check, and C and D
    // share 3. Which one is reported shows the order of the checks.
    const std::vector<Slave> devices{slave("A", 1), slave("B", 20), slave("C", 3), slave("D", 3)};
    // Starts outside the valid indexes, so a check that fails without marking a slave is noticed.
    int clash = -1;
    EXPECT_EQ(checkAddresses(devices, Variant::lookup(7), texts, 20, &clash).value_or("(passes)"),
              "Error!! Device \"B\" has the PROFIBUS ID 20, which is the master's own (PROFIBUS address in Set "
              "Communication)");
    EXPECT_EQ(clash, 1);
    // Without a master address B at 20 is acceptable, and the clash of C and D comes through. The
    // index marks the later slave of the pair, not the first.
    EXPECT_TRUE(checkAddresses(devices, Variant::lookup(7), texts, std::nullopt, &clash).has_value());
    EXPECT_EQ(clash, 3); // the second slave at address 3
    // Slaves hold 1, 3 and 20 and the master 2, so 4 is the first free address. With no slaves and
    // the master at 1, the answer is 2.
    EXPECT_EQ(lowestFreeAddress(devices, 2), 4);
    EXPECT_EQ(lowestFreeAddress({}, 1), 2);
    test::TempHome home;
    // The blanks around the number must not stop it from being read; a file that does not exist
    // gives no address rather than a default.
    home.write("pargen.xml", "<Par_Gen><Profi_ID> 20 </Profi_ID></Par_Gen>");
    EXPECT_EQ(masterAddressOf(home.file("pargen.xml")), 20);
    EXPECT_EQ(masterAddressOf(home.file("none.xml")), std::nullopt);
}

TEST(NetworkTree, NodeTexts)
{
    const LanguageTable texts;
    // Stored as the GSD file has them, quotes and padding included; shown
    // trimmed and without the quotes.
    Slave d = slave("\"ET 200   \"", 12, 40);
    d.vendorName = "\"Siemens \"";
    // Three hex digits on purpose: the text pads them to four, 0x080B. The parameter bytes below
    // are likewise padded to two, so 0 shows as 0x00.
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
    // Index 7 is the "Modules Conf." line, so the order of the list matters here too.
    EXPECT_EQ(slavePropertyTexts(d, texts)[7], "Modules Conf. : Read from device");
}

// Starts each test with a file of the same name outside and inside the project's GSD folder. The
// contents "new" and "old" tell afterwards which one survived. Neither is a valid GSD text, which
// works because the content check, gsdFileRefusal, is a separate call.
struct GsdCopy {
    GsdCopy()
    {
        home.write("outside/DEV.GSD", "new");
        home.write("project/GSD_File/DEV.GSD", "old");
    }
    QString gsdDir() const { return home.file("project/GSD_File"); }
    // Both steps of an add whose slave is kept.
    std::optional<QString> copy(const QString &chosen)
    {
        // An empty target means refused or declined, and the && then keeps copyGsdFile from
        // running. The path is returned only when both steps succeeded.
        const std::optional<QString> target = gsdCopyTarget(chosen, gsdDir(), texts, prompt);
        return target && copyGsdFile(chosen, *target, prompt) ? target : std::nullopt;
    }
    test::TempHome home;
    LanguageTable texts;
    test::ScriptedPrompt prompt;
};

TEST(AddSlaveGsdCopy, SameFolderCopiesNothingAndAsksNothing)
{
    GsdCopy c;
    // The chosen name differs from the stored DEV.GSD in case only, and still counts as the file
    // already in place.
    const auto path = c.copy(c.home.file("project/GSD_File/dev.gsd"));
    ASSERT_TRUE(path.has_value());
    EXPECT_TRUE(c.prompt.shown.isEmpty());
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "old");
}

TEST(AddSlaveGsdCopy, SameNameAsksAndNoKeepsTheCopy)
{
    GsdCopy c;
    c.prompt.answers = {false};
    EXPECT_FALSE(c.copy(c.home.file("outside/DEV.GSD")).has_value());
    EXPECT_EQ(c.prompt.shown, QStringList("question: " + c.texts.text(185)));
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "old");

    // The same copy again, now with yes: the path returned is the one in the GSD folder, and the
    // old content is overwritten.
    c.prompt.answers = {true};
    const auto path = c.copy(c.home.file("outside/DEV.GSD"));
    EXPECT_EQ(path.value_or(""), c.gsdDir() + "/DEV.GSD");
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "new");
}

// A picked file that is no GSD file is refused with what it lacks; the
// target of a copy is only named, nothing is written before the slave is kept.
TEST(AddSlaveGsdCopy, NoGsdFileIsRefusedAndNothingIsCopiedBeforeTheSlaveIsKept)
{
    GsdCopy c;
    c.home.write("outside/README.md", "# gwconfig\nA configurator.\n");
    c.home.write("outside/half.gsd", "#Profibus_DP\nGSD_Revision = 1\n");
    // The marker line is accepted with a leading blank, a trailing blank, other case and a CRLF
    // ending.
    c.home.write("outside/good.gsd", " #PROFIBUS_DP \r\nIdent_Number = 0x1234\r\n");
    EXPECT_EQ(gsdFileRefusal(c.home.file("outside/README.md")).value_or("(accepted)"),
              "README.md is not a GSD file: it has no \"#Profibus_DP\" line and no Ident_Number.");
    EXPECT_EQ(gsdFileRefusal(c.home.file("outside/half.gsd")).value_or("(accepted)"),
              "half.gsd is not a GSD file: it has no Ident_Number.");
    EXPECT_EQ(gsdFileRefusal(c.home.file("outside/good.gsd")), std::nullopt);
    EXPECT_EQ(gsdCopyTarget(c.home.file("outside/good.gsd"), c.gsdDir(), c.texts, c.prompt).value_or(""),
              c.gsdDir() + "/good.gsd");
    // Only the target was asked for, so the file must not exist yet; the write belongs to
    // copyGsdFile.
    EXPECT_FALSE(QFileInfo::exists(c.gsdDir() + "/good.gsd"));
}

TEST(AddSlaveGsdCopy, NewFileIsCopiedAndUnreadableSourceIsReported)
{
    GsdCopy c;
    c.home.write("outside/OTHER.GSD", "other");
    EXPECT_TRUE(c.copy(c.home.file("outside/OTHER.GSD")).has_value());
    EXPECT_EQ(c.home.read("project/GSD_File/OTHER.GSD"), "other");
    EXPECT_TRUE(c.prompt.shown.isEmpty());

    EXPECT_FALSE(c.copy(c.home.file("outside/NONE.GSD")).has_value());
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(c.prompt.shown.size(), 1);
    EXPECT_TRUE(c.prompt.shown[0].startsWith("error: ")) << c.prompt.shown[0].toStdString();
}

TEST(AddSlaveGsdCopy, AGsdFolderThatIsALinkIsRefusedAndAFileThatIsALinkReplaced)
{
    GsdCopy c;
    c.home.write("elsewhere/DEV.GSD", "elsewhere");
    // QFile::link does not overwrite an existing file, so the name has to be freed first.
    ASSERT_TRUE(QFile::remove(c.gsdDir() + "/DEV.GSD"));
    ASSERT_TRUE(QFile::link(c.home.file("elsewhere/DEV.GSD"), c.gsdDir() + "/DEV.GSD"));
    c.prompt.answers = {true};
    EXPECT_TRUE(c.copy(c.home.file("outside/DEV.GSD")).has_value());
    // The link itself gives way to a regular file. Writing through it would have changed the file
    // in elsewhere, which must keep its content.
    EXPECT_FALSE(QFileInfo(c.gsdDir() + "/DEV.GSD").isSymLink());
    EXPECT_EQ(c.home.read("project/GSD_File/DEV.GSD"), "new");
    EXPECT_EQ(c.home.read("elsewhere/DEV.GSD"), "elsewhere");

    ASSERT_TRUE(QDir(c.gsdDir()).removeRecursively());
    ASSERT_TRUE(QFile::link(c.home.file("elsewhere"), c.gsdDir()));
    // Drops what the first copy showed, so the comparison below covers the refusal alone: one
    // error and no question before it.
    c.prompt.shown.clear();
    EXPECT_FALSE(c.copy(c.home.file("outside/DEV.GSD")).has_value());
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
    // Empty, parent folder, a path with a slash and one with a backslash: each could name
    // something other than a file directly in GSD_File.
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
    // A and B share address 5, which gives the message about the whole network. B and C then get
    // their own messages, prefixed with their node text, in slave order; C alone yields two.
    // Unlike checkAddresses, the check goes on after the first failure.
    Slave a = slave("A", 5), b = slave("B", 5), c = slave("C", 130);
    b.sendBroadcast = true;
    b.inputLength = 2;
    c.resetOnModbusTimeout = 1;
    c.modbusTimeout = 50;
    net.slaves = {a, b, c};
    ASSERT_TRUE(net.save(context.files, context.variant));
    EXPECT_EQ(networkCheckFailures(context),
              QStringList({"Error!! Device \"A\" has the same PROFIBUS ID of the device \"B\" (PROFIBUS ID 5)",
                           "B - ID : 5: " + context.text(876), "C - ID : 130: " + context.text(333),
                           "C - ID : 130: " + context.text(332)}));

    // Cut off before its closing tags. An unreadable file must give one message naming it and not
    // pass for an empty network, as a missing one does.
    home.write("project/Net_Profi.xml", "<NETWORK_PROFIBUS><Device>");
    const QStringList broken = networkCheckFailures(context);
    ASSERT_EQ(broken.size(), 1);
    EXPECT_TRUE(broken[0].contains("Net_Profi.xml"));
}

// Remove Slave asks with the slave's address and model and what goes with it.
TEST(NetworkEditor, RemovalQuestionNamesTheSlaveAndItsMaps)
{
    Slave d;
    d.address = 5;
    d.modelName = "\"ET 200S\"";
    EXPECT_EQ(removalQuestion(d), "Remove the slave at address 5 (ET 200S)?");
    // Read and write rules are added up, 2 + 1 = 3. The steps after this cover the plural, the
    // joining "and", and the singular "is removed" once a single CAN frame is left.
    d.bacnetReadRules = {BacnetObjectRule{}, BacnetObjectRule{}};
    d.bacnetWriteRules = {BacnetObjectRule{}};
    EXPECT_EQ(removalQuestion(d), "Remove the slave at address 5 (ET 200S)? Its 3 BACnet objects are removed with it.");
    d.canSendFrameCount = 1;
    EXPECT_EQ(removalQuestion(d),
              "Remove the slave at address 5 (ET 200S)? Its 3 BACnet objects and 1 CAN frame are removed with it.");
    d.bacnetReadRules.clear();
    d.bacnetWriteRules.clear();
    EXPECT_EQ(removalQuestion(d), "Remove the slave at address 5 (ET 200S)? Its 1 CAN frame is removed with it.");
}

} // namespace
