/*
 * Compiles small PROFIBUS projects in a temporary home and checks the second file of the result,
 * bank2.bin, which maps data positions to slaves. The expected block is built from short lists of
 * placements and compared whole, so a stray write fails a test just as a missing one does. The
 * variant number decides how far the usable positions reach.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compiler/compile_project.h"
#include "support/comm_file.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

using namespace gw;
using test::offsetsFile;
using test::offsetsNode;

namespace {

// One taken position: the slave at address puts its data byte number byte, counted from 0 within
// that slave and direction, at offset.
struct Placement {
    int offset;
    int address;
    int byte;
};

// 2048 bytes of 255 with the given input and output placements.
QByteArray expectedBlock(const QList<Placement> &inputs, const QList<Placement> &outputs)
{
    QByteArray block(2048, char(255));
    // Each position takes two bytes, address then byte number: {454, 8, 1} writes 8 at 908 and 1
    // at 909. Outputs use the same layout from 1024 on, so offsets must stay below 512.
    for (const Placement &p : inputs) {
        block[2 * p.offset] = char(p.address);
        block[2 * p.offset + 1] = char(p.byte);
    }
    for (const Placement &p : outputs) {
        block[1024 + 2 * p.offset] = char(p.address);
        block[1025 + 2 * p.offset] = char(p.byte);
    }
    return block;
}

// The numbers after each address match the lengths of that slave's input and output lists below.
// Slave 5 has one input set to "None", which takes no position.
CompileResult compileThreeSlaves(int variant, const test::TempHome &home)
{
    home.write("pargen.xml", test::commParametersXml(variant));
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 2, 1}, {5, 1, 2}, {8, 3, 0}}));
    home.write("DefOffset.xml", offsetsFile({offsetsNode(3, {"0", "4"}, {"2"}), offsetsNode(5, {"None"}, {"0", "1"}),
                                             offsetsNode(8, {"1", "454", "499"}, {})}));
    AppContext context(Variant::lookup(variant), home.path());
    context.useProjectFolder(home.path());
    return compileProject(context);
}

TEST(OffsetBlock, EtherNetIpMapsPositionsUpTo499)
{
    test::TempHome home;
    const CompileResult compiled = compileThreeSlaves(4, home);
    ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
    ASSERT_EQ(compiled.files.size(), 2);
    EXPECT_EQ(compiled.files[0].name, "bank.bin");
    EXPECT_EQ(compiled.files[1].name, "bank2.bin");
    EXPECT_EQ(compiled.files[1].bytes, expectedBlock({{0, 3, 0}, {4, 3, 1}, {1, 8, 0}, {454, 8, 1}, {499, 8, 2}},
                                                     {{2, 3, 0}, {0, 5, 0}, {1, 5, 1}}));
}

// The fixture still asks for 499 as the third input of slave 8; here that position stays 255 and
// the compile succeeds.
TEST(OffsetBlock, DeviceNetStopsAt454)
{
    for (int variant : {5, 10}) {
        test::TempHome home;
        const CompileResult compiled = compileThreeSlaves(variant, home);
        ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
        EXPECT_EQ(compiled.files[1].bytes,
                  expectedBlock({{0, 3, 0}, {4, 3, 1}, {1, 8, 0}, {454, 8, 1}}, {{2, 3, 0}, {0, 5, 0}, {1, 5, 1}}))
            << "variant " << variant;
    }
}

TEST(OffsetBlock, NoFileLeavesEveryPositionFreeAndABrokenFileStops)
{
    test::TempHome home;
    home.write("pargen.xml", test::commParametersXml(4));
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 2, 1}}));
    AppContext context(Variant::lookup(4), home.path());
    context.useProjectFolder(home.path());
    CompileResult compiled = compileProject(context);
    ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
    EXPECT_EQ(compiled.files[1].bytes, QByteArray(2048, char(255)));

    // The same context compiles again, so this also relies on DefOffset.xml being read anew by
    // each compile.
    home.write("DefOffset.xml", "<Define_Offset><Nodo_DNET ID=\"3\"><ByteOUT/></Nodo_DNET></Define_Offset>");
    compiled = compileProject(context);
    EXPECT_FALSE(compiled.ok);
    EXPECT_EQ(compiled.message, "DefOffset.xml, entry 1: the element ByteIN is missing");
}

} // namespace
