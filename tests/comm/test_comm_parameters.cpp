#include <gtest/gtest.h>

#include <QDomDocument>

#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "support/temp_home.h"

using gw::CommParameters;
using gw::SecretStore;
using gw::Variant;

namespace {

class CommParametersFile : public ::testing::Test {
protected:
    QString path() const { return home.file("pargen.xml"); }
    SecretStore secrets() const { return SecretStore(home.file("config/secret.key")); }

    gw::CommLoad load(int variant) const { return gw::loadCommParameters(path(), Variant::lookup(variant), secrets()); }
    void save(const CommParameters &p) const { ASSERT_TRUE(gw::saveCommParameters(path(), p, secrets())); }

    QStringList childNames() const
    {
        QDomDocument doc;
        doc.setContent(home.read("pargen.xml"));
        QStringList names;
        for (QDomElement e = doc.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
            names << e.tagName();
        return names;
    }

    gw::test::TempHome home;
};

TEST_F(CommParametersFile, DefaultsRoundTripToTheSameBytesInEveryVariant)
{
    for (int v = 0; v < Variant::kCount; ++v) {
        SCOPED_TRACE(v);
        const CommParameters defaults(Variant::lookup(v));
        save(defaults);
        const QByteArray first = home.read("pargen.xml");
        const gw::CommLoad loaded = load(v);
        ASSERT_TRUE(loaded.result) << loaded.result.message.toStdString();
        save(loaded.parameters);
        EXPECT_EQ(home.read("pargen.xml"), first);
        EXPECT_TRUE(first.startsWith("<Par_Gen><Profi_ID>20</Profi_ID><Profi_Baud>10</Profi_Baud>"));
        EXPECT_TRUE(first.endsWith("</Par_Gen><!--SW_VERSION = " + Variant::lookup(v).version().toUtf8() + "-->"));
    }
}

TEST_F(CommParametersFile, VariantSevenFileForBacnetIp)
{
    save(CommParameters(Variant::lookup(7)));
    EXPECT_EQ(home.read("pargen.xml"),
              "<Par_Gen><Profi_ID>20</Profi_ID><Profi_Baud>10</Profi_Baud><BACnet_Type>0</BACnet_Type>"
              "<Eth_IP1>192</Eth_IP1><Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>5</Eth_IP4>"
              "<Eth_SM1>255</Eth_SM1><Eth_SM2>255</Eth_SM2><Eth_SM3>255</Eth_SM3><Eth_SM4>0</Eth_SM4>"
              "<Eth_EN_GAT>0</Eth_EN_GAT><Eth_GAT1>192</Eth_GAT1><Eth_GAT2>168</Eth_GAT2><Eth_GAT3>0</Eth_GAT3>"
              "<Eth_GAT4>1</Eth_GAT4><Eth_PORT>47808</Eth_PORT><BACnet_Device_Name>bacnet_name1</BACnet_Device_Name>"
              "<BACnet_Device_Identifier>12345</BACnet_Device_Identifier>"
              "<BACnet_Desc_Chars_Limit>0</BACnet_Desc_Chars_Limit><BACnet_EN_BBMD>0</BACnet_EN_BBMD>"
              "<BACnet_EN_FDR>0</BACnet_EN_FDR><BACnet_Ser_Baudrate>3</BACnet_Ser_Baudrate>"
              "<BACnet_Ser_Parity>0</BACnet_Ser_Parity><BACnet_Ser_ID>0</BACnet_Ser_ID>"
              "<BACnet_Ser_NAME_STA>devicename1</BACnet_Ser_NAME_STA><BACnet_Ser_Max_Master>1</BACnet_Ser_Max_Master>"
              "<BACnet_Ser_Max_Info_Frames>1</BACnet_Ser_Max_Info_Frames><BACnet_Ser_DEV_IDE>1</BACnet_Ser_DEV_IDE>"
              "<BACnet_Ser_Network>1</BACnet_Ser_Network></Par_Gen><!--SW_VERSION = 1.201-->");
}

TEST_F(CommParametersFile, VariantSevenMstpWritesItsOwnDescriptionLimitLast)
{
    CommParameters p(Variant::lookup(7));
    p.setChoice("BACnet_Type", gw::kBacnetMstp);
    p.setFlag("BACnet_Desc_Chars_Limit", false);     // the BACnet/IP box
    p.setFlag(CommParameters::kMstpDescLimit, true); // the MS/TP box
    save(p);
    const QStringList names = childNames();
    EXPECT_EQ(names.count("BACnet_Desc_Chars_Limit"), 1);
    EXPECT_EQ(names.last(), "BACnet_Desc_Chars_Limit");
    EXPECT_EQ(names.indexOf("BACnet_EN_BBMD"), names.indexOf("BACnet_Device_Identifier") + 1);
    EXPECT_TRUE(home.read("pargen.xml").contains("<BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>"));

    // Loading sets both boxes from the one element.
    const CommParameters loaded = load(7).parameters;
    EXPECT_TRUE(loaded.flag("BACnet_Desc_Chars_Limit"));
    EXPECT_TRUE(loaded.flag(CommParameters::kMstpDescLimit));
}

struct ReadCase {
    const char *name;
    int variant;
    QByteArray file; // empty: no file at all
    const char *element;
    const char *expected;
};

class CommParametersRead : public CommParametersFile, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(CommParametersRead, EditorValue)
{
    const ReadCase &c = GetParam();
    if (!c.file.isEmpty())
        home.write("pargen.xml", c.file);
    const gw::CommLoad loaded = load(c.variant);
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.parameters.value(c.element), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CommParametersRead,
    ::testing::Values(
        ReadCase{"NoFileInputRegisterChecked", 0, {}, "Modbus_Slave_READ_INPUT_REG", "1"},
        ReadCase{"MissingElementInputRegisterUnchecked", 0, "<Par_Gen/>", "Modbus_Slave_READ_INPUT_REG", "0"},
        ReadCase{"NoFileModbusTcpInputRegisterChecked", 1, {}, "Modbus_TCP_Slave_READ_INPUT_REG", "1"},
        ReadCase{"NoFileAddress", 7, {}, "Profi_ID", "20"},
        ReadCase{"ChoiceNotANumber", 7, "<Par_Gen><Profi_Baud>abc</Profi_Baud></Par_Gen>", "Profi_Baud", "10"},
        ReadCase{"ChoiceOutsideItsList", 7, "<Par_Gen><BACnet_Type>5</BACnet_Type></Par_Gen>", "BACnet_Type", "0"},
        ReadCase{"NumberKeptAsTyped", 7, "<Par_Gen><Profi_ID>007</Profi_ID></Par_Gen>", "Profi_ID", "007"},
        ReadCase{"FlagOnlyForExactlyOne", 7, "<Par_Gen><BACnet_EN_BBMD>01</BACnet_EN_BBMD></Par_Gen>", "BACnet_EN_BBMD",
                 "0"},
        ReadCase{"NumericFlagReadsNumber", 14, "<Par_Gen><TLS_Server_Enable>01</TLS_Server_Enable></Par_Gen>",
                 "TLS_Server_Enable", "1"},
        ReadCase{"EtherNetIpPortIsFixed", 4, "<Par_Gen><Eth_PORT>1234</Eth_PORT></Par_Gen>", "Eth_PORT", "44818"},
        ReadCase{"OrderDoesNotMatter", 2, "<Par_Gen><Eth_PORT_Dest>1</Eth_PORT_Dest><Eth_PORT>2</Eth_PORT></Par_Gen>",
                 "Eth_PORT_Dest", "1"},
        ReadCase{"BlanksAroundANumber", 7, "<Par_Gen><Profi_ID>\n 9 \n</Profi_ID></Par_Gen>", "Profi_ID", "9"},
        ReadCase{"BlanksAroundAChoice", 7, "<Par_Gen><BACnet_Type> 1 </BACnet_Type></Par_Gen>", "BACnet_Type", "1"},
        ReadCase{"BlanksAroundAFlag", 7, "<Par_Gen><BACnet_EN_BBMD>\n1\n</BACnet_EN_BBMD></Par_Gen>", "BACnet_EN_BBMD",
                 "1"},
        ReadCase{"DeclarationAccepted", 7,
                 "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Par_Gen><Profi_ID>9</Profi_ID></Par_Gen>", "Profi_ID", "9"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(CommParametersFile, EtherNetIpPortIsSavedFixed)
{
    CommParameters p(Variant::lookup(4));
    p.setValue("Eth_PORT", "1234");
    save(p);
    EXPECT_TRUE(home.read("pargen.xml").contains("<Eth_PORT>44818</Eth_PORT>"));
}

TEST_F(CommParametersFile, MalformedFileIsReportedWithLineAndColumn)
{
    home.write("pargen.xml", "<Par_Gen>\n<Profi_ID>20</Profi_Baud>\n</Par_Gen>");
    const gw::CommLoad loaded = load(7);
    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.message.contains("pargen.xml"));
    EXPECT_TRUE(loaded.result.message.contains("line 2"));
}

TEST_F(CommParametersFile, FailedWriteIsReported)
{
    QDir().mkpath(path()); // a folder where the file should be
    const gw::FileResult saved = gw::saveCommParameters(path(), CommParameters(Variant::lookup(7)), secrets());
    EXPECT_FALSE(saved);
    EXPECT_TRUE(saved.message.contains("pargen.xml"));
}

// A pargen.xml that is a link (a project received from someone else) is
// replaced by the saved file; what it pointed to stays as it was.
TEST_F(CommParametersFile, ALinkInPlaceOfTheFileIsReplacedAndItsTargetKept)
{
    home.write("outside/pargen.xml", "outside");
    ASSERT_TRUE(QFile::link(home.file("outside/pargen.xml"), path()));
    save(CommParameters(Variant::lookup(7)));
    EXPECT_FALSE(QFileInfo(path()).isSymLink());
    EXPECT_TRUE(load(7).result);
    EXPECT_EQ(home.read("outside/pargen.xml"), "outside");
}

TEST_F(CommParametersFile, SecretsAreEncryptedAtRest)
{
    CommParameters p(Variant::lookup(14));
    p.setValue("IEC61850_Server_Password", "s3cret-pw");
    p.setValue("TLS_Server_Key", "-----BEGIN PRIVATE KEY-----\nMIIEvQ\n-----END PRIVATE KEY-----");
    p.setValue("TLS_Server_Key_Password", "key-pw");
    p.setValue("TLS_Server_Server_Certificate", "-----BEGIN CERTIFICATE-----\nABC\n-----END CERTIFICATE-----");
    save(p);

    const QByteArray file = home.read("pargen.xml");
    for (const char *plain : {"s3cret-pw", "MIIEvQ", "key-pw"})
        EXPECT_FALSE(file.contains(plain)) << plain;
    EXPECT_TRUE(file.contains("<IEC61850_Server_Password>gwenc1:"));
    EXPECT_TRUE(file.contains("ABC")); // certificates are public
    EXPECT_EQ(QFile::permissions(home.file("config/secret.key")) & 0x0077, QFile::Permissions());

    const gw::CommLoad loaded = load(14);
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.parameters, p);
}

TEST_F(CommParametersFile, PlainSecretsOfOlderFilesAreReadAndSealedOnSave)
{
    home.write("pargen.xml", "<Par_Gen><IEC61850_Server_Password>old-pw</IEC61850_Server_Password></Par_Gen>");
    const gw::CommLoad loaded = load(14);
    ASSERT_TRUE(loaded.result);
    EXPECT_EQ(loaded.parameters.value("IEC61850_Server_Password"), "old-pw");
    save(loaded.parameters);
    EXPECT_FALSE(home.read("pargen.xml").contains("old-pw"));
}

TEST_F(CommParametersFile, MissingKeyNamesTheElement)
{
    CommParameters p(Variant::lookup(14));
    p.setValue("TLS_Server_Key_Password", "key-pw");
    save(p);
    QFile::remove(home.file("config/secret.key"));
    const gw::CommLoad loaded = load(14);
    ASSERT_FALSE(loaded.result);
    EXPECT_TRUE(loaded.result.message.contains("TLS_Server_Key_Password"));
    EXPECT_TRUE(loaded.result.message.contains("secret.key"));
}

TEST(RootChildText, FirstChildOfThatNameOrMissing)
{
    QDomDocument doc;
    doc.setContent(QByteArray("<Par_Gen><A>1</A><A>2</A><B/></Par_Gen>"));
    EXPECT_EQ(gw::rootChildText(doc, "A"), QString("1"));
    EXPECT_EQ(gw::rootChildText(doc, "B"), QString(""));
    EXPECT_FALSE(gw::rootChildText(doc, "C").has_value());
}

} // namespace
