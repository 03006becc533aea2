/*
 * Checks the GSD file that the generator makes from the numbers of PROFIBUS input and output
 * bytes. Some tests pass the counts straight to gsd_generator::fileBytes and compare the text, or
 * read it back with GsdFile to see the module catalogue as a master's tool would. The others go
 * through gsd_generator::write, which takes the counts from pargen.xml, and look at the message
 * and the output file. Two parameterised suites hold the tables of counts and of pargen contents.
 */
#include <gtest/gtest.h>

#include "gen/generator_test_support.h"
#include "gen/gsd_generator.h"
#include "profibus/gsd_file.h"
#include "support/temp_home.h"

namespace gw {
namespace {

using gsd_generator::ByteCounts;
using test::linesOf;

TEST(GsdGenerator, WholeFileMatchesTheFileWrittenDown)
{
    const QByteArray bytes = gsd_generator::fileBytes({100, 10}, test::testSettings());
    const QByteArray expected = test::expectedFile(QStringLiteral("gateway_100_in_10_out.gsd"));
    // Stops here when the reference holds no bytes, so that this is not reported as a difference
    // in content.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(bytes, expected);
    // Equal counts mean that no line feed stands without a carriage return before it.
    EXPECT_EQ(bytes.count('\n'), bytes.count("\r\n"));
}

// Byte counts and the lines they must produce, in file order.
struct CountCase {
    int inputs;
    int outputs;
    QList<QByteArray> modules; // the Module lines
    QList<QByteArray> maxLines;
};

class GsdGeneratorModules : public testing::TestWithParam<CountCase> {};

// Lines starting with `prefix`, in file order.
QList<QByteArray> linesStartingWith(const QByteArray &bytes, const QByteArray &prefix)
{
    QList<QByteArray> out;
    for (const QByteArray &l : linesOf(bytes))
        if (l.startsWith(prefix))
            out << l;
    return out;
}

TEST_P(GsdGeneratorModules, CountsGiveModulesAndLimits)
{
    const CountCase &c = GetParam();
    const QByteArray bytes = gsd_generator::fileBytes({c.inputs, c.outputs}, test::testSettings());
    EXPECT_EQ(linesStartingWith(bytes, "Module="), c.modules);
    // Limits the comparison to the first four Max_ lines, which are the ones that depend on the
    // counts given here.
    EXPECT_EQ(linesStartingWith(bytes, "Max_").mid(0, 4), c.maxLines);
    QList<QByteArray> slotLines;
    // arg() replaces every %1 at once, so slot 2 becomes Slot(2) = "Slot 2" 2 2. There is one slot
    // per module, numbered from 1.
    for (qsizetype f = 1; f <= c.modules.size(); ++f)
        slotLines << QStringLiteral("Slot(%1) = \"Slot %1\" %1 %1").arg(f).toLatin1();
    EXPECT_EQ(linesStartingWith(bytes, "Slot("), slotLines);
    // The slot definition closes right after its slots.
    const QList<QByteArray> lines = linesOf(bytes);
    const qsizetype begin = lines.indexOf("SlotDefinition");
    // The slots take the positions begin + 1 to begin + n, so the end line is at begin + n + 1.
    // Without modules it follows the opening line directly.
    EXPECT_EQ(lines.value(begin + c.modules.size() + 1), "EndSlotDefinition");
}

// A module holds at most 64 bytes, and its second configuration byte is the length minus one: 100
// inputs split into 64 (0x3F) and 36 (0x23). 64 and 65 sit on either side of the split; the one
// byte left over gives 0x00. Max_Data_Len is the sum of inputs and outputs.
INSTANTIATE_TEST_SUITE_P(
    Counts, GsdGeneratorModules,
    testing::Values(
        CountCase{100,
                  0,
                  {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Module=\"DI  (PORT2)    \" 0x42,0x23,0x00,0x02"},
                  {"Max_Module=2", "Max_Input_Len=100", "Max_Output_Len=0", "Max_Data_Len=100"}},
        CountCase{64,
                  0,
                  {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01"},
                  {"Max_Module=1", "Max_Input_Len=64", "Max_Output_Len=0", "Max_Data_Len=64"}},
        CountCase{65,
                  0,
                  {"Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01", "Module=\"DI  (PORT2)    \" 0x42,0x00,0x00,0x02"},
                  {"Max_Module=2", "Max_Input_Len=65", "Max_Output_Len=0", "Max_Data_Len=65"}},
        CountCase{0,
                  10,
                  {"Module=\"DO  (PORT1)    \" 0x82,0x09,0x00,0x01"},
                  {"Max_Module=1", "Max_Input_Len=0", "Max_Output_Len=10", "Max_Data_Len=10"}},
        CountCase{0, 0, {}, {"Max_Module=0", "Max_Input_Len=0", "Max_Output_Len=0", "Max_Data_Len=0"}}));

// What a PROFIBUS master's tool reads back: the module catalogue and the
// limits that the counts imply.
TEST(GsdGenerator, ParserReadsBackTheModuleCatalogue)
{
    struct Expected {
        const char *name;
        std::vector<std::uint8_t> config;
        int inputs;
        int outputs;
    };
    // 244 inputs make three modules of 64 and one of 52, and 65 outputs make one of 64 and one of
    // 1. Inputs come first and the port number runs on across both kinds. The trailing spaces
    // belong to the names and must survive parsing.
    const Expected expected[] = {
        {"DI  (PORT1)    ", {0x42, 0x3F, 0x00, 0x01}, 64, 0}, {"DI  (PORT2)    ", {0x42, 0x3F, 0x00, 0x02}, 64, 0},
        {"DI  (PORT3)    ", {0x42, 0x3F, 0x00, 0x03}, 64, 0}, {"DI  (PORT4)    ", {0x42, 0x33, 0x00, 0x04}, 52, 0},
        {"DO  (PORT5)    ", {0x82, 0x3F, 0x00, 0x05}, 0, 64}, {"DO  (PORT6)    ", {0x82, 0x00, 0x00, 0x06}, 0, 1},
    };
    test::TempHome home;
    home.write(QStringLiteral("gateway.gsd"), gsd_generator::fileBytes({244, 65}, test::testSettings()));
    GsdFile gsd;
    ASSERT_TRUE(gsd.parse(home.file(QStringLiteral("gateway.gsd"))));
    EXPECT_EQ(gsd.maxModules, 6);
    EXPECT_EQ(gsd.maxInputLen, 244);
    EXPECT_EQ(gsd.maxOutputLen, 65);
    // 244 + 65.
    EXPECT_EQ(gsd.maxDataLen, 309);
    EXPECT_EQ(gsd.identNumber, 0x0ABC);
    // Fatal on a mismatch, because the loop uses the same index for both lists.
    ASSERT_EQ(gsd.modules.size(), std::size(expected));
    for (size_t i = 0; i < gsd.modules.size(); ++i) {
        const GsdModule &m = gsd.modules[i];
        EXPECT_EQ(m.name, QLatin1String(expected[i].name)) << i;
        // Compares the first configLength bytes, the part of the configuration that is in use.
        EXPECT_EQ(std::vector<std::uint8_t>(m.config.begin(), m.config.begin() + m.configLength), expected[i].config)
            << i;
        EXPECT_EQ(m.inputBytes(), expected[i].inputs) << i;
        EXPECT_EQ(m.outputBytes(), expected[i].outputs) << i;
    }
}

// The name becomes part of the test name, so it must be unique and made of letters, digits or
// underscores.
struct PargenCase {
    const char *name;
    QByteArray pargen; // empty: no file
    bool ok;
    const char *messagePart;
};

class GsdGeneratorCounts : public testing::TestWithParam<PargenCase> {};

TEST_P(GsdGeneratorCounts, ReadFromPargenOrRefused)
{
    const PargenCase &c = GetParam();
    test::TempHome home;
    if (!c.pargen.isEmpty())
        home.write(QStringLiteral("pargen.xml"), c.pargen);
    const QString out = home.file(QStringLiteral("gateway.gsd"));
    // The file exists beforehand, which shows both that a successful run replaces it and that a
    // refused one leaves it alone.
    home.write(QStringLiteral("gateway.gsd"), "old");
    const FileResult written = gsd_generator::write(home.file(QStringLiteral("pargen.xml")), out, test::testSettings());
    EXPECT_EQ(written.ok, c.ok) << written.message.toStdString();
    EXPECT_TRUE(written.message.contains(QLatin1String(c.messagePart))) << written.message.toStdString();
    if (c.ok)
        EXPECT_TRUE(home.read(QStringLiteral("gateway.gsd")).contains("Max_Input_Len=12\r\nMax_Output_Len=34\r\n"));
    else
        EXPECT_EQ(home.read(QStringLiteral("gateway.gsd")), "old");
}

// A missing file, missing counts and a count that is not a number lead to the same advice to save
// first. 245 outputs are one more than the 244 data bytes of a PROFIBUS DP telegram, and that
// message speaks of the output bytes instead.
INSTANTIATE_TEST_SUITE_P(
    Pargen, GsdGeneratorCounts,
    testing::Values(
        PargenCase{"Saved",
                   "<Par_Gen><Profi_ID>3</Profi_ID><Profi_NB_IN>12</Profi_NB_IN><Profi_NB_OUT>34</Profi_NB_OUT></Par_Gen>",
                   true, ""},
        PargenCase{"NoFile", "", false, "save it first"},
        PargenCase{"NoCounts", "<Par_Gen><Profi_ID>3</Profi_ID></Par_Gen>", false, "save it first"},
        PargenCase{"NotANumber", "<Par_Gen><Profi_NB_IN>x</Profi_NB_IN><Profi_NB_OUT>1</Profi_NB_OUT></Par_Gen>", false,
                   "save it first"},
        PargenCase{"TooManyOutputs", "<Par_Gen><Profi_NB_IN>1</Profi_NB_IN><Profi_NB_OUT>245</Profi_NB_OUT></Par_Gen>",
                   false, "output bytes"}),
    [](const testing::TestParamInfo<PargenCase> &info) { return std::string(info.param.name); });

// The counts are valid and the folder "missing" is never created, so the failure can come only
// from writing the output.
TEST(GsdGenerator, UnwritableFileIsNamed)
{
    test::TempHome home;
    home.write(QStringLiteral("pargen.xml"),
               "<Par_Gen><Profi_NB_IN>1</Profi_NB_IN><Profi_NB_OUT>1</Profi_NB_OUT></Par_Gen>");
    const QString out = home.file(QStringLiteral("missing/gateway.gsd"));
    const FileResult written = gsd_generator::write(home.file(QStringLiteral("pargen.xml")), out, test::testSettings());
    EXPECT_FALSE(written.ok);
    EXPECT_TRUE(written.message.contains(QStringLiteral("gateway.gsd"))) << written.message.toStdString();
}

} // namespace
} // namespace gw
