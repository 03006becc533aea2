/*
 * Builds the 2048-byte general block from a pargen.xml and compares its fields, offset by offset,
 * with expected numbers. There are two ways to a block: variant 7 starts from initial values that
 * the parameters then overwrite, and the other variants go through the stream form, which also
 * reads Net_Profi.xml and stores the checksum itself. Tests write the file first, through the
 * dialog's own saving code or as raw XML where the content has to be wrong or old, and then call
 * v7() or stream(). Bad content shows as a thrown CompileError.
 */
#include <gtest/gtest.h>

#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "compiler/comm_parameters_reader.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

class GeneralBlock : public ::testing::Test {
protected:
    QString commParametersPath() const { return home.file("pargen.xml"); }

    // pargen.xml as the dialog writes it, with some values changed.
    void writeParameters(int variant, const QList<std::pair<QString, QString>> &edits)
    {
        // The object starts with the variant's defaults, and values not in edits keep them. Each
        // call replaces the whole file, so edits of an earlier call do not add up.
        CommParameters p(Variant::lookup(variant));
        for (const auto &[name, value] : edits)
            p.setValue(name, value);
        ASSERT_TRUE(saveCommParameters(commParametersPath(), p, SecretStore(home.file("key"))));
    }

    ByteImage v7(std::uint8_t *master = nullptr) const
    {
        // Order matters: buildGeneralBlockV7 overwrites only some of the initial values, and its
        // result is the address of the PROFIBUS master, or kNoMaster without a pargen.xml. The
        // checksum word is not set here; storeBlockChecksum does that.
        ByteImage b = initialGeneralBlockV7();
        const std::uint8_t m = buildGeneralBlockV7(b, CommParametersReader(commParametersPath()));
        if (master)
            *master = m;
        return b;
    }

    ByteImage stream(int variant, std::uint8_t *master = nullptr) const
    {
        std::uint8_t m = 0;
        // Net_Profi.xml may be absent, as it is in the test of the other variants. The master
        // address comes back through m.
        ByteImage b = buildStreamGeneralBlock(Variant::lookup(variant), CommParametersReader(commParametersPath()),
                                              home.file("Net_Profi.xml"), m);
        if (master)
            *master = m;
        return b;
    }

    static QList<int> octets(const ByteImage &b, qsizetype offset)
    {
        return {b.at(offset), b.at(offset + 1), b.at(offset + 2), b.at(offset + 3)};
    }

    test::TempHome home;
};

// The closing byte sum covers the entire block, so a single stray byte would change it. Its first
// terms are 125000, stored low byte first as 48 E8 01, and 9600 as 80 25.
TEST_F(GeneralBlock, VariantSevenWithoutCommParametersKeepsInitialValues)
{
    std::uint8_t master = 0;
    const ByteImage b = v7(&master);
    EXPECT_EQ(master, kNoMaster);
    EXPECT_EQ(b.u32At(0), 125000u);
    EXPECT_EQ(b.u32At(12), 9600u);
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 2, 205}));
    EXPECT_EQ(octets(b, 44), QList<int>({255, 255, 255, 0}));
    EXPECT_EQ(octets(b, 48), QList<int>({192, 168, 2, 1}));
    EXPECT_EQ(b.u16At(52), 10000);
    EXPECT_EQ(b.u16At(54), 10001);
    EXPECT_EQ(b.u16At(56), 10001);
    EXPECT_EQ(b.u32At(60), 9600u);
    EXPECT_EQ(b.at(620), 0);
    EXPECT_EQ(b.u32At(624), 9600u);
    // Nothing else is set.
    EXPECT_EQ(b.byteSum(0, kBlockSize), 0x48u + 0xE8u + 0x01u + 0x80u + 0x25u + 192 + 168 + 2 + 205 + 255 * 3 + 192
                                            + 168 + 2 + 1 + 0x10 + 0x27 + 2 * (0x11 + 0x27) + 0x80 + 0x25 + 0x80 + 0x25);
}

TEST_F(GeneralBlock, VariantSevenBacnetIp)
{
    writeParameters(7, {{"Profi_ID", "2"},
                        {"Eth_IP4", "254"},
                        {"Eth_GAT1", "10"},
                        {"BACnet_EN_FDR", "1"},
                        {"BACnet_Device_Name", "boiler_house_controller"},
                        {"Eth_PORT", "47809"}});
    std::uint8_t master = 0;
    ByteImage b = v7(&master);
    EXPECT_EQ(master, 2);
    EXPECT_EQ(b.at(620), 2);
    EXPECT_EQ(b.u32At(624), 115200u);
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 0, 254}));
    EXPECT_EQ(octets(b, 48), QList<int>({255, 255, 255, 255})); // gateway off
    EXPECT_EQ(b.u16At(58), 192);
    EXPECT_EQ(b.u16At(104), 47809);
    EXPECT_EQ(b.u32At(168), 12345u);
    // The field is 16 bytes wide: the 23 characters are cut, and no zero byte ends the name then.
    EXPECT_EQ(b.bytes().mid(588, 16), QByteArray("boiler_house_con"));
    EXPECT_EQ(b.u32At(604), 2u);
    EXPECT_EQ(b.u16At(16), 0);
    EXPECT_EQ(b.u32At(12), 9600u);
    storeBlockChecksum(b);
    EXPECT_EQ(b.u32At(2044), b.byteSum(0, 2044));
}

// BACnet_Type 1 turns the roles round: the serial settings are stored, whereas Eth_PORT 1234 and
// the BBMD switch have no effect and the device identifier goes to 328 and not to 168.
TEST_F(GeneralBlock, VariantSevenMstp)
{
    writeParameters(7, {{"BACnet_Type", "1"},
                        {"BACnet_Ser_Baudrate", "7"},
                        {"Eth_PORT", "1234"},
                        {"BACnet_Ser_Parity", "2"},
                        {"BACnet_Ser_ID", "127"},
                        {"BACnet_Ser_DEV_IDE", "4194303"},
                        {"BACnet_Ser_Network", "65534"},
                        {"BACnet_EN_BBMD", "1"},
                        {"Eth_EN_GAT", "1"}});
    const ByteImage b = v7();
    EXPECT_EQ(b.u32At(12), 115200u);
    EXPECT_EQ(b.u16At(16), 8);
    EXPECT_EQ(b.u16At(18), 2);
    EXPECT_EQ(b.u32At(20), 1u);
    EXPECT_EQ(b.u16At(104), 47808);
    EXPECT_EQ(b.u32At(168), 0u);
    EXPECT_EQ(b.u32At(328), 4194303u);
    EXPECT_EQ(b.at(332), 127);
    EXPECT_EQ(b.at(333), 1);
    EXPECT_EQ(b.at(334), 1);
    EXPECT_EQ(b.u16At(336), 65534);
    // A short name is padded with zeros: 11 characters and 5 zero bytes. The explicit length 16
    // keeps QByteArray from stopping at the first zero.
    EXPECT_EQ(b.bytes().mid(588, 16), QByteArray("devicename1\0\0\0\0\0", 16));
    EXPECT_EQ(b.u32At(604), 0u); // flags only for BACnet/IP
    EXPECT_EQ(octets(b, 48), QList<int>({192, 168, 0, 1}));
}

struct CodeCase {
    const char *element;
    const char *text;
};

class GeneralBlockCodes : public GeneralBlock, public ::testing::WithParamInterface<CodeCase> {};

// A value that is there but no number stops the compilation: a default in
// its place would reach the device unseen.
TEST_P(GeneralBlockCodes, TextThatIsNoNumberIsRefused)
{
    // The elements in front are all valid, so that the one under test is the first to fail.
    // Eth_PORT with empty text counts as present, not as missing.
    home.write("pargen.xml",
               QByteArray("<Par_Gen><Profi_ID>1</Profi_ID><Profi_Baud>10</Profi_Baud>"
                          "<Eth_IP1>1</Eth_IP1><Eth_IP2>2</Eth_IP2><Eth_IP3>3</Eth_IP3><Eth_IP4>4</Eth_IP4>"
                          "<Eth_SM1>1</Eth_SM1><Eth_SM2>2</Eth_SM2><Eth_SM3>3</Eth_SM3><Eth_SM4>4</Eth_SM4>"
                          "<Eth_GAT1>1</Eth_GAT1><Eth_GAT2>2</Eth_GAT2><Eth_GAT3>3</Eth_GAT3><Eth_GAT4>4</Eth_GAT4>"
                          "<Eth_EN_GAT>1</Eth_EN_GAT><")
                   + GetParam().element + ">" + GetParam().text + "</" + GetParam().element + "></Par_Gen>");
    try {
        v7();
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("pargen.xml: the element %1 holds \"%2\", which is not a number")
                                   .arg(GetParam().element, GetParam().text));
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, GeneralBlockCodes,
                         ::testing::Values(CodeCase{"BACnet_Device_Identifier", "abc"}, CodeCase{"BACnet_Type", "x"},
                                           CodeCase{"Eth_PORT", ""}));

TEST_F(GeneralBlock, ProfibusBitRates)
{
    const std::uint32_t expected[] = {9600,   19200,   31250,   45450,   93750, 187500,
                                      500000, 1500000, 3000000, 6000000, 115200};
    for (int code = 0; code < 11; ++code)
        EXPECT_EQ(profibusBitRate(code), expected[code]);
    // Code 11, the first behind the table, gives 1500000; 266 gives the rate of code 10, as 266 -
    // 256 = 10.
    EXPECT_EQ(profibusBitRate(11), 1500000u);
    EXPECT_EQ(profibusBitRate(256 + 10), 115200u); // taken selected 256
    EXPECT_EQ(canopenBitRate(5), 250000u);
    EXPECT_EQ(canopenBitRate(8), 1000000u);
    EXPECT_EQ(deviceNetBitRate(7), 500000u);
    // Codes 1 and 2 change places: Modbus_Parity 1, even, is stored as 2 in the Modbus slave test.
    EXPECT_EQ(deviceParity(1), 2u);
    EXPECT_EQ(deviceParity(2), 1u);
}

// name becomes part of the test's name, so it must be unique and consist of letters and digits.
struct MandatoryCase {
    const char *name;
    QByteArray file;
    const char *message;
};

class GeneralBlockMandatory : public GeneralBlock, public ::testing::WithParamInterface<MandatoryCase> {};

TEST_P(GeneralBlockMandatory, StopsTheCompilation)
{
    home.write("pargen.xml", GetParam().file);
    try {
        v7();
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
}

// None of the files has a complete IP address, and still the first two messages name Profi_ID and
// Profi_Baud: those are read before the octets, and the first error ends the compilation.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralBlockMandatory,
    ::testing::Values(
        MandatoryCase{"MissingAddress", "<Par_Gen><Profi_Baud>1</Profi_Baud></Par_Gen>",
                      "pargen.xml: the element Profi_ID is missing"},
        MandatoryCase{"BitRateNotANumber", "<Par_Gen><Profi_ID>1</Profi_ID><Profi_Baud>fast</Profi_Baud></Par_Gen>",
                      "pargen.xml: the element Profi_Baud holds \"fast\", which is not a number"},
        MandatoryCase{"MissingOctet",
                      "<Par_Gen><Profi_ID>1</Profi_ID><Profi_Baud>1</Profi_Baud><Eth_IP1>1</Eth_IP1></Par_Gen>",
                      "pargen.xml: the element Eth_IP2 is missing"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(GeneralBlock, MalformedCommParametersStopTheCompilation)
{
    home.write("pargen.xml", "<Par_Gen>");
    // The reader itself throws, before any block is built. An absent file is no error; a file that
    // does not parse is one.
    EXPECT_THROW(CommParametersReader{commParametersPath()}, CompileError);
}

// Variant 7 has initial values to fall back on; here everything is 0, and the checksum of zeros is
// 0 as well.
TEST_F(GeneralBlock, StreamFormWithoutCommParametersIsAZeroBlock)
{
    std::uint8_t master = 0;
    const ByteImage b = stream(0, &master);
    EXPECT_EQ(master, kNoMaster);
    EXPECT_EQ(b.bytes(), QByteArray(2048, '\0'));
}

TEST_F(GeneralBlock, StreamFormModbusSlave)
{
    writeParameters(
        0, {{"Profi_ID", "1"}, {"Modbus_Baud", "4"}, {"Modbus_Parity", "1"}, {"Modbus_Answer_Delay", "4294967295"}});
    // These devices fill the table at 84, indexed by Modbus ID: byte 84 + 5 = 89 is claimed by
    // PROFIBUS ID 3 and then by 7. 255 marks an entry without a slave.
    home.write("Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>3</ID><ID_Modbus>5</ID_Modbus></Device>"
                                "<Device><ID>7</ID><ID_Modbus>5</ID_Modbus></Device><Device><ID>9</ID></Device>"
                                "<Device><ID>127</ID><ID_Modbus>8</ID_Modbus></Device></NETWORK_PROFIBUS>");
    const ByteImage b = stream(0);
    EXPECT_EQ(b.u32At(8), 19200u);
    EXPECT_EQ(b.u32At(12), 2u); // even
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 0, 5}));
    EXPECT_EQ(octets(b, 48), QList<int>({255, 255, 255, 255}));
    EXPECT_EQ(b.u16At(54), 0);
    EXPECT_EQ(b.at(58), 1);
    EXPECT_EQ(b.at(59), 32);
    EXPECT_EQ(b.u32At(60), 115200u);
    EXPECT_EQ(b.u32At(64), 2u);
    EXPECT_EQ(b.u32At(80), 0x80u); // read with the input register functions: on without a file before
    EXPECT_EQ(b.at(84 + 5), 7);    // the later slave wins
    EXPECT_EQ(b.at(84 + 9), 9);    // ID_Modbus missing: the ID
    EXPECT_EQ(b.at(84 + 8), 255);  // ID 127 is no slave address
    // The largest 32-bit number must survive unchanged, so the text cannot go through a signed
    // 32-bit integer.
    EXPECT_EQ(b.u32At(340), 4294967295u);
    EXPECT_EQ(b.u32At(472), 0x56000u);
    EXPECT_EQ(b.u32At(492), 0x63000u);
    EXPECT_EQ(b.u32At(2044), b.byteSum(0, 2044));
}

TEST_F(GeneralBlock, StreamFormOfOtherVariants)
{
    writeParameters(5, {{"DN_Num_Byte_IN", "30"}, {"DN_Num_Byte_OUT", "25"}, {"DN_Baud", "0"}, {"DN_ID_Device", "9"}});
    ByteImage b = stream(5);
    EXPECT_EQ(b.u32At(0), 125000u);
    EXPECT_EQ(b.u32At(24), 9u);
    EXPECT_EQ(b.u32At(360), 25u); // OUT first
    EXPECT_EQ(b.u32At(364), 30u);
    EXPECT_EQ(b.at(59), 24);
    EXPECT_EQ(b.u32At(8), 1200u);

    // Variant 2 has one port setting for two fields: 600 goes to 54 and 56.
    writeParameters(2, {{"Eth_PORT", "600"}, {"Eth_IP4_Dest", "77"}, {"Eth_PORT_Dest", "601"}, {"Eth_EN_GAT", "1"}});
    b = stream(2);
    EXPECT_EQ(b.u16At(54), 600);
    EXPECT_EQ(b.u16At(56), 600);
    EXPECT_EQ(octets(b, 72), QList<int>({192, 168, 0, 77}));
    EXPECT_EQ(b.u16At(76), 601);
    EXPECT_EQ(octets(b, 48), QList<int>({192, 168, 0, 1}));
    EXPECT_EQ(b.at(78), 0);

    writeParameters(6, {{"PROFINET_ENABLE_EXTENDED_DIAGNOSTIC", "1"}, {"Profinet_Name_Of_Station", "plc"}});
    b = stream(6);
    EXPECT_EQ(b.u16At(54), 10001);
    EXPECT_EQ(b.bytes().mid(344, 4), QByteArray("plc\0", 4));
    EXPECT_EQ(b.u32At(376), 2u);
    EXPECT_EQ(b.u32At(472), 0u); // the PROFINET tail ends at 380

    writeParameters(4, {});
    b = stream(4);
    EXPECT_EQ(b.u16At(54), 44818);
    EXPECT_EQ(b.at(59), 128);
    EXPECT_EQ(b.u32At(360), 500u);

    writeParameters(13, {});
    b = stream(13);
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 2, 205}));
    EXPECT_EQ(b.u32At(0), 1000000u);
    EXPECT_EQ(b.u32At(2044), b.byteSum(0, 2044));
}

TEST_F(GeneralBlock, VariantNineCompilesItsEthernetSettings)
{
    writeParameters(9, {{"Eth_IP4", "77"}, {"Eth_EN_GAT", "1"}, {"BACnet_Master_Type", "1"}});
    ByteImage b = stream(9);
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 0, 77}));
    EXPECT_EQ(octets(b, 44), QList<int>({255, 255, 255, 0}));
    EXPECT_EQ(octets(b, 48), QList<int>({192, 168, 0, 1}));
    EXPECT_EQ(b.at(59), 32);

    // Written before variant 9 had Ethernet settings: the device's fixed address.
    home.write("pargen.xml", "<Par_Gen><Profi_ID>2</Profi_ID><Profi_Baud>7</Profi_Baud></Par_Gen>");
    b = stream(9);
    EXPECT_EQ(octets(b, 40), QList<int>({192, 168, 2, 205}));
    EXPECT_EQ(octets(b, 48), QList<int>({255, 255, 255, 255}));
    EXPECT_EQ(b.u32At(2044), b.byteSum(0, 2044));
}

// A stored field whose number does not fit it is refused, never cut to its
// low bytes; a number written with a sign reads as everywhere else.
TEST_F(GeneralBlock, NumbersOutsideTheirFieldAreRefused)
{
    // Cut to a byte, 300 would become 44 and -1 would become 255, both plausible values in the
    // device; hence the error. The last number does not even fit 32 bits and is still reported as
    // out of range, not as no number.
    const std::pair<QList<std::pair<QString, QString>>, const char *> cases[] = {
        {{{"Eth_IP4", "300"}}, "pargen.xml: the element Eth_IP4 holds \"300\", which is out of range (0..255)"},
        {{{"Profi_ID", "-1"}}, "pargen.xml: the element Profi_ID holds \"-1\", which is out of range (0..255)"},
        {{{"BACnet_Type", "1"}, {"BACnet_Ser_ID", "300"}},
         "pargen.xml: the element BACnet_Ser_ID holds \"300\", which is out of range (0..255)"},
        {{{"Eth_PORT", "99999999999"}},
         "pargen.xml: the element Eth_PORT holds \"99999999999\", which is out of range (0..65535)"},
    };
    for (const auto &[edits, message] : cases) {
        writeParameters(7, edits);
        try {
            v7();
            // ADD_FAILURE lets the loop go on to the remaining cases; FAIL would leave the test.
            ADD_FAILURE() << message;
        } catch (const CompileError &e) {
            EXPECT_EQ(e.message(), message);
        }
    }
    // The field is unsigned with 32 bits: a wrapped -1 would look like the valid 4294967295.
    writeParameters(0, {{"Modbus_Answer_Delay", "-1"}});
    EXPECT_THROW(stream(0), CompileError);
    writeParameters(7, {{"Eth_PORT", "+47809"}});
    EXPECT_EQ(v7().u16At(104), 47809);
}

// u32 fills the 4 bytes exactly, low byte first. u16 at 3 would need 5 bytes and a text field 4
// wide at 2 would need 6, so both are refused.
TEST(ByteImage, RefusesFieldsOutsideTheImage)
{
    ByteImage b(4);
    b.u32(0, 0x01020304);
    EXPECT_EQ(b.bytes(), QByteArray("\x04\x03\x02\x01", 4));
    EXPECT_THROW(b.u16(3, 1), std::out_of_range);
    EXPECT_THROW(b.text(2, u"abc", 4), std::out_of_range);
}

} // namespace
