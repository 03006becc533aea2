/*
 * Runs a SlaveEditor against GSD text written to a temporary folder and compares its model, its
 * messages and the slave record it fills. The path is the same throughout: open() reads the file,
 * builds the model and adjusts the option fields, then modules are selected and parameters set,
 * and at the end validate() judges the fields or fillSlave() turns fields and model into a Slave.
 * The fields live outside the editor, so a test can change them between these steps. Messages land
 * in a scripted prompt as "kind: text", and most expected texts are looked up by number in the
 * language table.
 */
#include <gtest/gtest.h>

#include "app/language_table.h"
#include "profibus/slave_editor.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

namespace {

using namespace gw;

// A small slave: limits that the insert checks hit, a BitArea, a range, a
// list and a wide parameter with named values, a module with parameters.
const char kSlaveGsd[] = R"(GSD_Revision = 2
Vendor_Name = "Acme"
Model_Name = "Valve8"
Ident_Number = 0x0A1B
Sync_Mode_supp = 1
Freeze_Mode_supp = 0
Max_Module = 3
Max_Input_Len = 8
Max_Output_Len = 8
Max_Data_Len = 12
Ext_User_Prm_Data_Const(0) = 0x00
Ext_User_Prm_Data_Ref(0) = 1
Ext_User_Prm_Data_Ref(1) = 2
Ext_User_Prm_Data_Ref(2) = 3
Ext_User_Prm_Data_Ref(3) = 4
PrmText = 1
Text(0) = "Off"
Text(7) = "Seven"
Text(100000) = "Huge"
EndPrmText
ExtUserPrmData = 1 "Mode"
BitArea(2-3) 0 0-3
EndExtUserPrmData
ExtUserPrmData = 2 "Level"
Unsigned8 5 0-10
EndExtUserPrmData
ExtUserPrmData = 3 "Step"
Unsigned8 2 1,2,4,8
EndExtUserPrmData
ExtUserPrmData = 4 "Counter"
Unsigned32 0 0-4294967295
Prm_Text_Ref = 1
EndExtUserPrmData
Module = "In 8" 0x17
EndModule
Module = "In 1" 0x10
EndModule
Module = "Out 1" 0x20
EndModule
Module = "Out 8" 0x27
EndModule
Module = "Prm In 1" 0x10
Ext_Module_Prm_Data_Len = 1
Ext_User_Prm_Data_Const(0) = 0x05
Ext_User_Prm_Data_Ref(0) = 2
EndModule
)";

// One editor with its own temporary folder, prompt, input and fields, so messages and files of one
// instance cannot reach another. Tests that compare two editors create two of these.
struct Editor {
    // Variant 7 is the default because most tests do not depend on the variant. It hides the other
    // side's address field and the broadcast box, so tests about the address pass variant 0
    // themselves.
    explicit Editor(const QByteArray &gsd = kSlaveGsd, int variant = 7)
        : editor(texts, Variant::lookup(variant), prompt)
    {
        // The GSD file is written here but not read yet. A test can therefore still replace
        // input.gsdPath or preset the fields before it calls open().
        home.write("GSD_File/ACME.GSD", gsd);
        input.gsdPath = home.file("GSD_File/ACME.GSD");
    }
    bool open() { return editor.open(input, fields); }
    // The names come in selection order, duplicates included, so one comparison covers which
    // modules are selected and where they stand.
    QStringList selectedNames() const
    {
        QStringList names;
        for (const GsdModule &m : editor.model().selectedModules)
            names << m.name;
        return names;
    }
    QString text(int i) const { return texts.text(i); }

    test::TempHome home;
    LanguageTable texts;
    test::ScriptedPrompt prompt;
    // Members are constructed in declaration order, and the editor is built from texts and prompt.
    // Both must stay declared above it, or its constructor would be handed objects that do not
    // exist yet.
    SlaveEditor editor;
    SlaveInput input;
    SlaveFields fields;
};

// The constructor still writes ACME.GSD, but the path points to a file that was never written. A
// failed open() must say so with exactly one error and leave the editor without a model.
TEST(SlaveEditorOpen, MissingGsdFileIsReportedAndGivesNoModel)
{
    Editor e;
    e.input.gsdPath = e.home.file("GSD_File/GONE.GSD");
    EXPECT_FALSE(e.open());
    EXPECT_FALSE(e.editor.hasModel());
    ASSERT_EQ(e.prompt.shown.size(), 1);
    EXPECT_TRUE(e.prompt.shown[0].startsWith("error: ")) << e.prompt.shown[0].toStdString();
    EXPECT_TRUE(e.prompt.shown[0].contains("GONE.GSD"));
}

TEST(SlaveEditorOpen, UnsupportedModesDisableTheirBoxesAndWarningsAreShownOnce)
{
    // The unterminated module makes the parser complain without making the file unusable: open()
    // still succeeds and the complaint arrives as a warning that starts with the file name.
    Editor e(QByteArray(kSlaveGsd) + "Module = \"Broken\" 0x10\n"); // no EndModule
    // Both boxes are ticked beforehand to show the difference: the GSD text supports sync, so that
    // tick survives, while the unsupported freeze mode loses its tick and its box is disabled.
    e.fields.syncMode = e.fields.freezeMode = true;
    ASSERT_TRUE(e.open());
    EXPECT_TRUE(e.fields.syncMode);
    EXPECT_TRUE(e.fields.syncEnabled);
    EXPECT_FALSE(e.fields.freezeMode);
    EXPECT_FALSE(e.fields.freezeEnabled);
    ASSERT_EQ(e.prompt.shown.size(), 1);
    EXPECT_TRUE(e.prompt.shown[0].startsWith("warning: ACME.GSD:"));
}

// The address "44" gives way to "1", but the address on the other side stays as entered. Tests
// that need a certain address for a new slave must therefore set it after open().
TEST(SlaveEditorOpen, NewSlaveResetsTheAddressOnly)
{
    Editor e;
    e.fields.address = "44";
    e.fields.modbusAddress = "9";
    ASSERT_TRUE(e.open());
    EXPECT_EQ(e.fields.address, "1");
    EXPECT_EQ(e.fields.modbusAddress, "9");
}

// Restoring pairs selected modules and parameter blocks by their stored position. Reference 42 is
// not in the catalogue, so the second module is dropped together with its block, and the later
// ones must still find their own blocks. All of this happens without a message.
TEST(SlaveEditorOpen, RestoreDropsVanishedModulesAndResetsMismatchedParameters)
{
    Editor e;
    e.input.newSlave = false;
    SelectedModule prmModule, vanished, manual;
    // References count from 1 in catalogue order, whereas insertModule() takes indexes from 0.
    // "Prm In 1" is therefore reference 5 here and index 4 in the insert tests.
    prmModule.moduleReference = 5; // "Prm In 1"
    vanished.moduleReference = 42;
    manual.moduleReference = kManualModuleReference;
    manual.name = "Hand";
    manual.configLength = 1;
    manual.config = {0x21};
    ModuleParameters good, wrongLength;
    good.length = 1;
    good.bytes[0] = 9;
    // The module declares one parameter byte, so a stored block of two bytes does not fit. It is
    // discarded as a whole: the 7 in it is not used and the byte goes back to 5.
    wrongLength.length = 2;
    wrongLength.bytes[0] = 7;
    e.input.selectedModules = {prmModule, vanished, manual, prmModule};
    e.input.moduleParameters = {good, wrongLength, {}, wrongLength};
    // The first byte holds "Mode" in bits 2 and 3, so 0x0C is the value 3. The second byte is
    // "Level", whose 3 lies within 0 to 10.
    e.input.modifiedPrmData = {0x0C, 3};
    ASSERT_TRUE(e.open());
    EXPECT_EQ(e.selectedNames(), QStringList({"Prm In 1", "Hand", "Prm In 1"}));
    const auto &sel = e.editor.model().selectedModules;
    EXPECT_EQ(sel[0].prmBytes[0], 9);
    EXPECT_EQ(sel[1].moduleReference, kManualModuleReference);
    // In the configuration byte 0x21 the low four bits hold the length minus one and 0x20 marks
    // outputs, which makes two output bytes. The same reading gives 0x17 eight input bytes.
    EXPECT_EQ(sel[1].outputBytes(), 2);
    EXPECT_EQ(sel[2].prmBytes[0], 5); // the GSD default
    EXPECT_EQ(e.editor.model().userPrmBytes[0], 0x0C);
    EXPECT_EQ(e.editor.model().userPrmBytes[1], 3);
    EXPECT_TRUE(e.prompt.shown.isEmpty());
}

// Slaves that share one parsed GSD file (the report's reading): each editor
// restores its own slave on a copy and leaves the parsed file as it was; a
// file that could not be parsed gives the same message as opening by path.
TEST(SlaveEditorOpen, FromAParsedFileEachSlaveGetsItsOwnCopy)
{
    Editor e;
    GsdFile parsed;
    ASSERT_TRUE(parsed.parse(e.input.gsdPath));
    SelectedModule in8, out1;
    in8.moduleReference = 1;
    out1.moduleReference = 3;
    e.input.newSlave = false;
    e.input.selectedModules = {in8, out1};
    e.input.modifiedPrmData = {0x0C};
    ASSERT_TRUE(e.editor.open(e.input, e.fields, parsed));
    EXPECT_EQ(e.selectedNames(), QStringList({"In 8", "Out 1"}));
    EXPECT_EQ(e.editor.model().userPrmBytes[0], 0x0C);
    // The parsed file must come out as it went in, because the next slave starts from it. A
    // selection or a 0x0C left behind here would turn up in that slave.
    EXPECT_TRUE(parsed.selectedModules.empty());
    EXPECT_EQ(parsed.userPrmBytes[0], 0);

    e.input.selectedModules = {out1};
    e.input.modifiedPrmData = {};
    // The same editor opens a second slave. Only "Out 1" may remain, so opening replaces the
    // earlier selection and does not add to it.
    ASSERT_TRUE(e.editor.open(e.input, e.fields, parsed));
    EXPECT_EQ(e.selectedNames(), QStringList({"Out 1"}));

    Editor byPath, byParsed;
    // Both editors get the very same path, taken from one home. Each home is a folder of its own,
    // and a path inside the message could otherwise make the two texts differ.
    byPath.input.gsdPath = byParsed.input.gsdPath = byPath.home.file("GSD_File/GONE.GSD");
    GsdFile missing;
    EXPECT_FALSE(missing.parse(byParsed.input.gsdPath));
    EXPECT_FALSE(byPath.open());
    EXPECT_FALSE(byParsed.editor.open(byParsed.input, byParsed.fields, missing));
    EXPECT_FALSE(byParsed.editor.hasModel());
    EXPECT_EQ(byParsed.prompt.shown, byPath.prompt.shown);
}

// ---------------------------------------------------------------------------
// Limits of module insertion.

struct InsertCase {
    const char *name;
    QList<int> before; // catalogue indexes inserted first
    int insert;        // catalogue index inserted last
    int message;       // expected error text, 0 for success
};

class SlaveEditorInsert : public ::testing::TestWithParam<InsertCase> {};

// The modules in "before" must all fit, or the case stops there. The last insertion is the one
// under test: when refused it gives one message and leaves the count alone, when accepted it gives
// no message and adds one module.
TEST_P(SlaveEditorInsert, ChecksTheLimitsInOrder)
{
    const InsertCase &c = GetParam();
    Editor e;
    ASSERT_TRUE(e.open());
    for (int i : c.before) {
        ASSERT_TRUE(e.editor.insertModule(i));
    }
    const size_t count = e.editor.model().selectedModules.size();
    EXPECT_EQ(e.editor.insertModule(c.insert), c.message == 0);
    if (c.message) {
        EXPECT_EQ(e.prompt.shown, QStringList("error: " + e.text(c.message)));
        EXPECT_EQ(e.editor.model().selectedModules.size(), count);
    } else {
        EXPECT_TRUE(e.prompt.shown.isEmpty());
        EXPECT_EQ(e.editor.model().selectedModules.size(), count + 1);
    }
}

// The limits are 3 modules, 8 input bytes, 8 output bytes and 12 bytes in total. "In 8" plus "Out
// 1" makes 9 and fits; "In 8" plus "In 1" makes 9 inputs; "Out 8" plus "Out 1" makes 9 outputs;
// "In 8" plus "Out 8" keeps both single limits but makes 16 in total. The MaxModule case is
// refused as the fourth module.
INSTANTIATE_TEST_SUITE_P(Cases, SlaveEditorInsert,
                         ::testing::Values(InsertCase{"Fits", {0}, 2, 0}, InsertCase{"MaxModule", {1, 1, 2}, 2, 327},
                                           InsertCase{"MaxInput", {0}, 1, 328}, InsertCase{"MaxOutput", {3}, 2, 329},
                                           InsertCase{"MaxData", {0}, 3, 330}),
                         [](const auto &info) { return std::string(info.param.name); });

// A missing Max_Module counts as 1. Missing length limits do not count as 0, since "A" with its
// one input byte is accepted, and "B" is refused for the number of modules.
TEST(SlaveEditorModules, GsdWithoutMaxModuleAllowsOneModule)
{
    Editor e("Module = \"A\" 0x10\nEndModule\nModule = \"B\" 0x20\nEndModule\n");
    ASSERT_TRUE(e.open());
    EXPECT_TRUE(e.editor.insertModule(0));
    EXPECT_FALSE(e.editor.insertModule(1));
    EXPECT_EQ(e.prompt.shown, QStringList("error: " + e.text(327)));
}

TEST(SlaveEditorModules, AllWithMaxModuleTwoShowsTheLimitForEachRemainingModule)
{
    QByteArray gsd = "Max_Module = 2\n";
    for (int i = 1; i <= 5; ++i)
        gsd += "Module = \"M" + QByteArray::number(i) + "\" 0x10\nEndModule\n";
    Editor e(gsd);
    ASSERT_TRUE(e.open());
    // M5 is selected first to show that insertAll() starts afresh: the result is M1 and M2,
    // without M5.
    e.editor.insertModule(4);
    e.editor.insertAll();
    EXPECT_EQ(e.selectedNames(), QStringList({"M1", "M2"}));
    // Reaching the module limit does not end the run. M3, M4 and M5 are each tried and refused,
    // which gives three equal messages.
    EXPECT_EQ(e.prompt.shown, QStringList(3, "error: " + e.text(327)));
}

// Unlike the module limit, a length limit ends the run. "In 1" would bring the inputs to 9, and
// "Out 1" is not selected afterwards although it would fit, so there is one message only.
TEST(SlaveEditorModules, AllStopsAtTheFirstLengthLimit)
{
    Editor e; // In 8, In 1 (input full), ...
    ASSERT_TRUE(e.open());
    e.editor.insertAll();
    EXPECT_EQ(e.selectedNames(), QStringList({"In 8"}));
    EXPECT_EQ(e.prompt.shown, QStringList("error: " + e.text(328)));
}

// The only module slot is taken by "A", yet two manual modules are still added without a message.
TEST(SlaveEditorModules, ManualModulesIgnoreTheLimitsAndCanBeChanged)
{
    Editor e("Max_Module = 1\nModule = \"A\" 0x10\nEndModule\n");
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.editor.insertModule(0));
    GsdConfigBytes config{0x13};
    e.editor.addManualModule("Hand", config, 1);
    e.editor.addManualModule("Hand 2", config, 1);
    EXPECT_EQ(e.selectedNames(), QStringList({"A", "Hand", "Hand 2"}));
    EXPECT_TRUE(e.prompt.shown.isEmpty());

    config[0] = 0x21;
    // Index 0 is "A", which comes from the GSD file. Only manual modules can be changed, so the
    // call is refused and the test goes on with index 1.
    EXPECT_FALSE(e.editor.changeManualModule(0, "Not manual", config, 1));
    ASSERT_TRUE(e.editor.changeManualModule(1, "Changed", config, 1));
    const GsdModule &changed = e.editor.model().selectedModules[1];
    EXPECT_EQ(changed.name, "Changed");
    EXPECT_EQ(changed.inputBytes(), 0);
    EXPECT_EQ(changed.outputBytes(), 2);
}

// Moves return the new index of the module, or -1 when nothing moves: at either end, onto its own
// place, or to an index past the list. Each step works on the order the previous one left, so the
// calls cannot be rearranged without new expectations.
TEST(SlaveEditorModules, MovesAndCancels)
{
    GsdConfigBytes config{};
    Editor e;
    ASSERT_TRUE(e.open());
    for (const char *name : {"a", "b", "c", "d"})
        e.editor.addManualModule(name, config, 1);
    EXPECT_EQ(e.editor.moveOver(0), -1);
    EXPECT_EQ(e.editor.moveBelow(3), -1);
    EXPECT_EQ(e.editor.moveOver(2), 1);
    EXPECT_EQ(e.selectedNames(), QStringList({"a", "c", "b", "d"}));
    EXPECT_EQ(e.editor.moveBelow(0), 1);
    EXPECT_EQ(e.selectedNames(), QStringList({"c", "a", "b", "d"}));
    // moveTo() takes the module out and puts it in at the target, and the others close up. Moving
    // index 3 to 0 turns c, a, b, d into d, c, a, b; it is not a swap.
    EXPECT_EQ(e.editor.moveTo(3, 0), 0);
    EXPECT_EQ(e.selectedNames(), QStringList({"d", "c", "a", "b"}));
    EXPECT_EQ(e.editor.moveTo(1, 1), -1);
    EXPECT_EQ(e.editor.moveTo(1, 4), -1);
    EXPECT_TRUE(e.editor.cancelModule(1));
    // Cancelling "c" has left three modules, so index 3 is now past the end.
    EXPECT_FALSE(e.editor.cancelModule(3));
    EXPECT_EQ(e.selectedNames(), QStringList({"d", "a", "b"}));
    e.editor.cancelAll();
    EXPECT_TRUE(e.selectedNames().isEmpty());
}

// ---------------------------------------------------------------------------
// Parameter pages.

TEST(SlaveEditorParameters, RowsShowTypesValuesAndTexts)
{
    Editor e;
    ASSERT_TRUE(e.open());
    // The user page belongs to the slave and not to a module, hence the -1. Module pages take the
    // index of a selected module there.
    const QList<PrmRow> rows = e.editor.parameterRows(PrmPage::User, -1);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows[0].type, "BitArea(2-3)");
    EXPECT_EQ(rows[1].type, "Unsigned8");
    EXPECT_EQ(rows[1].name, "Level");
    EXPECT_EQ(rows[1].value, "5");
    // The row's start is the offset from its Ext_User_Prm_Data_Ref entry, here 3. The default 0
    // has the text "Off" in the referenced PrmText.
    EXPECT_EQ(rows[3].byteStart, 3);
    EXPECT_EQ(rows[3].valueText, "Off");
}

struct ApplyCase {
    const char *name;
    int row;
    const char *value; // nullptr: Default
    bool written;
    int expected; // the value afterwards; -1 for none
};

class SlaveEditorApply : public ::testing::TestWithParam<ApplyCase> {};

// A refused value leaves the old one in place and gives no message; the return value alone tells.
// For a row that does not exist, currentValue() is empty, which the table writes as -1.
TEST_P(SlaveEditorApply, WritesOnlyAllowedValues)
{
    const ApplyCase &c = GetParam();
    Editor e;
    ASSERT_TRUE(e.open());
    const bool written = c.value ? e.editor.apply(PrmPage::User, -1, c.row, c.value)
                                 : e.editor.applyDefault(PrmPage::User, -1, c.row);
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(e.editor.currentValue(PrmPage::User, -1, c.row), c.expected < 0 ? QString() : QString::number(c.expected));
    EXPECT_TRUE(e.prompt.shown.isEmpty());
}

// Each refused case expects the default of its parameter: 5 for "Level", 2 for "Step", 0 for
// "Mode". The BitArea has two bits, so 3 is its largest value and 4 is refused. Hexadecimal input
// is read as well, so "0x0A" gives 10.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlaveEditorApply,
    ::testing::Values(ApplyCase{"RangeAbove", 1, "11", false, 5}, ApplyCase{"RangeTop", 1, "10", true, 10},
                      ApplyCase{"RangeHex", 1, "0x0A", true, 10}, ApplyCase{"NotANumber", 1, "ten", false, 5},
                      ApplyCase{"ListMiss", 2, "3", false, 2}, ApplyCase{"ListHit", 2, "8", true, 8},
                      ApplyCase{"BitArea", 0, "3", true, 3}, ApplyCase{"BitAreaTooWide", 0, "4", false, 0},
                      ApplyCase{"NoParameterRow", 9, "1", false, -1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SlaveEditorParameters, DefaultRestoresTheDefinitionsDefault)
{
    Editor e;
    ASSERT_TRUE(e.open());
    // Zero is the lower end of the range and differs from the default 5, so the restored value can
    // be told from the one just written.
    ASSERT_TRUE(e.editor.apply(PrmPage::User, -1, 1, "0"));
    EXPECT_TRUE(e.editor.applyDefault(PrmPage::User, -1, 1));
    EXPECT_EQ(e.editor.currentValue(PrmPage::User, -1, 1), "5");
}

TEST(SlaveEditorParameters, BitAreaShowsInTheRawByte)
{
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.editor.apply(PrmPage::User, -1, 0, "3"));
    const QList<int> raw = e.editor.rawBytes(PrmPage::User, -1);
    ASSERT_GE(raw.size(), 1);
    // The value 3 is shifted up by the two bits below the BitArea: 3 << 2 is 0x0C. The other bits
    // of the byte come from the constant 0x00.
    EXPECT_EQ(raw[0], 0x0C);
    EXPECT_EQ(e.editor.highlightedByte(PrmPage::User, -1, 3), 3);
}

TEST(SlaveEditorParameters, ValueListsFromAllowedValuesAndFromTexts)
{
    Editor e;
    ASSERT_TRUE(e.open());
    using Values = QList<std::pair<std::int64_t, QString>>;
    EXPECT_EQ(e.editor.valueList(PrmPage::User, -1, 2), (Values{{1, ""}, {2, ""}, {4, ""}, {8, ""}}));
    // An Unsigned32 over its whole range: only the named values, ascending.
    EXPECT_EQ(e.editor.valueList(PrmPage::User, -1, 3), (Values{{0, "Off"}, {7, "Seven"}, {100000, "Huge"}}));
    // "Level" has the range 0 to 10 but no texts, so there is nothing to list. A list needs
    // enumerated values or named ones.
    EXPECT_TRUE(e.editor.valueList(PrmPage::User, -1, 1).isEmpty());
}

TEST(SlaveEditorParameters, ModulePageWorksOnTheSelectedModule)
{
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.editor.insertModule(4));
    // The module's single byte holds "Level", which is the same definition as on the user page but
    // a separate value. It starts at the default 5.
    EXPECT_EQ(e.editor.rawBytes(PrmPage::Module, 0), QList<int>({5}));
    EXPECT_TRUE(e.editor.apply(PrmPage::Module, 0, 0, "7"));
    EXPECT_EQ(e.editor.rawBytes(PrmPage::Module, 0), QList<int>({7}));
    EXPECT_FALSE(e.editor.apply(PrmPage::Module, 1, 0, "7")); // no such module
    EXPECT_TRUE(e.editor.summary().last().endsWith("0x07"));
}

TEST(SlaveEditorParameters, ManualBytesReplaceTheRawGridWhileUsed)
{
    Editor e;
    ASSERT_TRUE(e.open());
    const std::uint8_t bytes[] = {0xAB, 0x01};
    // Storing manual bytes does not switch them on. The labels show them at once, but the raw
    // bytes stay those of the GSD parameters until setUseManualPrm(true).
    e.editor.setManualPrm(2, bytes);
    EXPECT_EQ(e.editor.manualBytesLabel(), e.text(264) + "0xAB, 0x01");
    EXPECT_EQ(e.editor.manualLengthLabel(), e.text(263) + "2");
    EXPECT_NE(e.editor.rawBytes(PrmPage::User, -1), QList<int>({0xAB, 0x01}));
    e.editor.setUseManualPrm(true);
    EXPECT_EQ(e.editor.rawBytes(PrmPage::User, -1), QList<int>({0xAB, 0x01}));
}

// ---------------------------------------------------------------------------
// OK.

struct OkCase {
    const char *name;
    const char *id;
    bool resetBox;
    const char *timeout;
    bool broadcast;
    int insert; // catalogue module to select, -1 for none
    bool passes;
    QStringList messages; // "kind:text"
};

class SlaveEditorOk : public ::testing::TestWithParam<OkCase> {};

TEST_P(SlaveEditorOk, ChecksInOrder)
{
    const OkCase &c = GetParam();
    Editor e;
    ASSERT_TRUE(e.open());
    if (c.insert >= 0) {
        ASSERT_TRUE(e.editor.insertModule(c.insert));
    }
    // The fields are filled in after open(), which would otherwise put the address of this new
    // slave back to 1.
    e.fields.address = c.id;
    e.fields.resetOnModbusTimeout = c.resetBox;
    e.fields.modbusTimeout = c.timeout;
    e.fields.sendBroadcast = c.broadcast;
    EXPECT_EQ(e.editor.validate(e.fields), c.passes);
    QStringList expected;
    // The part before the first colon is the kind and the rest is the number, so "warning:331"
    // becomes "warning: " followed by text 331.
    for (const QString &m : c.messages)
        expected << m.section(':', 0, 0) + ": " + e.text(m.section(':', 1).toInt());
    EXPECT_EQ(e.prompt.shown, expected);
}

// Addresses run from 0 to 126. The timeout is checked only with its box ticked, where 99 and an
// empty text fail and 8000000 passes. Broadcast is refused once a selected module has inputs. An
// empty selection only warns, so the checks after it still run and the last case collects two
// messages.
INSTANTIATE_TEST_SUITE_P(
    Cases, SlaveEditorOk,
    ::testing::Values(OkCase{"Zero", "0", false, "", false, 0, true, {}},
                      OkCase{"Top", "126", false, "", false, 0, true, {}},
                      OkCase{"Above", "127", false, "", false, 0, false, {"error:333"}},
                      OkCase{"Negative", "-1", false, "", false, 0, false, {"error:333"}},
                      OkCase{"NotANumber", "x", false, "", false, 0, false, {"error:333"}},
                      OkCase{"NoModuleStillPasses", "3", false, "", false, -1, true, {"warning:331"}},
                      OkCase{"TimeoutLow", "3", true, "99", false, 0, false, {"warning:332"}},
                      OkCase{"TimeoutEmpty", "3", true, "", false, 0, false, {"warning:332"}},
                      OkCase{"TimeoutIgnoredWhenOff", "3", false, "99", false, 0, true, {}},
                      OkCase{"TimeoutEdges", "3", true, "8000000", false, 0, true, {}},
                      OkCase{"BroadcastOutputOnly", "3", false, "", true, 2, true, {}},
                      OkCase{"BroadcastWithInput", "3", false, "", true, 0, false, {"warning:876"}},
                      OkCase{"NoModuleThenTimeout", "3", true, "5", false, -1, false, {"warning:331", "warning:332"}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SlaveEditorOkChecks, OtherSideAddressMustBeANumberWhereItIsShown)
{
    Editor modbus(kSlaveGsd, 0);
    ASSERT_TRUE(modbus.open());
    // A module is selected so that the warning about an empty selection does not add to the single
    // message expected below.
    modbus.editor.insertModule(0);
    modbus.fields.modbusAddress = "abc";
    EXPECT_FALSE(modbus.editor.validate(modbus.fields));
    ASSERT_EQ(modbus.prompt.shown.size(), 1);
    EXPECT_TRUE(modbus.prompt.shown[0].startsWith("error: ID Slave Modbus"));

    Editor bacnet; // variant 7 hides the field
    ASSERT_TRUE(bacnet.open());
    bacnet.editor.insertModule(0);
    bacnet.fields.modbusAddress = "abc";
    EXPECT_TRUE(bacnet.editor.validate(bacnet.fields));
}

// ---------------------------------------------------------------------------
// The record handed to the network.

TEST(SlaveEditorDevice, FillsTheRecordFromFieldsAndModel)
{
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.editor.insertModule(4)); // Prm In 1
    GsdConfigBytes config{0x21};
    e.editor.addManualModule("Hand", config, 1);
    ASSERT_TRUE(e.editor.apply(PrmPage::User, -1, 1, "9"));
    e.fields.address = "12";
    e.fields.syncMode = true;
    e.fields.resetOnProfibusTimeout = true;
    e.fields.resetOnModbusTimeout = true;
    e.fields.modbusTimeout = "soon";

    Slave d;
    // The editor does not deal with these rules. One is put in beforehand to show that fillSlave()
    // writes into the given record and does not start from an empty one.
    d.bacnetReadRules << BacnetObjectRule();
    e.editor.fillSlave(d, e.fields);
    EXPECT_EQ(d.address, 12);
    EXPECT_EQ(d.syncMode, 1);
    EXPECT_EQ(d.freezeMode, 0);
    EXPECT_EQ(d.resetOnProfibusTimeout, 1);
    EXPECT_EQ(d.resetOnModbusTimeout, 1);
    EXPECT_EQ(d.modbusTimeout, 1000);
    EXPECT_EQ(d.gsdFileName, "ACME.GSD");
    EXPECT_EQ(d.modelName, "\"Valve8\""); // as the GSD file writes it
    EXPECT_EQ(d.identNumber, 0x0A1B);
    // "Prm In 1" brings one input byte (0x10) and the manual module two output bytes (0x21).
    // Manual modules escape the limits but count in the lengths.
    EXPECT_EQ(d.inputLength, 1);
    EXPECT_EQ(d.outputLength, 2);
    EXPECT_EQ(d.modifiedPrmData.size(), d.prmData.size());
    EXPECT_EQ(d.modifiedPrmData.value(1), 9);
    ASSERT_EQ(d.selectedModules.size(), 2);
    EXPECT_EQ(d.selectedModules[0].moduleReference, 5);
    // A catalogue module is stored by reference alone, with an empty name. A manual module has no
    // catalogue entry to find again, so its name and configuration are stored too.
    EXPECT_EQ(d.selectedModules[0].name, "");
    EXPECT_EQ(d.selectedModules[1].name, "Hand");
    EXPECT_EQ(d.selectedModules[1].configLength, 1);
    ASSERT_EQ(d.moduleParameters.size(), 2);
    EXPECT_EQ(d.moduleParameters[0].length, 1);
    EXPECT_EQ(d.moduleParameters[0].bytes[0], 5);
    // The parameter list keeps one entry for each selected module, with length 0 where there are
    // none. Restoring relies on this matching order.
    EXPECT_EQ(d.moduleParameters[1].length, 0);
    EXPECT_EQ(d.bacnetReadRules.size(), 1); // kept

    // Variants 2 and 3 never reset on PROFIBUS loss; variant 3 never on the other side.
    Editor v3(kSlaveGsd, 3);
    ASSERT_TRUE(v3.open());
    v3.fields.resetOnProfibusTimeout = v3.fields.resetOnModbusTimeout = true;
    Slave d3;
    v3.editor.fillSlave(d3, v3.fields);
    EXPECT_EQ(d3.resetOnProfibusTimeout, 0);
    EXPECT_EQ(d3.resetOnModbusTimeout, 0);
}

// Storing and opening again must lose nothing. The second editor has its own folder with the same
// GSD text and gets the rest from the stored record.
TEST(SlaveEditorDevice, StoredSlaveRoundTripsThroughTheEditor)
{
    Editor e;
    ASSERT_TRUE(e.open());
    ASSERT_TRUE(e.editor.insertModule(4));
    ASSERT_TRUE(e.editor.apply(PrmPage::Module, 0, 0, "7"));
    ASSERT_TRUE(e.editor.apply(PrmPage::User, -1, 0, "2"));
    e.fields.address = "20";
    e.fields.syncMode = true;
    Slave stored;
    e.editor.fillSlave(stored, e.fields);

    Editor again;
    again.input = slaveInputFor(stored, again.input.gsdPath);
    again.fields = slaveFieldsFor(stored, Variant::lookup(7));
    ASSERT_TRUE(again.open());
    // The address survives because the input built from a stored slave does not count as new;
    // otherwise open() would have put it back to 1.
    EXPECT_EQ(again.fields.address, "20");
    // The copy starts out equal, so whatever fillSlave() leaves alone cannot differ. The
    // comparison is about what it writes.
    Slave copy = stored;
    again.editor.fillSlave(copy, again.fields);
    EXPECT_EQ(copy, stored);
}

// The layout has to agree with the checks and the record: variant 0 shows the address that
// validate() then checks, and variant 2 hides a timeout that is never stored as set.
TEST(SlaveEditorLayout, OptionsPerVariant)
{
    EXPECT_TRUE(slaveOptionsLayout(Variant::lookup(0)).modbusAddressShown);
    EXPECT_EQ(slaveOptionsLayout(Variant::lookup(7)).modbusTimeoutCaption, 943);
    EXPECT_FALSE(slaveOptionsLayout(Variant::lookup(7)).broadcastShown);
    EXPECT_FALSE(slaveOptionsLayout(Variant::lookup(2)).profibusTimeoutShown);
    EXPECT_FALSE(slaveOptionsLayout(Variant::lookup(11)).modbusTimeoutShown);
    EXPECT_EQ(slaveOptionsLayout(Variant::lookup(14)).modbusTimeoutCaption, 325);
}

} // namespace
