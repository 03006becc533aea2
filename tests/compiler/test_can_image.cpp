#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compiler/can_image.h"
#include "compiler/compile_project.h"
#include "profibus/network.h"
#include "support/comm_file.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

QByteArray pargen11()
{
    return test::commParametersXml(11, {{"Profi_ID", "2"},
                                        {"Profi_Baud", "10"},
                                        {"CAN_Baud", "0"},
                                        {"Eth_IP1", "10"},
                                        {"Eth_IP2", "1"},
                                        {"Eth_IP3", "2"},
                                        {"Eth_IP4", "3"},
                                        {"Eth_SM1", "255"},
                                        {"Eth_SM2", "255"},
                                        {"Eth_SM3", "0"},
                                        {"Eth_SM4", "0"}});
}

class CanImage : public ::testing::Test {
protected:
    CompileResult compile(int variant, const std::vector<Slave> &slaves)
    {
        AppContext context(Variant::lookup(variant), home.path());
        context.useProjectFolder(home.path());
        // Saving through writeNetProfi makes the frames pass through the file and its reader, as
        // in a real project. EXPECT_TRUE lets the compile go on after a failed write, so look at
        // this failure first.
        EXPECT_TRUE(writeNetProfi(context.files.network, context.variant, slaves));
        return compileProject(context);
    }

    // A slave of the small network fixture with CAN frames.
    static Slave slave(int address, int inputs, int outputs)
    {
        Slave s;
        s.address = address;
        // No such file is put into the folder; the compile succeeds without it.
        s.gsdFileName = "none.gsd";
        s.modelName = "\"IO\"";
        s.vendorName = "\"Test\"";
        s.inputLength = inputs;
        s.outputLength = outputs;
        return s;
    }

    // Copies a slice into an image of its own, so that the offsets in the checks count from the
    // start of the block or record.
    static ByteImage block(const QByteArray &bytes, qsizetype offset, qsizetype size)
    {
        ByteImage b(size);
        b.put(0, bytes.mid(offset, size));
        return b;
    }

    test::TempHome home;
};

TEST_F(CanImage, FramesOfTwoSlavesInNetworkOrder)
{
    home.write("pargen.xml", pargen11());
    Slave first = slave(3, 4, 4);
    first.canReceiveFrameCount = 1;
    first.canReceiveFrames[0] = {"0x181", "2.0A (11 bits)", "2", "500", "rx", {"1", "4", "0", "", "", "", "", ""}};
    first.canSendFrameCount = 1;
    first.canSendFrames[0] = {
        "256", " 2.0B (29 bits) ", "1", "On Data Change", "40", "tx", {"3", "0", "", "", "", "", "", ""}};
    Slave second = slave(7, 2, 0);
    second.canSendFrameCount = 1;
    second.canSendFrames[0] = {"$20", "2.0A (11 bits)", "2", "On Timer", "100", "", {"2", "1", "", "", "", "", "", ""}};
    const CompileResult r = compile(11, {first, second});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.files.size(), 2);
    EXPECT_EQ(r.files[1].name, "bank_can.bin");
    ASSERT_EQ(r.files[1].bytes.size(), 32768);

    const ByteImage general = block(r.files[0].bytes, 0, 2048);
    EXPECT_EQ(general.u32At(0), 10000u);
    EXPECT_EQ(general.u32At(4), 10000u);
    EXPECT_EQ(general.u32At(36), 3u);
    EXPECT_EQ(general.bytes().mid(40, 12), QByteArray("\x0A\x01\x02\x03\xFF\xFF\x00\x00\xFF\xFF\xFF\xFF", 12));
    EXPECT_EQ(general.u16At(52), 10000);
    EXPECT_EQ(general.u16At(54), 2007);
    EXPECT_EQ(general.u16At(56), 2007);
    EXPECT_EQ(general.at(58), 2);
    EXPECT_EQ(general.at(59), 8);
    EXPECT_EQ(general.u32At(60), 115200u);
    EXPECT_EQ(general.u32At(64), 2u);
    EXPECT_EQ(general.u32At(2044), general.byteSum(0, 2044));
    EXPECT_EQ(general.byteSum(68, 2044), 0u);
    EXPECT_EQ(r.files[0].bytes.size(), 2048 + 2560 + 8 + 1 + 5 + 8 + 1 + 1);

    const ByteImage receive = block(r.files[1].bytes, 0, 32);
    EXPECT_EQ(receive.u32At(0), 0x181u);
    EXPECT_EQ(receive.u32At(4), 0u);
    EXPECT_EQ(receive.u32At(8), 500u);
    EXPECT_EQ(receive.bytes().mid(12, 4), QByteArray("\x03\x00\x02\x00", 4));
    EXPECT_EQ(receive.bytes().mid(16, 16), QByteArray("\x00\x03\xFF\xFF\xFF\xFF\xFF\xFF", 8) + QByteArray(8, '\0'));

    // The send frame of the format's example: bit 31 for 2.0B, no timer on data change.
    const ByteImage send = block(r.files[1].bytes, 32, 32);
    EXPECT_EQ(send.bytes().left(4), QByteArray("\x00\x01\x00\x80", 4));
    EXPECT_EQ(send.u32At(4), 0u);
    EXPECT_EQ(send.u32At(8), 0u);
    EXPECT_EQ(send.bytes().mid(12, 4), QByteArray("\x03\x01\x01\x00", 4));
    EXPECT_EQ(send.at(16), 2);
    EXPECT_EQ(send.at(17), 255);

    const ByteImage timed = block(r.files[1].bytes, 64, 32);
    EXPECT_EQ(timed.u32At(0), 0x20u);
    EXPECT_EQ(timed.u32At(4), 100u);
    EXPECT_EQ(timed.bytes().mid(12, 6), QByteArray("\x07\x01\x02\x00\x01\x00", 6));
    EXPECT_EQ(r.files[1].bytes.mid(96), QByteArray(32768 - 96, '\0'));
}

TEST_F(CanImage, VariantTwelveUsesTheFixedAddress)
{
    home.write("pargen.xml", test::commParametersXml(12, {{"Profi_ID", "2"}, {"Profi_Baud", "7"}, {"CAN_Baud", "5"}}));
    const CompileResult r = compile(12, {});
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    const ByteImage general = block(r.files[0].bytes, 0, 2048);
    EXPECT_EQ(general.u32At(0), 250000u);
    EXPECT_EQ(general.bytes().mid(40, 8), QByteArray("\xC0\xA8\x02\xCD\xFF\xFF\xFF\x00", 8));
    EXPECT_EQ(general.u32At(36), 0u);
    EXPECT_EQ(general.u32At(60), 1500000u);
}

TEST_F(CanImage, WhatCannotBeCompiledIsRefused)
{
    Slave s = slave(3, 1, 1);
    s.canReceiveFrameCount = 2;
    s.canReceiveFrames[0] = {"0x10", "2.0A (11 bits)", "1", "0", "", {}};
    s.canReceiveFrames[1] = {"0x11", "2.0A (11 bits)", "one", "0", "", {}};
    EXPECT_EQ(compile(11, {s}).message, "Set Communication: pargen.xml is missing: save Set Communication first.");

    home.write("pargen.xml", pargen11());
    EXPECT_EQ(compile(11, {s}).message, "Net_Profi.xml, slave 3, receive frame 2: the Dimension \"one\" is not a number");

    s.canReceiveFrames[1].dataLength = "1";
    s.canReceiveFrameCount = s.canSendFrameCount = 50;
    for (int i = 0; i < 50; ++i) {
        s.canReceiveFrames[size_t(i)] = {"1", "2.0A (11 bits)", "1", "0", "", {}};
        s.canSendFrames[size_t(i)] = {"1", "2.0A (11 bits)", "1", "On Timer", "0", "", {}};
    }
    std::vector<Slave> many;
    for (int a = 1; a <= 11; ++a) {
        s.address = a;
        many.push_back(s);
    }
    EXPECT_EQ(compile(11, many).message,
              "Net_Profi.xml: the project has more CAN frames than the 1024 the gateway holds");
}

} // namespace
