/*
 * Runs the gsd command in-process and checks the JSON it prints for a GSD file, together with its
 * exit code and error text. The inputs range from a small text written here, through a fixture
 * with long modules, to an empty, a missing and an oversized file. The JSON field names and the
 * fallback values for absent keywords are part of what is checked, so renaming a field or changing
 * a default breaks these tests.
 */
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "cli/cli.h"
#include "profibus/gsd_file.h"
#include "support/own_fixtures.h"
#include "support/temp_home.h"

namespace {

// Standard output and error are kept apart, so a test can require that a failed run prints nothing
// to the output.
struct GsdRun {
    int code;
    QString out;
    QString err;
};

// Puts the subcommand name before the arguments and goes through the same parsing as a command
// line, so usage errors can be tested too.
GsdRun gsd(const QStringList &args)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = gw::cli::execute(gw::Variant::lookup(7), gw::cli::parseInvocation(QStringList{"gsd"} + args),
                                      "/nowhere", o, e);
    // Both streams write into the local strings, so they are flushed before those strings are
    // returned.
    o.flush();
    e.flush();
    return {code, out, err};
}

// Parameter definition 3 is referenced twice, by the device and by the first module, so its
// default has to be merged into two separate constant blocks. The module gives three constant
// bytes for a declared length of two, and "Huge" has 22 identifier bytes, which is long but
// allowed.
const char *const kSmall = "Vendor_Name = \"ACME\"\n"
                           "Model_Name = \"Box\"\n"
                           "Ident_Number = 0x1234\n"
                           "12M_supp = 1\n"
                           "MaxTsdr_12M = 800\n"
                           "Ext_User_Prm_Data_Const(0) = 0x00,0x00\n"
                           "Ext_User_Prm_Data_Ref(1) = 3\n"
                           "PrmText = 1\nText(0) = \"Off\"\nText(1) = \"On\"\nEndPrmText\n"
                           "ExtUserPrmData = 3 \"Mode\"\nBit(2) 1 0-1\nPrm_Text_Ref = 1\nEndExtUserPrmData\n"
                           "Module = \"2 Words In\" 0x51\n"
                           "Ext_Module_Prm_Data_Len = 2\n"
                           "Ext_User_Prm_Data_Const(0) = 0x07,0x08,0x09\n"
                           "Ext_User_Prm_Data_Ref(1) = 3\n"
                           "EndModule\n"
                           "Module = \"Huge\" 1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,21,22\n"
                           "EndModule\n";

TEST(GsdCommand, PrintsTheModelAsJson)
{
    gw::test::TempHome home;
    // More identifier bytes than a slave's configuration holds: left out.
    QByteArray tooLong = "Module = \"Too long\" 1";
    // One identifier byte is already in the text and the loop adds 244, making 245: one more than
    // the 244 a configuration can hold.
    for (int i = 1; i < 245; ++i)
        tooLong += ",1";
    home.write("small.gsd", kSmall + tooLong + "\nEndModule\n");
    const GsdRun r = gsd({home.file("small.gsd")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    // Checked before the fields, because text that fails to parse gives an empty object and each
    // field below would then just show its default.
    ASSERT_EQ(error.error, QJsonParseError::NoError);

    // The device's vendor name keeps its quotation marks, while the module and parameter names
    // further down come without them.
    EXPECT_EQ(o["Vendor_Name"].toString(), "\"ACME\"");
    EXPECT_EQ(o["Ident_Number"].toInt(), 0x1234);
    // The small file has no Max_Input_Len and no Max_Module: the first is then shown as -1, the
    // second as 1.
    EXPECT_EQ(o["Max_Input_Len"].toInt(), -1);
    EXPECT_EQ(o["Max_Module"].toInt(), 1);
    // The field names turn the keyword around and pad with underscores, so 12M_supp becomes
    // supp___12M.
    EXPECT_TRUE(o["supp___12M"].toBool());
    EXPECT_FALSE(o["supp__9600"].toBool());
    EXPECT_EQ(o["MaxTsdr___12M"].toInt(), 800);
    EXPECT_FALSE(o["Fail_Safe"].toBool());
    EXPECT_EQ(o["Len_Ext_Prm_Data_Const"].toInt(), 2);
    // The constants are 0 and 0. The reference at byte 1 merges in the default of "Mode", value 1
    // at bit 2, which is 4.
    EXPECT_EQ(o["Arr_Ext_Prm_Data_Const"].toArray(), (QJsonArray{0, 4}));
    EXPECT_EQ(o["List_TExt_User_Prm_Data_Ref"].toArray(),
              (QJsonArray{QJsonObject{{"Byte_Start", 1}, {"Ref_Prm_Data", 3}}}));

    const QJsonArray modules = o["Modules_List"].toArray();
    // Two of the three modules remain; the one with 245 identifier bytes is dropped and shows up
    // as a warning instead.
    ASSERT_EQ(modules.size(), 2);
    const QJsonObject m = modules[0].toObject();
    EXPECT_EQ(m["Mod_Name"].toString(), "2 Words In");
    // The file gives this module no reference number, yet it is shown with 1.
    EXPECT_EQ(m["Module_Reference"].toInt(), 1);
    EXPECT_EQ(m["Config"].toArray(), (QJsonArray{0x51}));
    // Identifier 0x51 means input, counted in words, with a length field of 1 that stands for two
    // units: 2 words are 4 bytes.
    EXPECT_EQ(m["Byte_In"].toInt(), 4);
    EXPECT_EQ(m["Byte_Out"].toInt(), 0);
    EXPECT_EQ(m["Ext_Module_Prm_Data_Len"].toInt(), 2);
    // Cut to the declared length of 2, so 0x09 is gone. The default of "Mode" is then merged into
    // byte 1: 0x08 with bit 2 set is 0x0C.
    EXPECT_EQ(m["Ext_User_Prm_Data_Const"].toArray(), (QJsonArray{7, 0x0C}));
    EXPECT_EQ(modules[1].toObject()["Config"].toArray(),
              (QJsonArray{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22}));

    const QJsonArray texts = o["PrmList_List"].toArray();
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].toObject()["ListPrmTextValue"].toArray()[1].toObject()["Prm_Data_Text"].toString(), "On");

    const QJsonArray definitions = o["ExtUserPrmData_List"].toArray();
    ASSERT_EQ(definitions.size(), 1);
    const QJsonObject d = definitions[0].toObject();
    EXPECT_EQ(d["Ext_User_Prm_Data_Name"].toString(), "Mode");
    EXPECT_EQ(d["Data_Type_Value"].toInt(), 1);
    EXPECT_EQ(d["Default_Value"].toInteger(), 1);
    EXPECT_EQ(d["Min_Value"].toInteger(), 0);
    EXPECT_EQ(d["Max_Value"].toInteger(), 1);
    // Bit(2) names a single bit, so start and stop are the same.
    EXPECT_EQ(d["StartBit"].toInt(), 2);
    EXPECT_EQ(d["StopBit"].toInt(), 2);
    EXPECT_EQ(d["Prm_Text_Ref"].toInt(), 1);
    EXPECT_FALSE(d["Changeable"].toBool());
    EXPECT_EQ(d["Allowed_Values"].toArray(), QJsonArray());

    const QJsonArray warnings = o["warnings"].toArray();
    // Exactly one warning: the 22 bytes of "Huge" must not raise another.
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0].toString().contains("module \"Too long\" has 245 identifier bytes"))
        << warnings[0].toString().toStdString();
}

// Every identifier byte of a long module is shown, and the byte counts come
// from all of them.
TEST(GsdCommand, LongModulesShowEveryIdentifierByte)
{
    const GsdRun r = gsd({gw::test::ownFixture(gw::test::kLongModulesGsd)});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(o["warnings"].toArray(), QJsonArray());
    const QJsonArray modules = o["Modules_List"].toArray();
    ASSERT_EQ(modules.size(), 3);

    const QJsonObject words = modules[0].toObject();
    QJsonArray wordsConfig;
    // Each 0x10 is an identifier for one input byte, so these 15 give the Byte_In of 15.
    for (int i = 0; i < 15; ++i)
        wordsConfig.append(0x10);
    // 0x83 announces one output length byte and three manufacturer-specific bytes. The length byte
    // 0x40 means one word, so the two groups give 4 output bytes. The zeros belong to their group
    // and must not be counted as identifiers of their own.
    for (int word = 0; word < 2; ++word)
        for (int b : {0x83, 0x40, 0, 0, 0})
            wordsConfig.append(b);
    EXPECT_EQ(words["Config"].toArray(), wordsConfig);
    EXPECT_EQ(words["Byte_In"].toInt(), 15);
    EXPECT_EQ(words["Byte_Out"].toInt(), 4);

    const QJsonObject drive = modules[1].toObject();
    const QJsonArray driveConfig = drive["Config"].toArray();
    ASSERT_EQ(driveConfig.size(), 35);
    // Positions 18 and 22 lie well inside the 35 bytes, so a list that was cut short or shifted
    // would be noticed.
    EXPECT_EQ(driveConfig[18].toInt(), 0x13);
    EXPECT_EQ(driveConfig[22].toInt(), 0x45);
    EXPECT_EQ(drive["Byte_In"].toInt(), 24);
    EXPECT_EQ(drive["Byte_Out"].toInt(), 24);
}

TEST(GsdCommand, EveryFieldIsPresent)
{
    gw::test::TempHome home;
    // An empty file is accepted with exit code 0, and its JSON must still have the full set of
    // fields, so a reader of the output need not test for missing ones.
    home.write("empty.gsd", "");
    const GsdRun r = gsd({home.file("empty.gsd")});
    ASSERT_EQ(r.code, 0);
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8()).object();
    for (const char *key : {"Vendor_Name",
                            "Model_Name",
                            "Revision",
                            "Ident_Number",
                            "GSD_Revision",
                            "Revision_Number",
                            "Protocol_Ident",
                            "Station_Type",
                            "Hardware_Release",
                            "Software_Release",
                            "Min_Slave_Intervall",
                            "Max_Module",
                            "Max_Input_Len",
                            "Max_Output_Len",
                            "Max_Data_Len",
                            "Max_User_Prm_Data_Len",
                            "FMS_supp",
                            "supp__9600",
                            "supp_19200",
                            "supp_31K25",
                            "supp_45K45",
                            "supp_93K75",
                            "supp_187K5",
                            "supp__500K",
                            "supp___1M5",
                            "supp____3M",
                            "supp____6M",
                            "supp___12M",
                            "MaxTsdr__9600",
                            "MaxTsdr_19200",
                            "MaxTsdr_31K25",
                            "MaxTsdr_45K45",
                            "MaxTsdr_93K75",
                            "MaxTsdr_187K5",
                            "MaxTsdr__500K",
                            "MaxTsdr___1M5",
                            "MaxTsdr____3M",
                            "MaxTsdr____6M",
                            "MaxTsdr___12M",
                            "Freeze_Mode_supp",
                            "Sync_Mode_supp",
                            "Auto_Baud_supp",
                            "Set_Slave_Add_supp",
                            "Fail_Safe",
                            "Len_Ext_Prm_Data_Const",
                            "Arr_Ext_Prm_Data_Const",
                            "List_TExt_User_Prm_Data_Ref",
                            "Modules_List",
                            "PrmList_List",
                            "ExtUserPrmData_List",
                            "warnings"})
        EXPECT_TRUE(o.contains(QLatin1StringView(key))) << key;
    // The list above has 51 names, so this also catches a field that was added to the output but
    // not to the list. A new field needs both the name and the count changed.
    EXPECT_EQ(o.size(), 51);
}

TEST(GsdCommand, MissingFileAndUsage)
{
    const GsdRun missing = gsd({"/nonexistent/x.gsd"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.out.isEmpty());
    // The message has to name the path that could not be read.
    EXPECT_TRUE(missing.err.contains("/nonexistent/x.gsd"));

    // The command takes exactly one file. For none or two only a nonzero code is required, not a
    // particular one.
    EXPECT_NE(gsd({}).code, 0);
    EXPECT_NE(gsd({"a.gsd", "b.gsd"}).code, 0);
}

// A GSD file far above any real one is refused by its size, before it is
// read: no JSON at all.
TEST(GsdCommand, FileAboveTheSizeLimitIsRefused)
{
    gw::test::TempHome home;
    QFile big(home.file("big.gsd"));
    // resize sets the length without the test having to write 17 MiB of content.
    ASSERT_TRUE(big.open(QIODevice::WriteOnly) && big.resize(17 * gw::kMebibyte));
    const GsdRun r = gsd({home.file("big.gsd")});
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.out.isEmpty());
    // The whole message is compared, so the path must be in the platform's own separators and the
    // size must have one decimal.
    EXPECT_EQ(r.err, "gwconfig: " + QDir::toNativeSeparators(home.file("big.gsd"))
                         + " is 17.0 MiB; a GSD file is at most 16 MiB\n");
}

} // namespace
