/*
 * Builds the PROFIBUS image from project files in a temporary home and compares its bytes with
 * values worked out by hand. The image starts with 128 records of 20 bytes, indexed by station
 * address; from byte 2560 on follow three strings for each slave: parameters, configuration and
 * outputs, each led by a length byte. Most tests write Net_Profi.xml through the fixture and then
 * call build, which reads the files at that moment, so they must be written first. Problems that
 * leave a slave usable come back as warnings, the others as a CompileError with an exact message.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>

#include "app/app_context.h"
#include "compiler/compile_error.h"
#include "compiler/profibus_image.h"
#include "profibus/network.h"
#include "support/own_fixtures.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

// Module 1 is an input module with identifier 0x11, module 2 an output module with identifier 0x23
// and two default parameter bytes. The file supports Sync but not Freeze, while slaveXml enables
// both: the expected first header byte 0xA8 therefore has the Sync bit 0x20 and lacks the Freeze
// bit 0x10.
const char *const kGsd = "#Profibus_DP\n"
                         "GSD_Revision = 1\n"
                         "Vendor_Name = \"Test\"\n"
                         "Model_Name = \"Slave\"\n"
                         "Ident_Number = 0x1234\n"
                         "Sync_Mode_supp = 1\n"
                         "Freeze_Mode_supp = 0\n"
                         "Modular_Station = 1\n"
                         "Max_Module = 4\n"
                         "Max_User_Prm_Data_Len = 3\n"
                         "Ext_User_Prm_Data_Const(0) = 0x00,0x01,0x02\n"
                         "Module = \"In 2 bytes\" 0x11\n"
                         "1\n"
                         "EndModule\n"
                         "Module = \"Out 4 bytes\" 0x23\n"
                         "2\n"
                         "Ext_Module_Prm_Data_Len = 2\n"
                         "Ext_User_Prm_Data_Const(0) = 0xAA,0xBB\n"
                         "EndModule\n";

struct SlaveSpec {
    int id;
    QList<int> modules; // references; 268435455 adds a manual module with bytes 0x50 0x51
    int outputs;
    QString extra; // further elements
    QString gsd = QStringLiteral("test.gsd");
};

// The bytes differ by source so that a test can tell where a result came from: Prm_Data holds 0 1
// 2, as the GSD file does, and Prm_Data_Modify holds 7 8 9, which is what the image must carry.
QString slaveXml(const SlaveSpec &s)
{
    QString modules, prms;
    for (int ref : s.modules) {
        if (ref == 268435455)
            modules += "<Module><Refer>268435455</Refer><Desc_Mod>Manual</Desc_Mod><Len_Conf_Mod>2</Len_Conf_Mod>"
                       "<Data_Conf_Mod><Byte_Conf>80</Byte_Conf><Byte_Conf>81</Byte_Conf></Data_Conf_Mod></Module>";
        else
            modules += QString(
                           "<Module><Refer>%1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module>")
                           .arg(ref);
        // Mod_Sel_Prm gets one entry per selected module, in the same order as Mod_Sel. Module 2
        // saves 204 221 (0xCC 0xDD) instead of the GSD defaults 0xAA 0xBB, so saved and default
        // bytes cannot be confused.
        prms += ref == 2
                    ? "<Module><Len_Data_Prm>2</Len_Data_Prm><Data_Prm><Data>204</Data><Data>221</Data></Data_Prm></Module>"
                    : "<Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module>";
    }
    // Single arg calls fill the lowest remaining marker, so their order must follow %1 to %3. The
    // last call fills %4 to %6 in one pass, which keeps a percent sign in the inserted XML from
    // being taken for a marker.
    return QString(
               "<Device><ID>%1</ID><Enable_Sync>1</Enable_Sync><Enable_Freeze>1</Enable_Freeze>"
               "<Name_GSD>%2</Name_GSD><Model_N>\"Slave\"</Model_N><Vendor_N>\"Test\"</Vendor_N><Index_N>4660</Index_N>"
               "<Prm_Data_Len>3</Prm_Data_Len><Prm_Data><Prm>0</Prm><Prm>1</Prm><Prm>2</Prm></Prm_Data>"
               "<Prm_Data_Modify><Prm>7</Prm><Prm>8</Prm><Prm>9</Prm></Prm_Data_Modify>"
               "<Num_Inp>2</Num_Inp><Num_Out>%3</Num_Out><Mod_Sel>%4</Mod_Sel><Mod_Sel_Prm>%5</Mod_Sel_Prm>"
               "<Min_Slave_Intervall>6</Min_Slave_Intervall><Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>%6</Device>")
        .arg(s.id)
        .arg(s.gsd)
        .arg(s.outputs)
        .arg(modules, prms, s.extra);
}

// A module made by hand with `count` identifier bytes 0x10.
QString manualModuleXml(int count)
{
    return QString("<Module><Refer>268435455</Refer><Desc_Mod>Long</Desc_Mod><Len_Conf_Mod>%1</Len_Conf_Mod>"
                   "<Data_Conf_Mod>%2</Data_Conf_Mod></Module>")
        .arg(count)
        .arg(QString("<Byte_Conf>16</Byte_Conf>").repeated(count));
}

// Gives each test its own project folder holding test.gsd but no Net_Profi.xml, so a test that
// never calls network compiles an empty network.
class ProfibusImage : public ::testing::Test {
protected:
    void SetUp() override
    {
        context.useProjectFolder(home.path());
        home.write("GSD_File/test.gsd", kGsd);
    }

    void network(const QList<SlaveSpec> &slaves)
    {
        QString xml = "<NETWORK_PROFIBUS>";
        for (const SlaveSpec &s : slaves)
            xml += slaveXml(s);
        home.write("Net_Profi.xml", (xml + "</NETWORK_PROFIBUS>").toUtf8());
    }

    // Passes a CompileError on to the caller and drops the warnings; tests that check warnings
    // call buildProfibusImage themselves. The variant given here may differ from that of the
    // context, whose file paths are used in either case.
    ByteImage build(std::uint8_t master = kNoMaster, int variant = 7) const
    {
        const ProfibusImageResult r = buildProfibusImage(Variant::lookup(variant), context.files, home.path(), master);
        ByteImage image(r.image.size());
        image.put(0, r.image);
        return image;
    }

    // Lies outside the 128 records, so no record is marked as the master.
    static constexpr std::uint8_t kNoMaster = 255;
    // Must stay declared before context, whose initializer calls home.path().
    test::TempHome home;
    AppContext context{Variant::lookup(7), home.path()};
};

TEST_F(ProfibusImage, EmptyNetworkMarksOnlyTheMaster)
{
    const ByteImage image = build(2);
    ASSERT_EQ(image.size(), 2560);
    for (int a = 0; a < 128; ++a)
        EXPECT_EQ(image.at(a * 20), a == 2 ? 1 : 0) << a;
    // The sum covers all 128 records: with a single 1 in record 2, every other byte must be zero,
    // not just the first byte of each record.
    EXPECT_EQ(image.byteSum(0, 2560), 1u);
}

TEST_F(ProfibusImage, TwoSlavesGetTheirStringsAndAddresses)
{
    // Slave 5 is listed before slave 3 on purpose: the strings must come out in address order, not
    // in file order.
    network({{5, {2, 1, 1, 1}, 0, {}}, {3, {1, 1}, 8, {}}});
    home.write("Profi_Opt.xml",
               "<PROFIBUS_OPTIONS><WD_Time><WD_Fact1>0x1E</WD_Fact1><WD_Fact2>12</WD_Fact2></WD_Time></PROFIBUS_OPTIONS>");
    const ByteImage image = build(2);
    // The 128 records, then parameters, configuration and outputs of slave 3 (11, 3, 9) and of
    // slave 5 (13, 5, 1). Each size includes the length byte, so a slave without outputs still
    // takes one byte.
    ASSERT_EQ(image.size(), 2560 + 11 + 3 + 9 + 13 + 5 + 1);

    // A slave's record starts with 4, holds the minimum interval at +6 and the addresses of its
    // three strings at +8, +12 and +16. Image byte 0 lies at 0x68800, so the first string, at 2560
    // (0xA00), has address 0x69200. Each later address grows by the size of the string before it:
    // 0x69200 + 11 = 0x6920B, and + 3 = 0x6920E.
    const qsizetype e3 = 3 * 20, e5 = 5 * 20;
    EXPECT_EQ(image.at(e3), 4);
    EXPECT_EQ(image.u16At(e3 + 6), 6);
    EXPECT_EQ(image.u32At(e3 + 8), 0x69200u);
    EXPECT_EQ(image.u32At(e3 + 12), 0x6920Bu);
    EXPECT_EQ(image.u32At(e3 + 16), 0x6920Eu);
    EXPECT_EQ(image.u32At(e5 + 8), 0x69217u);
    EXPECT_EQ(image.u32At(e5 + 12), 0x69224u);
    EXPECT_EQ(image.u32At(e5 + 16), 0x69229u);

    // Slave 3: Prm = header + the user's bytes; Cfg = two input modules; 8 output bytes.
    EXPECT_EQ(image.bytes().mid(2560, 11), QByteArray("\x0A\xA8\x1E\x0C\x0B\x12\x34\x00\x07\x08\x09", 11));
    // Explicit lengths are needed throughout these comparisons, because a QByteArray made from a
    // plain literal ends at the first zero byte.
    EXPECT_EQ(image.bytes().mid(2571, 3), QByteArray("\x02\x11\x11", 3));
    EXPECT_EQ(image.bytes().mid(2574, 9), QByteArray("\x08\0\0\0\0\0\0\0\0", 9));
    // Slave 5: the output module brings its two parameter bytes as saved.
    EXPECT_EQ(image.bytes().mid(2583, 13), QByteArray("\x0C\xA8\x1E\x0C\x0B\x12\x34\x00\x07\x08\x09\xCC\xDD", 13));
    EXPECT_EQ(image.bytes().mid(2596, 5), QByteArray("\x04\x23\x11\x11\x11", 5));
    EXPECT_EQ(image.bytes().mid(2601, 1), QByteArray("\x00", 1));
}

TEST_F(ProfibusImage, HandEnteredParametersAndManualModules)
{
    // Three bytes are given but the length says 2, so the third must not reach the image. The
    // length byte is then 7 header bytes + 2 = 9. Without Profi_Opt.xml the second watchdog factor
    // is 0x0A.
    network(
        {{4,
          {2, 268435455},
          0,
          "<Use_Usr_PRM_Manually>1</Use_Usr_PRM_Manually><Len_Usr_PRM_Manually>2</Len_Usr_PRM_Manually>"
          "<Data_Usr_PRM_Manually><Byte_PRM>1</Byte_PRM><Byte_PRM>2</Byte_PRM><Byte_PRM>3</Byte_PRM></Data_Usr_PRM_Manually>"}});
    const ByteImage image = build();
    // Hand-entered bytes replace user and module parameters.
    EXPECT_EQ(image.bytes().mid(2560, 10), QByteArray("\x09\xA8\x1E\x0A\x0B\x12\x34\x00\x01\x02", 10));
    EXPECT_EQ(image.bytes().mid(2570, 4), QByteArray("\x03\x23\x50\x51", 4));
}

// Modules of more than 21 identifier bytes, from the GSD catalogue and made
// by hand, go through Net_Profi.xml whole into the slave's configuration.
TEST_F(ProfibusImage, LongModulesReachTheBankWhole)
{
    home.write("GSD_File/long.gsd", test::readOwnFixture(test::kLongModulesGsd));
    Slave slave;
    slave.address = 6;
    slave.gsdFileName = "long.gsd";
    slave.identNumber = 0x4C4D;
    SelectedModule words, drive, manual;
    words.moduleReference = 1;
    drive.moduleReference = 2;
    manual.moduleReference = kManualModuleReference;
    manual.name = "By hand";
    // 25 different values, 0x20 to 0x38, so a lost, repeated or swapped byte shows up in the
    // comparison.
    for (std::uint8_t b = 0x20; b < 0x20 + 25; ++b)
        manual.config.push_back(b);
    manual.configLength = 25;
    slave.selectedModules = {words, drive, manual};
    // One entry for each selected module, here without parameter bytes.
    slave.moduleParameters = {ModuleParameters(), ModuleParameters(), ModuleParameters()};
    // The slave goes through the writer and the reader before the image is built, so a module cut
    // short in the XML fails here and not only in the bank.
    ASSERT_TRUE(writeNetProfi(context.files.network, context.variant, {slave}));
    std::vector<Slave> loaded;
    ASSERT_TRUE(readNetProfi(context.files.network, context.variant, loaded));
    EXPECT_EQ(loaded, std::vector<Slave>{slave});

    // The expected configuration is joined in the order of selectedModules: 25 bytes here, 35 in
    // the next step and the 25 manual ones, 85 in all.
    QByteArray cfg = QByteArray(15, '\x10') + QByteArray("\x83\x40\0\0\0\x83\x40\0\0\0", 10);
    cfg += QByteArray("\xCF\x41\x43", 3) + QByteArray(15, '\0') + QByteArray("\x13\x23\xCC\x47\x45", 5)
           + QByteArray(12, '\0');
    cfg += QByteArray(reinterpret_cast<const char *>(manual.config.data()), 25);
    const ByteImage image = build();
    // After the 7-byte parameter header: the length byte, then all 85 bytes.
    EXPECT_EQ(image.bytes().mid(2560, 1), QByteArray("\x07", 1));
    EXPECT_EQ(image.bytes().mid(2568, 1 + 85), char(85) + cfg);
}

TEST_F(ProfibusImage, OlderModuleFormHoldsJustTheReference)
{
    QString xml = slaveXml({7, {1}, 0, {}});
    // Here a Module element holds the reference number as its own text, without Refer or
    // configuration children. The pattern cannot run on into Mod_Sel_Prm, whose closing tag
    // differs.
    xml.replace(QRegularExpression("<Mod_Sel>.*</Mod_Sel>"), "<Mod_Sel><Module>2</Module><Module>1</Module></Mod_Sel>");
    home.write("Net_Profi.xml", ("<NETWORK_PROFIBUS>" + xml + "</NETWORK_PROFIBUS>").toUtf8());
    const ByteImage image = build();
    // Module 2 gets its saved bytes (first Mod_Sel_Prm entry); its configuration comes first.
    EXPECT_EQ(image.bytes().mid(2560 + 13, 3), QByteArray("\x02\x23\x11", 3));
}

TEST_F(ProfibusImage, MissingGsdKeepsAZeroHeaderAndNoModules)
{
    SlaveSpec s{9, {1}, 2, {}};
    s.gsd = "gone.gsd";
    network({s});
    const ByteImage image = build();
    // The length stays 10 and the user's bytes 7 8 9 are kept, since they come from Net_Profi.xml;
    // only the 7 header bytes are zero. The configuration that follows is a lone zero length byte,
    // although module 1 is selected.
    EXPECT_EQ(image.bytes().mid(2560, 11), QByteArray("\x0A\0\0\0\0\0\0\0\x07\x08\x09", 11));
    EXPECT_EQ(image.bytes().mid(2571, 1), QByteArray("\x00", 1));
}

TEST_F(ProfibusImage, MissingOrUnnamedGsdFilesAreReported)
{
    SlaveSpec gone{9, {1}, 2, {}};
    gone.gsd = "gone.gsd";
    SlaveSpec unnamed{10, {1}, 0, {}};
    unnamed.gsd = "";
    network({gone, unnamed});
    const ProfibusImageResult r = buildProfibusImage(Variant::lookup(7), context.files, home.path(), kNoMaster);
    // A warning counts slaves from 1 in file order and adds the address, so the slave at address
    // 10 is slave 2.
    EXPECT_EQ(r.warnings,
              QStringList({"Net_Profi.xml, slave 1 (address 9): the GSD file gone.gsd is missing from GSD_File or cannot "
                           "be read; the slave gets no module data",
                           "Net_Profi.xml, slave 2 (address 10): no GSD file is named; the slave gets no module data"}));
    ByteImage image(r.image.size());
    image.put(0, r.image);
    EXPECT_EQ(image.at(10 * 20), 4); // compiled like a slave whose GSD file is missing
}

// One module of Mod_Sel_Prm without its bytes: no module takes bytes from
// the file, so the output module keeps its GSD defaults 0xAA 0xBB.
TEST_F(ProfibusImage, UnreadableModuleParametersKeepTheGsdDefaults)
{
    QString xml = slaveXml({5, {1, 2}, 0, {}});
    // Only the entry of module 1 loses its Data_Prm; the saved 0xCC 0xDD of module 2 remain
    // readable. They must still be ignored, because one bad entry discards the whole list for this
    // slave.
    xml.replace("<Mod_Sel_Prm><Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module>",
                "<Mod_Sel_Prm><Module><Len_Data_Prm>0</Len_Data_Prm></Module>");
    home.write("Net_Profi.xml", ("<NETWORK_PROFIBUS>" + xml + "</NETWORK_PROFIBUS>").toUtf8());
    const ProfibusImageResult r = buildProfibusImage(Variant::lookup(7), context.files, home.path(), kNoMaster);
    EXPECT_EQ(r.image.mid(2560, 13), QByteArray("\x0C\xA8\x1E\x0A\x0B\x12\x34\x00\x07\x08\x09\xAA\xBB", 13));
    EXPECT_EQ(r.warnings, QStringList({"Net_Profi.xml, slave 1 (address 5): Mod_Sel_Prm cannot be read (a module lacks "
                                       "Len_Data_Prm or Data_Prm); every module keeps the parameter defaults of its GSD "
                                       "file"}));
}

TEST_F(ProfibusImage, AGsdLinkLeadingOutsideTheProjectIsRefused)
{
    test::TempHome elsewhere;
    // The link target is a valid GSD file, so the refusal can only come from where it lies, not
    // from its content.
    elsewhere.write("outside.gsd", kGsd);
    ASSERT_TRUE(QFile::link(elsewhere.file("outside.gsd"), home.file("GSD_File/linked.gsd")));
    SlaveSpec s{9, {1}, 0, {}};
    s.gsd = "linked.gsd";
    network({s});
    try {
        build();
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_EQ(e.message(),
                  "Net_Profi.xml, slave 1 (address 9): the GSD file linked.gsd leads outside the project folder");
    }
}

TEST_F(ProfibusImage, StationFlagsPerVariant)
{
    // The record of slave 6 starts at 6 * 20 = 120, so 121 and 122 below are its bytes +1 and +2,
    // and 128 is its parameter address at +8.
    const QString options = "<Reset_Data_PROFI>1</Reset_Data_PROFI><Reset_Data_Modbus>1</Reset_Data_Modbus>"
                            "<TO_Modbus>1000</TO_Modbus><Send_in_Broadcast>1</Send_in_Broadcast>";
    network({{6, {1}, 0, options}});
    EXPECT_EQ(build(255, 7).at(121), 1); // broadcast not read in variant 7
    EXPECT_EQ(build(255, 7).u16At(122), 8);
    // Where broadcast is read it adds 2 to the flag byte: 1 + 2 = 3.
    EXPECT_EQ(build(255, 0).at(121), 3);
    EXPECT_EQ(build(255, 8).u16At(122), 0);
    // Variant 14 puts the image at another base: 0x80A00 - 0xA00 = 0x80000, against 0x68800 in
    // variant 7.
    EXPECT_EQ(build(255, 14).u32At(128), 0x80A00u);
}

// One fault, made by replacing from with to in the XML of a correct slave, and the full error
// message it must lead to.
struct BadSlaveCase {
    const char *name;
    QString from;
    QString to;
    const char *message;
};

class ProfibusImageErrors : public ProfibusImage, public ::testing::WithParamInterface<BadSlaveCase> {};

TEST_P(ProfibusImageErrors, NameTheSlaveAndTheElement)
{
    // The first slave stays correct, so the message has to pick out the second one, and address 1
    // is there for the duplicate case to collide with.
    QString xml = "<NETWORK_PROFIBUS>" + slaveXml({1, {1}, 0, {}}) + slaveXml({3, {1}, 0, {}}) + "</NETWORK_PROFIBUS>";
    const qsizetype second = xml.indexOf("<Device><ID>3");
    // Only the text from the second Device on is changed. If from no longer matches what slaveXml
    // writes, nothing is replaced, the build succeeds and FAIL reports it.
    xml = xml.left(second) + xml.mid(second).replace(GetParam().from, GetParam().to);
    home.write("Net_Profi.xml", xml.toUtf8());
    try {
        build();
        FAIL() << "no error";
    } catch (const CompileError &e) {
        EXPECT_EQ(e.message(), QString::fromUtf8(GetParam().message));
    }
}

// The limits are tested by sums: 7 header bytes + 238 + 3 user bytes = 248, and 123 + 123 + 1 =
// 247 identifier bytes, where each module alone would fit. Hand-entered bytes may reach 244 - 7 =
// 237, so 238 is the first length refused. An ID that is not a number leaves the address out of
// the message, while " 1\n" is read as 1 despite the white space. The names become part of the
// test names, so they must be unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProfibusImageErrors,
    ::testing::Values(
        BadSlaveCase{"MissingMinInterval", "<Min_Slave_Intervall>6</Min_Slave_Intervall>", "",
                     "Net_Profi.xml, slave 2 (address 3): the element Min_Slave_Intervall is missing"},
        BadSlaveCase{"OutputsNotANumber", "<Num_Out>0</Num_Out>", "<Num_Out>x</Num_Out>",
                     "Net_Profi.xml, slave 2 (address 3): the element Num_Out holds \"x\", which is not a number"},
        BadSlaveCase{"AddressTooHigh", "<ID>3</ID>", "<ID>127</ID>",
                     "Net_Profi.xml, slave 2 (address 127): the address 127 is outside 0..126"},
        BadSlaveCase{"AddressNotANumber", "<ID>3</ID>", "<ID>3x</ID>",
                     "Net_Profi.xml, slave 2: the element ID holds \"3x\", which is not a number"},
        BadSlaveCase{"AddressTakenTwice", "<ID>3</ID>", "<ID> 1\n</ID>",
                     "Net_Profi.xml, slave 2 (address 1): the address 1 is also that of slave 1"},
        BadSlaveCase{"ParameterByteAboveAByte", "<Prm>7</Prm>", "<Prm>300</Prm>",
                     "Net_Profi.xml, slave 2 (address 3): the element Prm_Data_Modify holds \"300\", which is not a "
                     "byte (0..255)"},
        BadSlaveCase{
            "ParameterDataTooLong", "<Prm_Data_Modify><Prm>7</Prm>",
            "<Prm_Data_Modify>" + QString("<Prm>1</Prm>").repeated(238) + "<Prm>7</Prm>",
            "Net_Profi.xml, slave 2 (address 3): the parameter data hold 248 bytes, more than the 244 PROFIBUS allows"},
        BadSlaveCase{"ConfigurationAboveWhatASlaveHolds", "<Mod_Sel><Module><Refer>1</Refer>",
                     "<Mod_Sel>" + manualModuleXml(123) + manualModuleXml(123) + "<Module><Refer>1</Refer>",
                     "Net_Profi.xml, slave 2 (address 3): the configuration data hold 247 bytes, more than the 244 "
                     "PROFIBUS allows"},
        BadSlaveCase{
            "OutputsAbovePROFIBUS", "<Num_Out>0</Num_Out>", "<Num_Out>300</Num_Out>",
            "Net_Profi.xml, slave 2 (address 3): the element Num_Out holds \"300\", which is out of range (0..244)"},
        BadSlaveCase{"TooManyHandEnteredBytes", "<Min_Slave_Intervall>",
                     "<Use_Usr_PRM_Manually>1</Use_Usr_PRM_Manually><Len_Usr_PRM_Manually>238</Len_Usr_PRM_Manually>"
                     "<Min_Slave_Intervall>",
                     "Net_Profi.xml, slave 2 (address 3): Len_Usr_PRM_Manually is 238, outside the 0..237 hand-entered "
                     "bytes a slave can have"},
        BadSlaveCase{"GsdNameLeavesTheFolder", "<Name_GSD>test.gsd</Name_GSD>", "<Name_GSD>../test.gsd</Name_GSD>",
                     "Net_Profi.xml, slave 2 (address 3): the GSD file name \"../test.gsd\" is not a file name"}),
    [](const auto &info) { return std::string(info.param.name); });

} // namespace
