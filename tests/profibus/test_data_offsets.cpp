/*
 * Tests how PROFIBUS bytes are given positions in the arrays of the other network. Net_Profi.xml
 * settles which slaves exist and how many bytes they have, and DefOffset.xml then supplies the
 * offsets, so the loading tests write both files and look at the merged slaves. The clash and
 * assignment tests work on lists built in memory, while the check functions go back to the project
 * files and also take the array sizes from pargen.xml. Cases that depend on the gateway variant
 * are parameterized; the shared fixture uses variant 4 by default.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/language_table.h"
#include "profibus/data_offsets.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

using namespace gw;
using namespace gw::data_offsets;
using test::offsetsFile;
using test::offsetsNode;

namespace {

// GoogleTest builds a new fixture for each test, so each one starts with its own temporary home
// and sees no files from another test.
class DataOffsets : public ::testing::Test {
protected:
    explicit DataOffsets(int variant = 4) : context(Variant::lookup(variant), home.path())
    {
        // The project folder has to be the temporary home before anything is loaded: the tests
        // write through home but read through context.files.
        context.useProjectFolder(home.path());
    }

    OffsetsLoad load(const QList<test::OffsetsSlave> &slaves, const QByteArray &defOffset = {})
    {
        home.write("Net_Profi.xml", test::offsetsNetwork(slaves));
        // With no offsets given, DefOffset.xml is left alone, so a second call in the same test
        // would still read the file of the first.
        if (!defOffset.isEmpty())
            home.write("DefOffset.xml", defOffset);
        return data_offsets::load(context.files);
    }

    // Reduces the bytes to their offset texts, so a comparison leaves the mnemonics out.
    static QStringList offsets(const QList<ByteOffset> &bytes)
    {
        QStringList texts;
        for (const ByteOffset &b : bytes)
            texts << b.offset;
        return texts;
    }

    // home must stay declared before context: members are initialized in this order, and context
    // is built from home.path().
    test::TempHome home;
    AppContext context;
    LanguageTable texts;
};

// One expected clash message: the variant decides the network name in it, the side decides between
// ByteIN and ByteOUT.
struct ClashCase {
    int variant;
    Side side;
    const char *message;
};

class DuplicatePositions : public ::testing::TestWithParam<ClashCase> {};

TEST_P(DuplicatePositions, NameBothSlavesAndBytes)
{
    const ClashCase c = GetParam();
    QList<SlaveOffsets> slaves{SlaveOffsets::unmapped(3, 4, 4), SlaveOffsets::unmapped(5, 4, 4)};
    // Position 7 is taken by byte 1 of slave 3 and byte 3 of slave 5, counting bytes from 0.
    // Position 9 is used once and must not appear in the message.
    slaves[0].bytes(c.side)[1].offset = "7";
    slaves[1].bytes(c.side)[0].offset = "9";
    slaves[1].bytes(c.side)[3].offset = "7";
    EXPECT_EQ(duplicateMessage(slaves, Variant::lookup(c.variant), LanguageTable()), QString::fromUtf8(c.message));
}

// Variants 5 and 10 name DeviceNet, variant 4 names EtherNet/IP. The text is compared exactly,
// including the line break, which is line feed before carriage return.
INSTANTIATE_TEST_SUITE_P(
    BothSidesBothWordings, DuplicatePositions,
    ::testing::Values(ClashCase{5, Side::Input,
                                "Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r"
                                "(First ID = 3 Byte = 1, Second ID = 5 Byte = 3, position 7)"},
                      ClashCase{10, Side::Output,
                                "Error in ByteOUT! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r"
                                "(First ID = 3 Byte = 1, Second ID = 5 Byte = 3, position 7)"},
                      ClashCase{4, Side::Input,
                                "Error in ByteIN! The same byte of EtherNet/IP is used in two bytes PROFIBUS.\n\r"
                                "(First ID = 3 Byte = 1, Second ID = 5 Byte = 3, position 7)"},
                      ClashCase{4, Side::Output,
                                "Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes PROFIBUS.\n\r"
                                "(First ID = 3 Byte = 1, Second ID = 5 Byte = 3, position 7)"}));

TEST_F(DataOffsets, SidesAreSeparateAndNoneNeverClashes)
{
    QList<SlaveOffsets> slaves{SlaveOffsets::unmapped(3, 2, 2), SlaveOffsets::unmapped(5, 2, 2)};
    // Position 7 is used once as an input and once as an output, which is no clash. The bytes left
    // at "None" repeat within a side without clashing, and texts that are not numbers raise no
    // message here either.
    slaves[0].inputs[0].offset = "7";
    slaves[1].outputs[1].offset = "7";
    slaves[0].inputs[1].offset = "";
    slaves[1].inputs[1].offset = "abc";
    EXPECT_EQ(duplicateMessage(slaves, context.variant, texts), QString());
}

TEST_F(DataOffsets, ByteCountsFollowTheNetwork)
{
    // Slave 3 grew from one input byte to three, slave 5 shrank from three
    // output bytes to one.
    const OffsetsLoad loaded = load({{3, 3, 0}, {5, 0, 1}},
                                    offsetsFile({offsetsNode(3, {"4"}, {}), offsetsNode(5, {}, {"1", "2", "3"})}));
    // A byte count that differs between the two files is no error: added bytes come up as "None"
    // and surplus entries are dropped.
    ASSERT_TRUE(loaded.result) << loaded.result.message.toStdString();
    ASSERT_EQ(loaded.slaves.size(), 2);
    EXPECT_EQ(offsets(loaded.slaves[0].inputs), QStringList({"4", "None", "None"}));
    EXPECT_EQ(offsets(loaded.slaves[1].outputs), QStringList({"1"}));
    // The model name keeps the quotation marks it has in the network file.
    EXPECT_EQ(loaded.slaves[1].modelName, "\"IO 5\"");
}

TEST_F(DataOffsets, EntriesFollowTheirSlaveByAddress)
{
    // Written for slaves 3 and 7; slave 5 was added between them since.
    const OffsetsLoad loaded = load(
        {{3, 1, 0}, {5, 1, 0}, {7, 1, 0}},
        offsetsFile({offsetsNode(3, {"10"}, {}), offsetsNode(7, {"11"}, {}), offsetsNode(9, {"12"}, {})}));
    // Entry 9 has no slave in the network and is ignored without failing the load. Slave 5 stays
    // unmapped instead of taking the second entry, which belongs to slave 7.
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(offsets(loaded.slaves[0].inputs), QStringList({"10"}));
    EXPECT_EQ(offsets(loaded.slaves[1].inputs), QStringList({"None"}));
    EXPECT_EQ(offsets(loaded.slaves[2].inputs), QStringList({"11"}));
}

TEST_F(DataOffsets, FilesWithoutAddressesApplyByPosition)
{
    // The address -1 stands for an entry without one. The first two entries go to slaves 3 and 5
    // in file order, and the third has no slave left to go to.
    const OffsetsLoad loaded = load(
        {{3, 1, 0}, {5, 1, 0}},
        offsetsFile({offsetsNode(-1, {"10"}, {}), offsetsNode(-1, {"11"}, {}), offsetsNode(-1, {"12"}, {})}));
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(offsets(loaded.slaves[0].inputs), QStringList({"10"}));
    EXPECT_EQ(offsets(loaded.slaves[1].inputs), QStringList({"11"}));
}

TEST_F(DataOffsets, WritesTheFileAsSpecifiedWithTheAddresses)
{
    QList<SlaveOffsets> slaves{SlaveOffsets::unmapped(3, 2, 1), SlaveOffsets::unmapped(5, 0, 0)};
    // The mnemonic holds the characters that XML must escape, so the test covers both the escaping
    // and its reversal on reading.
    slaves[0].inputs[1] = {"12", "Temp <hi> & \"lo\""};
    ASSERT_TRUE(write(context.files.dataOffsets, slaves));
    // Slave 5 has no bytes but is still written, with both of its elements empty; the reader
    // refuses an entry that lacks one of them.
    EXPECT_EQ(home.read("DefOffset.xml"),
              "<Define_Offset><Nodo_DNET ID=\"3\"><ByteIN><row Offset=\"None\" Mnemonic=\"\"/>"
              "<row Offset=\"12\" Mnemonic=\"Temp &lt;hi&gt; &amp; &quot;lo&quot;\"/></ByteIN>"
              "<ByteOUT><row Offset=\"None\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
              "<Nodo_DNET ID=\"5\"><ByteIN/><ByteOUT/></Nodo_DNET></Define_Offset>");
    // applyFile fills slaves that already have their bytes, so the list is built with the same
    // addresses and counts before reading.
    QList<SlaveOffsets> reread{SlaveOffsets::unmapped(3, 2, 1), SlaveOffsets::unmapped(5, 0, 0)};
    ASSERT_TRUE(applyFile(context.files.dataOffsets, reread));
    EXPECT_EQ(reread, slaves);
}

TEST_F(DataOffsets, FilesLackingWhatTheOffsetsNeedAreRefused)
{
    // Slaves are counted from 1 in the messages, with the address beside the number: the second
    // device, at address 4, lacks Num_Inp.
    home.write("Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>3</ID><Num_Inp>1</Num_Inp><Num_Out>0</Num_Out>"
                                "<Model_N>x</Model_N></Device><Device><ID>4</ID><Num_Out>1</Num_Out>"
                                "<Model_N>y</Model_N></Device></NETWORK_PROFIBUS>");
    EXPECT_EQ(data_offsets::load(context.files).result.message,
              "Net_Profi.xml, slave 2 (address 4): the element Num_Inp is missing");

    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 1, 0}}).replace("<Num_Inp>1", "<Num_Inp>300"));
    EXPECT_EQ(data_offsets::load(context.files).result.message,
              "Net_Profi.xml, slave 1 (address 3): Num_Inp is 300, outside 0..244");

    // The network is made valid again first, or its error would be reported in place of the one in
    // DefOffset.xml.
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 1, 0}}));
    home.write("DefOffset.xml", "<Define_Offset><Nodo_DNET ID=\"3\"><ByteIN/></Nodo_DNET></Define_Offset>");
    EXPECT_EQ(data_offsets::load(context.files).result.message, "DefOffset.xml, entry 1: the element ByteOUT is missing");
    // For XML that breaks off, only the failure is checked, not the wording.
    home.write("DefOffset.xml", "<Define_Offset><Nodo_DNET>");
    EXPECT_FALSE(data_offsets::load(context.files).result);
}

struct SizeCase {
    int variant;
    const char *pargen; // empty: no pargen.xml
    int inputs;
    int outputs;
    // True when a stored size was above the variant's maximum and had to be cut down to it, not
    // merely when a size was stored.
    bool bounded;
};

class ArraySizeReading : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ArraySizeReading, DefaultsStoredValuesAndTheBound)
{
    const SizeCase c = GetParam();
    test::TempHome home;
    if (*c.pargen)
        home.write("pargen.xml", c.pargen);
    const ArraySizes sizes = readArraySizes(home.file("pargen.xml"), Variant::lookup(c.variant));
    EXPECT_EQ(sizes.inputs, c.inputs);
    EXPECT_EQ(sizes.outputs, c.outputs);
    EXPECT_EQ(sizes.bounded(), c.bounded);
}

// Without stored sizes variant 4 gets 500 and variants 5 and 10 get 455. Variant 10 takes 30 from
// the DN_ element, ignores the plain Num_Byte_IN of 7, and falls back to 455 for the unreadable
// "x", which does not count as bounded. For variant 4 a stored 800 becomes 500, and for variant 5
// a stored 480 becomes 455; both are bounded.
INSTANTIATE_TEST_SUITE_P(
    Variants, ArraySizeReading,
    ::testing::Values(SizeCase{4, "", 500, 500, false}, SizeCase{5, "", 455, 455, false},
                      SizeCase{10,
                               "<Par_Gen><DN_Num_Byte_IN>30</DN_Num_Byte_IN><DN_Num_Byte_OUT>x</DN_Num_Byte_OUT>"
                               "<Num_Byte_IN>7</Num_Byte_IN></Par_Gen>",
                               30, 455, false},
                      SizeCase{4, "<Par_Gen><Num_Byte_IN>20</Num_Byte_IN><Num_Byte_OUT>800</Num_Byte_OUT></Par_Gen>",
                               20, 500, true},
                      SizeCase{5, "<Par_Gen><DN_Num_Byte_IN>480</DN_Num_Byte_IN></Par_Gen>", 455, 455, true}));

TEST_F(DataOffsets, CheckReportsClashesAndOffsetsTheGatewayNeverSees)
{
    // Called only to write the two files. With no pargen.xml the array has 500 bytes, so 500 is
    // the first offset outside 0..499. The clash at position 0 is listed before the unusable
    // offsets.
    load({{3, 2, 1}, {5, 1, 0}}, offsetsFile({offsetsNode(3, {"0", "500"}, {"abc"}), offsetsNode(5, {"0"}, {})}));
    EXPECT_EQ(checkFailures(context.files, context.variant, texts),
              QStringList({"Error in ByteIN! The same byte of EtherNet/IP is used in two bytes PROFIBUS.\n\r"
                           "(First ID = 3 Byte = 0, Second ID = 5 Byte = 0, position 0)",
                           "DefOffset.xml, slave 3, input byte 1: the offset \"500\" is not a position 0..499; the "
                           "byte is not passed on",
                           "DefOffset.xml, slave 3, output byte 0: the offset \"abc\" is not a position 0..499; the "
                           "byte is not passed on"}));
}

// Set Communication stores arrays of 10 input and 4 output bytes: offsets
// past them compile but are noted, offsets past the block stay failures.
TEST_F(DataOffsets, OffsetsPastTheStoredArraysAreNoted)
{
    // Offset 9 is the last position of a 10 byte array and passes; 12 is past it. Offset 4 is the
    // first one past the 4 output bytes, whose positions are 0 to 3.
    load({{3, 2, 1}}, offsetsFile({offsetsNode(3, {"9", "12"}, {"4"})}));
    home.write("pargen.xml", "<Par_Gen><Num_Byte_IN>10</Num_Byte_IN><Num_Byte_OUT>4</Num_Byte_OUT></Par_Gen>");
    const OffsetsCheck result = check(context.files, context.variant, texts);
    EXPECT_TRUE(result.failures.isEmpty());
    EXPECT_EQ(result.notes,
              QStringList({"warning: slave 3, input byte 1: the offset 12 is past the input array of 10 bytes set in "
                           "Set Communication",
                           "warning: slave 3, output byte 0: the offset 4 is past the output array of 4 bytes set in "
                           "Set Communication"}));
}

TEST_F(DataOffsets, AssignConsecutivelyFillsFromTheStartOrChangesNothing)
{
    SlaveOffsets slave = SlaveOffsets::unmapped(3, 3, 0);
    // The function returns an error text, so an empty result means success. Three bytes from
    // position 7 take 7, 8 and 9, which just fits an array of 10.
    EXPECT_FALSE(assignConsecutively(slave.inputs, 7, 10));
    EXPECT_EQ(slave.inputs, (QList<ByteOffset>{{"7", ""}, {"8", ""}, {"9", ""}}));
    EXPECT_EQ(assignConsecutively(slave.inputs, 8, 10).value_or(""),
              QString("3 bytes from position 8 would end at position 10; the array has positions 0 to 9"));
    EXPECT_TRUE(assignConsecutively(slave.inputs, -1, 10));
    // Still 7 after both refusals: the range is checked before any byte is changed.
    EXPECT_EQ(slave.inputs[0].offset, QString("7"));
}

} // namespace
