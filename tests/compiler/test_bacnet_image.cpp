#include <gtest/gtest.h>

#include "app/app_context.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/bacnet_image.h"
#include "compiler/compile_error.h"
#include "compiler/compile_project.h"
#include "compiler/general_block.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

// The arguments go into the XML unescaped, so a type or mnemonic must not hold quotes, ampersands
// or angle brackets. Unit 62, PROFIBUS ID 3, bit 2 and length 4 are fixed here and the record
// checks below rely on them.
QByteArray row(const char *type, int position, const char *mnemonic, const char *swap = "N")
{
    return QString("<row Data_Type=\"%1\" Eng_Unit=\"62\" ID_PROFIBUS=\"3\" Position=\"%2\" Bit=\"2\" Length=\"4\" "
                   "Swap=\"%3\" Mnemonic=\"%4\"/>")
        .arg(type)
        .arg(position)
        .arg(swap, mnemonic)
        .toUtf8();
}

QByteArray setAccess(const QByteArray &readRows, const QByteArray &writeRows)
{
    return "<BACnet_SetAccess><BACnet_in_Read>" + readRows + "</BACnet_in_Read><BACnet_in_Write>" + writeRows
           + "</BACnet_in_Write></BACnet_SetAccess>";
}

ByteImage imageOf(const QByteArray &bytes)
{
    ByteImage image(bytes.size());
    image.put(0, bytes);
    return image;
}

class Bacnet : public ::testing::Test {
protected:
    ByteImage compile(const QByteArray &file, bool longDescriptions = false)
    {
        home.write("BACnet_SetAccess.xml", file);
        // The image stays a member because counts() and objectCount() are asked of it after this
        // returns. A second call replaces both the file and the image, so no objects carry over.
        image = BacnetImage(longDescriptions);
        image.compileObjects(home.file("BACnet_SetAccess.xml"));
        return imageOf(image.serialise());
    }

    test::TempHome home;
    BacnetImage image;
};

TEST_F(Bacnet, ObjectsAreOrderedByTypeThenReadBeforeWrite)
{
    const ByteImage b = compile(setAccess(row("Analog Value", 5, "Boiler temp"), row("Analog Out", 9, "Setpoint", "Y")));
    ASSERT_EQ(b.size(), kBacnetImageSize);
    // Record 0: the write row of type 1.
    EXPECT_EQ(b.u32At(256), 9u);
    EXPECT_EQ(b.u16At(256 + 4), 62);
    EXPECT_EQ(b.at(256 + 6), 4);
    EXPECT_EQ(b.at(256 + 7), 3); // write, swapped
    // The image base 325376 (0x4F700) plus the text offset 33008 is 358384, where a single zero
    // serves as the empty text. The first description starts one byte later.
    EXPECT_EQ(b.u32At(256 + 8), 358385u);
    // The number at offset 12 matches the order of the rows in the file, read section first, and
    // not the sorted order: this write row is the second row, the read row the first.
    EXPECT_EQ(b.u16At(256 + 12), 2);
    EXPECT_EQ(b.at(256 + 14), 2);
    EXPECT_EQ(b.at(256 + 15), 3);
    // Record 1: the read row of type 12, its text after the first one.
    EXPECT_EQ(b.u32At(272), 5u);
    EXPECT_EQ(b.at(272 + 7), 0);
    EXPECT_EQ(b.u16At(272 + 12), 1);
    // "Setpoint" takes 8 characters and a closing zero, so the next text starts 9 bytes further
    // on.
    EXPECT_EQ(b.u32At(272 + 8), 358385u + 9);
    // The texts start behind room for 2047 records, however few are used: 256 + 32752 = 33008.
    const qsizetype text = 256 + 16 * 2047;
    EXPECT_EQ(b.bytes().mid(text, 22), QByteArray("\0Setpoint\0Boiler temp\0", 22));

    ByteImage general = initialGeneralBlockV7();
    storeBacnetCounts(general, image.counts());
    // The counters do not form one run: type 1 is counted at 136, but type 12 at 300 and not at
    // 136 + 4 * 11 = 180.
    EXPECT_EQ(general.u32At(136), 1u);
    EXPECT_EQ(general.u32At(300), 1u);
    EXPECT_EQ(general.u32At(132), 0u);
}

TEST_F(Bacnet, DescriptionLimitAndTextAddresses)
{
    const char *twenty = "ABCDEFGHIJKLMNOPQRST";
    ByteImage b = compile(setAccess(row("analog input", 0, twenty) + row("Binary Input", 1, ""), ""));
    qsizetype text = 256 + 16 * 2047;
    // Twenty characters are cut to 16 and the closing zero is still added: 1 + 16 + 1 = 18 bytes.
    // The lower-case type name also shows that case does not matter.
    EXPECT_EQ(b.bytes().mid(text, 18), QByteArray("\0ABCDEFGHIJKLMNOP\0", 18));
    EXPECT_EQ(b.at(text + 18), 0);
    EXPECT_EQ(b.u32At(256 + 8), 358385u);
    EXPECT_EQ(b.u32At(272 + 8), 358384u); // no description: the empty text

    b = compile(setAccess(row("ANALOG INPUT", 0, twenty), ""), true);
    // Long descriptions leave room for 1023 records, which moves the texts to offset 16624 and the
    // first description to address 325376 + 16624 + 1 = 342001.
    text = 256 + 16 * 1023;
    EXPECT_EQ(b.bytes().mid(text, 22), QByteArray("\0ABCDEFGHIJKLMNOPQRST\0", 22));
    EXPECT_EQ(b.u32At(256 + 8), 342001u);
    EXPECT_EQ(b.bytes().mid(256 + 16, 16 * 1022), QByteArray(16 * 1022, '\0'));
}

TEST_F(Bacnet, UnknownTypesAreSkipped)
{
    // A CompileError would fail the test here, so an unknown type has to be dropped quietly and
    // not stop the compile.
    compile(setAccess(row("Analog Thing", 0, "x"), ""));
    EXPECT_EQ(image.objectCount(), 0);
}

struct BacnetErrorCase {
    // Becomes part of the test's name, so it may hold letters, digits and underscores and must be
    // unique among the cases.
    const char *name;
    QByteArray file;
    const char *message;
};

class BacnetErrors : public Bacnet, public ::testing::WithParamInterface<BacnetErrorCase> {};

TEST_P(BacnetErrors, StopTheCompilation)
{
    try {
        compile(GetParam().file);
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
}

QByteArray manyRows(int count)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += row("Binary Value", i, "");
    return rows;
}

TEST_F(Bacnet, AMapAtTheCapacityIsStoredWhole)
{
    const ByteImage b = compile(setAccess(manyRows(2000), manyRows(47)));
    EXPECT_EQ(image.objectCount(), 2047);
    const qsizetype last = 256 + 16 * 2046;
    EXPECT_EQ(b.u32At(last), 46u);
    EXPECT_EQ(b.at(last + 7), 1); // write
    EXPECT_EQ(b.u16At(last + 12), 2047);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BacnetErrors,
    ::testing::Values(
        BacnetErrorCase{"MissingWriteSection", "<BACnet_SetAccess><BACnet_in_Read/></BACnet_SetAccess>",
                        "BACnet_SetAccess.xml: the element BACnet_in_Write is missing"},
        BacnetErrorCase{
            "PositionNotANumber",
            setAccess("", row("Analog Out", 0, "")
                              + "<row Data_Type=\"Analog Out\" Eng_Unit=\"1\" ID_PROFIBUS=\"3\" Position=\"x\"/>"),
            "BACnet_SetAccess.xml, BACnet_in_Write row 2: the attribute Position holds \"x\", which is not a number"},
        BacnetErrorCase{
            "TooManyObjects", setAccess(manyRows(2048), ""),
            "BACnet_SetAccess.xml maps more objects than the gateway holds (2047 with descriptions of 16 characters)"},
        // The objects past the capacity are counted, never read.
        BacnetErrorCase{
            "TooManyBeforeABadNumberPastThem",
            setAccess(manyRows(2047) + "<row Data_Type=\"Binary Value\" Eng_Unit=\"1\" ID_PROFIBUS=\"3\" Position=\"x\"/>",
                      ""),
            "BACnet_SetAccess.xml maps more objects than the gateway holds (2047 with descriptions of 16 characters)"},
        BacnetErrorCase{
            "TooManyOfTwoTypes", setAccess(manyRows(1500), row("Binary Value", 0, "") + manyRows(600)),
            "BACnet_SetAccess.xml maps more objects than the gateway holds (2047 with descriptions of 16 characters)"},
        // An earlier type is stored first wherever it stands in the file.
        BacnetErrorCase{
            "BadNumberOfAnEarlierTypeAfterAFullSection",
            "<BACnet_SetAccess><BACnet_in_Write>" + manyRows(2046)
                + "<row Data_Type=\"Analog Input\" Eng_Unit=\"1\" ID_PROFIBUS=\"3\" Position=\"x\"/>"
                + "</BACnet_in_Write><BACnet_in_Read>" + row("Analog Input", 0, "") + "</BACnet_in_Read></BACnet_SetAccess>",
            "BACnet_SetAccess.xml, BACnet_in_Write row 2047: the attribute Position holds \"x\", which is not a number"},
        BacnetErrorCase{"MissingReadSectionAfterRows",
                        "<BACnet_SetAccess><BACnet_in_Write>" + manyRows(3) + "</BACnet_in_Write></BACnet_SetAccess>",
                        "BACnet_SetAccess.xml: the element BACnet_in_Read is missing"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(Bacnet, BroadcastDistributionTable)
{
    home.write("BACnet_BDT.xml",
               "<BACnet_BDT><row Enable=\"y\" IP_Address=\"192.168.1.10\" SubNet_Mask=\"255.255.255.0\" "
               "Port=\"47808\" Mnemonic=\"a\"/><row Enable=\"N\" IP_Address=\"300.1.1.1\" SubNet_Mask=\"\" "
               "Port=\"x\"/></BACnet_BDT>");
    BacnetImage bdt;
    bdt.compileBdt(home.file("BACnet_BDT.xml"));
    const ByteImage b = imageOf(bdt.serialise());
    EXPECT_EQ(b.bytes().left(24), QByteArray("\x01\x00\xC0\xBA\x0A\x01\xA8\xC0\x00\xFF\xFF\xFF"
                                             "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00",
                                             24));
}

class CompileVariant7 : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.useProjectFolder(home.path());
        // Nothing compiles without communication parameters: those the dialog writes first.
        ASSERT_TRUE(saveCommParameters(home.file("pargen.xml"), CommParameters(context.variant),
                                       SecretStore(home.file("key"))));
    }
    test::TempHome home;
    AppContext context{Variant::lookup(7), home.path()};
};

TEST_F(CompileVariant7, ProjectWithCommParametersOnly)
{
    const CompileResult r = compileProject(context);
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.files.size(), 2);
    EXPECT_EQ(r.files[0].name, "bank.bin");
    EXPECT_EQ(r.files[0].bytes.size(), 2048 + 2560);
    EXPECT_EQ(r.files[1].name, "bank2.bin");
    EXPECT_EQ(r.files[1].bytes, QByteArray(67840, '\0'));
    const ByteImage general = imageOf(r.files[0].bytes.left(2048));
    EXPECT_EQ(general.u32At(608), 0x4F700u);
    EXPECT_EQ(general.u32At(2044), general.byteSum(0, 2044));
}

TEST_F(CompileVariant7, TableOnlyWithBbmdAndCountsInTheGeneralBlock)
{
    home.write("pargen.xml",
               "<Par_Gen><Profi_ID>1</Profi_ID><Profi_Baud>10</Profi_Baud><Eth_IP1>1</Eth_IP1><Eth_IP2>2</Eth_IP2>"
               "<Eth_IP3>3</Eth_IP3><Eth_IP4>4</Eth_IP4><Eth_SM1>1</Eth_SM1><Eth_SM2>2</Eth_SM2><Eth_SM3>3</Eth_SM3>"
               "<Eth_SM4>4</Eth_SM4><Eth_GAT1>1</Eth_GAT1><Eth_GAT2>2</Eth_GAT2><Eth_GAT3>3</Eth_GAT3>"
               "<Eth_GAT4>4</Eth_GAT4><Eth_EN_GAT>0</Eth_EN_GAT><BACnet_EN_BBMD>0</BACnet_EN_BBMD></Par_Gen>");
    home.write(
        "BACnet_BDT.xml",
        "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" Port=\"1\"/></BACnet_BDT>");
    home.write("BACnet_SetAccess.xml", setAccess(row("Accumulator", 0, "m"), ""));
    CompileResult r = compileProject(context);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.files[1].bytes.left(120), QByteArray(120, '\0'));
    EXPECT_EQ(imageOf(r.files[0].bytes).u32At(320), 1u); // type 17
    EXPECT_EQ(imageOf(r.files[0].bytes).at(620), 1);

    QByteArray commParameters = home.read("pargen.xml").replace("<BACnet_EN_BBMD>0", "<BACnet_EN_BBMD>1");
    home.write("pargen.xml", commParameters);
    r = compileProject(context);
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.files[1].bytes.at(0), 1);
}

TEST_F(CompileVariant7, FailureWritesNothing)
{
    // An older bank file has to survive a failed compile.
    home.write("bin/bank.bin", "old");
    home.write("pargen.xml", "<Par_Gen><Profi_Baud>1</Profi_Baud></Par_Gen>");
    const CompileResult r = compileProject(context);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "pargen.xml: the element Profi_ID is missing");
    EXPECT_EQ(home.read("bin/bank.bin"), "old");
}

TEST_F(CompileVariant7, WriteBankFilesCreatesTheBinFolder)
{
    const CompileResult r = compileProject(context);
    ASSERT_TRUE(writeBankFiles(home.file("P"), r.files));
    EXPECT_EQ(home.read("P/bin/bank2.bin").size(), 67840);
    EXPECT_EQ(home.read("P/bin/bank.bin"), r.files[0].bytes);
    // A plain file named Q makes it impossible to create the folder Q/bin, which forces the error
    // path.
    home.write("Q", "a file where the project folder should be");
    const FileResult failed = writeBankFiles(home.file("Q"), r.files);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(failed.message.contains("bin"));
}

TEST(compileProject, CanProductsWithoutCommunicationParametersRefuseToCompile)
{
    test::TempHome home;
    for (int v : {11, 12}) {
        AppContext context(Variant::lookup(v), home.path());
        context.useProjectFolder(home.path());
        const CompileResult r = compileProject(context);
        EXPECT_FALSE(r.ok) << v;
        EXPECT_TRUE(r.files.isEmpty());
    }
}

} // namespace
