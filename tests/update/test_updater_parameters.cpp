#include <gtest/gtest.h>

#include <QDomDocument>
#include <QRegularExpression>
#include <QSet>

#include "app/variant.h"
#include "update/updater_parameters.h"
#include "support/temp_home.h"

using gw::ParameterFileInput;
using gw::UpdateOptions;
using gw::Variant;

namespace {

// The expected paths in the case table repeat these two folders as literal text, so a change here
// must be made there too. Firmware files are expected directly under the first, bank files under
// bin in the second.
const QString kMaster = QStringLiteral("/home/gw/MASTER");
const QString kProject = QStringLiteral("/home/gw/PROJECTS/plant");

// Names come in document order with repeats kept and text nodes skipped, so comparing the whole
// list catches an added, missing or moved element.
QStringList childNames(const QDomElement &parent)
{
    QStringList names;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        names << e.tagName();
    return names;
}

// Takes each element under Operations, whatever its tag. A missing Operations element is null in
// QDom and has no children, so it gives an empty list just as an empty one does.
QList<QDomElement> operationsOf(const QDomDocument &doc)
{
    QList<QDomElement> ops;
    const QDomElement list = doc.documentElement().firstChildElement(QStringLiteral("Operations"));
    for (QDomElement e = list.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ops << e;
    return ops;
}

// The text is empty both for an empty child and for a missing one, so presence is checked through
// childNames instead.
QString field(const QDomElement &op, const char *name) { return op.firstChildElement(QLatin1String(name)).text(); }

QDomDocument documentFor(int variant, UpdateOptions options, int bacnetType = 0,
                         const QString &ip = QStringLiteral("192.168.1.10"))
{
    return gw::ethernetUpdateDocument(Variant::lookup(variant),
                                      ParameterFileInput{ip, options, bacnetType, kMaster, kProject});
}

// The operations that matter, as (file, start address, bank type, read back, go to app after).
struct ExpectedOperation {
    const char *file;
    // Compared as text, so leading zeros and letter case count: 0x07000 and 0x7000 would differ.
    const char *start;
    // In the table 1 goes with the .sim firmware and 2 with the bank files.
    const char *bankType;
    const char *readBack;
    // Expected to be 1 on the last operation of a list and 0 on those before it, also when the
    // firmware is the last one.
    const char *goToAppAfter;
};

struct OperationCase {
    // Becomes the suffix of the test name, so it must be unique in the table and made of letters,
    // digits or underscores.
    const char *name;
    int variant;
    UpdateOptions options;
    int bacnetType;
    const char *protection;
    // Left empty when no operation is expected; the document is still built and its protection
    // code checked.
    std::vector<ExpectedOperation> operations;
};

class OperationList : public testing::TestWithParam<OperationCase> {};

TEST_P(OperationList, WritesTheTickedOperationsInOrder)
{
    const OperationCase &c = GetParam();
    const QDomDocument doc = documentFor(c.variant, c.options, c.bacnetType);
    EXPECT_EQ(doc.documentElement().firstChildElement("Protections").firstChildElement("Protection").text(),
              QLatin1String(c.protection));
    const QList<QDomElement> ops = operationsOf(doc);
    // This has to stop the test on a mismatch, because the loop indexes the expected list with
    // positions from the actual one.
    ASSERT_EQ(ops.size(), static_cast<qsizetype>(c.operations.size()));
    for (qsizetype i = 0; i < ops.size(); ++i) {
        // Adds the operation's position to failure messages, as one case can hold up to four
        // operations.
        SCOPED_TRACE(i);
        const ExpectedOperation &e = c.operations[static_cast<size_t>(i)];
        EXPECT_EQ(field(ops[i], "Ope_FileName"), QLatin1String(e.file));
        EXPECT_EQ(field(ops[i], "Ope_Start_Address"), QLatin1String(e.start));
        EXPECT_EQ(field(ops[i], "Ope_Bank_Type"), QLatin1String(e.bankType));
        EXPECT_EQ(field(ops[i], "Ope_Read_Back"), QLatin1String(e.readBack));
        EXPECT_EQ(field(ops[i], "Ope_GoToApp_After"), QLatin1String(e.goToAppAfter));
    }
}

using namespace gw::protection;
// The first flag brings in the .sim firmware and the third the bank files. The second and fourth
// add no operation by themselves, as V7Nothing shows; with both set each listed operation is read
// back, with both clear none is.
constexpr UpdateOptions kAll{true, true, true, true};
constexpr UpdateOptions kFirmwareOnly{true, false, false, false};
constexpr UpdateOptions kConfigurationOnly{false, false, true, false};

INSTANTIATE_TEST_SUITE_P(
    EthernetUpdate, OperationList,
    testing::Values(OperationCase{"V7AllTypeOther",
                                  7,
                                  kAll,
                                  0,
                                  kVariant7Bacnet,
                                  {{"/home/gw/MASTER/SimM408.sim", "0x8000", "1", "1", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank.bin", "0x68000", "2", "1", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank2.bin", "0x4F700", "2", "1", "1"}}},
                    OperationCase{"V7AllMstp",
                                  7,
                                  kAll,
                                  1,
                                  kVariant7BacnetMstp,
                                  {{"/home/gw/MASTER/SimM408.sim", "0x8000", "1", "1", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank.bin", "0x68000", "2", "1", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank2.bin", "0x4F700", "2", "1", "1"}}},
                    OperationCase{"V7FirmwareOnly",
                                  7,
                                  kFirmwareOnly,
                                  2,
                                  kVariant7Bacnet,
                                  {{"/home/gw/MASTER/SimM408.sim", "0x8000", "1", "0", "1"}}},
                    OperationCase{"V7ConfigurationOnly",
                                  7,
                                  kConfigurationOnly,
                                  0,
                                  kVariant7Bacnet,
                                  {{"/home/gw/PROJECTS/plant/bin/bank.bin", "0x68000", "2", "0", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank2.bin", "0x4F700", "2", "0", "1"}}},
                    OperationCase{"V6ConfigurationOnly",
                                  6,
                                  UpdateOptions{false, true, true, true},
                                  0,
                                  kVariant6,
                                  {{"/home/gw/PROJECTS/plant/bin/bank.bin", "0x68000", "2", "1", "1"}}},
                    OperationCase{"V6All",
                                  6,
                                  kAll,
                                  1,
                                  kVariant6,
                                  {{"/home/gw/MASTER/SimM407.sim", "0x8000", "1", "1", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank.bin", "0x68000", "2", "1", "1"}}},
                    OperationCase{"V14BothWithoutReadBack",
                                  14,
                                  UpdateOptions{true, false, true, false},
                                  0,
                                  kVariant14,
                                  {{"/home/gw/MASTER/SimM415.sim", "0x8000", "1", "0", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank.bin", "0x07000", "2", "0", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank1.bin", "0x80000", "2", "0", "0"},
                                   {"/home/gw/PROJECTS/plant/bin/bank2.bin", "0x88000", "2", "0", "1"}}},
                    OperationCase{"V14FirmwareOnly",
                                  14,
                                  UpdateOptions{true, true, false, true},
                                  0,
                                  kVariant14,
                                  {{"/home/gw/MASTER/SimM415.sim", "0x8000", "1", "1", "1"}}},
                    OperationCase{"V7Nothing", 7, UpdateOptions{false, true, false, true}, 0, kVariant7Bacnet, {}},
                    OperationCase{"V14Nothing", 14, UpdateOptions{false, false, false, false}, 0, kVariant14, {}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(EthernetUpdateFile, FirstLayoutElementsInOrder)
{
    const QDomDocument doc = documentFor(7, kAll, 0, QStringLiteral("192.168.001.010"));
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(root.tagName(), "Ethernet_Update");
    EXPECT_EQ(childNames(root), QStringList({"Version", "Title", "IP_Address_Dev", "Application_Port", "Boot_Port",
                                             "Boot_Port_Sec", "Address_Protection", "Protections", "Operations"}));
    const QStringList texts = {"1000",   "Veltra - CFM408 Ethernet Update", "192.168.001.010", "10000", "2008", "2007",
                               "0x78000"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(root.firstChildElement(childNames(root)[i]).text(), texts[i]);
    EXPECT_EQ(childNames(root.firstChildElement("Protections")), QStringList{"Protection"});

    const QDomElement firmware = operationsOf(doc).first();
    EXPECT_EQ(childNames(firmware),
              QStringList({"Ope_Protection_Enabled", "Ope_GoToBoot_Before", "Ope_GoToApp_Before", "Ope_IP_Address",
                           "Ope_Port", "Ope_Port_Sec", "Ope_Erase_Memory", "Ope_FileName", "Ope_Start_Address",
                           "Ope_Memory_Type", "Ope_Bank_Type", "Ope_Read_Back", "Ope_Write_CSS", "Ope_Address_CSS",
                           "Ope_Command_CSS", "Ope_GoToApp_After"}));
    const QStringList fixed = {"", "0", "0", "", "2008", "2007", "0"};
    for (int i = 0; i < fixed.size(); ++i)
        EXPECT_EQ(firmware.firstChildElement(childNames(firmware)[i]).text(), fixed[i]) << i;
    EXPECT_EQ(field(firmware, "Ope_Memory_Type"), "0");
    EXPECT_EQ(field(firmware, "Ope_Write_CSS"), "1");
    EXPECT_EQ(field(firmware, "Ope_Address_CSS"), "0x78100");
    EXPECT_EQ(field(firmware, "Ope_Command_CSS"), "0x0B");
    const QDomElement bank = operationsOf(doc)[1];
    EXPECT_EQ(field(bank, "Ope_Write_CSS"), "0");
    EXPECT_EQ(field(bank, "Ope_Address_CSS"), "0x50100");
    EXPECT_EQ(field(bank, "Ope_Command_CSS"), "0x0B");
    EXPECT_EQ(field(documentFor(6, kAll).documentElement(), "Title"), "Veltra - CFM407 Ethernet Update");
}

TEST(EthernetUpdateFile, SecondLayoutAddsInternalDataBeforeTheLastElement)
{
    const QDomDocument doc = documentFor(14, kAll);
    const QDomElement root = doc.documentElement();
    EXPECT_EQ(field(root, "Title"), "Veltra - CFM415 Ethernet Update");
    EXPECT_EQ(field(root, "Address_Protection"), "0x07800");
    for (const QDomElement &op : operationsOf(doc)) {
        const QStringList names = childNames(op);
        // The 16 names of the first layout plus four new ones. mid(15) then leaves those four and
        // Ope_GoToApp_After, which has to stay last.
        ASSERT_EQ(names.size(), 20);
        EXPECT_EQ(names.mid(15), QStringList({"Ope_Write_Internal_Data", "Ope_WID_Address", "Ope_WID_Command",
                                              "Ope_WID_Data", "Ope_GoToApp_After"}));
        EXPECT_EQ(field(op, "Ope_Write_Internal_Data"), "0");
        EXPECT_EQ(field(op, "Ope_WID_Address"), "0x07810");
        EXPECT_EQ(field(op, "Ope_WID_Command"), "0x02");
        EXPECT_EQ(field(op, "Ope_WID_Data"), "0x00, 0x00, 0x00, 0x01");
        // Firmware and bank operations share one CSS address here, unlike variant 7 with 0x78100
        // and 0x50100.
        EXPECT_EQ(field(op, "Ope_Address_CSS"), "0x07A00");
        EXPECT_EQ(field(op, "Ope_Command_CSS"), "0x02");
    }
    // With all flags set the list has four entries: position 0 is the firmware and position 3 is
    // bank2.bin.
    EXPECT_EQ(field(operationsOf(doc)[0], "Ope_Write_CSS"), "1");
    EXPECT_EQ(field(operationsOf(doc)[3], "Ope_Write_CSS"), "0");
}

TEST(EthernetUpdateFile, ProtectionCodesAreDistinctHexadecimal)
{
    const QStringList codes = {gw::protectionCode(Variant::lookup(6), 0), gw::protectionCode(Variant::lookup(7), 1),
                               gw::protectionCode(Variant::lookup(7), 0), gw::protectionCode(Variant::lookup(14), 1)};
    // Anchored at both ends, so lower-case digits, a missing prefix or a fourth digit fail the
    // match.
    const QRegularExpression form(QStringLiteral("^0x[0-9A-F]{2,3}$"));
    for (const QString &code : codes)
        EXPECT_TRUE(form.match(code).hasMatch()) << code.toStdString();
    // The set drops duplicates, so a size of 4 means that no two codes are equal.
    EXPECT_EQ(QSet<QString>(codes.begin(), codes.end()).size(), 4);
    // A type without a code of its own, here 5, gets the same code as type 0.
    EXPECT_EQ(gw::protectionCode(Variant::lookup(7), 5), gw::protectionCode(Variant::lookup(7), 0));
}

TEST(EthernetUpdateFile, ReplacesThePreviousFileWithoutDeclaration)
{
    gw::test::TempHome home;
    // An earlier file has to exist for this check: appending to it would leave the old root at the
    // start and fail the comparison below.
    home.write("Ethernet_Update.xml", "<old>left over from the last update with a longer text</old>");
    const ParameterFileInput input{"10.0.0.1", kFirmwareOnly, 0, kMaster, kProject};
    ASSERT_TRUE(gw::writeEthernetUpdateFile(Variant::lookup(7), home.path(), input));
    const QByteArray bytes = home.read("Ethernet_Update.xml");
    // The root must begin at the first byte, which rules out an XML declaration, a byte order mark
    // or leading space.
    EXPECT_TRUE(bytes.startsWith("<Ethernet_Update><Version>1000</Version>")) << bytes.left(60).toStdString();
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.contains("<Ope_Protection_Enabled/>"));
}

TEST(EthernetUpdateFile, WriteFailureIsReported)
{
    gw::test::TempHome home;
    // Opening a folder for writing fails even for an administrator, which a read-only file would
    // not guarantee.
    QDir(home.path()).mkdir("Ethernet_Update.xml"); // a folder in the file's place
    const gw::FileResult result = gw::writeEthernetUpdateFile(
        Variant::lookup(14), home.path(), ParameterFileInput{"10.0.0.1", kAll, 0, kMaster, kProject});
    EXPECT_FALSE(result.ok);
    EXPECT_TRUE(result.message.contains("Ethernet_Update.xml")) << result.message.toStdString();
}

TEST(GetTypeBacnet, ReadsTheDecimalTypeElseZero)
{
    // The type counts only as a direct child of the root with a decimal number as its text. The
    // nested element, the MS/TP text and the empty element therefore give 0, and so does the last
    // row, where the document breaks off after the 1.
    const struct {
        const char *content; // nullptr: no pargen.xml
        int expected;
    } cases[] = {
        {nullptr, 0},
        {"<Par_Gen><Eth_IP1>1</Eth_IP1></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>1</BACnet_Type></Par_Gen>", 1},
        {"<Par_Gen><BACnet_Type>3</BACnet_Type></Par_Gen>", 3},
        {"<Par_Gen><BACnet_Type>MS/TP</BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type></BACnet_Type></Par_Gen>", 0},
        {"<Par_Gen><Group><BACnet_Type>1</BACnet_Type></Group></Par_Gen>", 0},
        {"<Par_Gen><BACnet_Type>1", 0},
    };
    for (const auto &c : cases) {
        // A new home for each row keeps the pargen.xml of one case out of the next.
        gw::test::TempHome home;
        if (c.content)
            home.write("pargen.xml", c.content);
        EXPECT_EQ(gw::readBacnetType(home.file("pargen.xml")), c.expected) << (c.content ? c.content : "no file");
    }
}

} // namespace
