/*
 * Compiles variant-14 projects and checks all three bank files: the general block in bank.bin, the
 * PROFIBUS stations in bank1.bin and the IEC 61850 image in bank2.bin. That image is a 54-byte
 * header, the table of known certificates, the variable records and then the texts, each ended by
 * a zero byte; its addresses are 0x88000 plus the offset in the file. Parameters are saved and
 * compiled with the same secret key file, without which sealed values cannot be read. The later
 * tests cover the text dump, the size limit and the rights of the written file.
 */
#include <gtest/gtest.h>

#include <QFileInfo>

#include "app/app_context.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/bank_dump.h"
#include "compiler/byte_image.h"
#include "compiler/compile_project.h"
#include "support/offsets_project.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

using Edits = QList<std::pair<QString, QString>>;

// A variant-14 project in a temporary folder; pargen.xml is written as Set
// Communication writes it, its secrets sealed with the project's own key.
class IecGateway : public ::testing::Test {
protected:
    // useProjectFolder must come first: writeParameters saves to context.files.commParameters,
    // which depends on the project folder.
    IecGateway() : context(Variant::lookup(14), home.path())
    {
        context.useProjectFolder(home.path());
        writeParameters({});
    }

    SecretStore secrets() const { return SecretStore(home.file("config/secret.key")); }

    void writeParameters(const Edits &edits)
    {
        // Starts from the defaults on each call and replaces the file, so a test that calls it
        // again loses what SetUp or the constructor wrote.
        CommParameters p(Variant::lookup(14));
        for (const auto &[name, value] : edits)
            p.setValue(name, value);
        ASSERT_TRUE(saveCommParameters(context.files.commParameters, p, secrets()));
    }

    // The compiled bank files by name.
    QMap<QString, QByteArray> compile()
    {
        const CompileResult compiled = compileProject(context, secrets());
        // EXPECT and not ASSERT, since ASSERT needs a function that returns void. After a failure
        // the caller goes on with whatever files there are, and a missing name gives an empty
        // array.
        EXPECT_TRUE(compiled.ok) << compiled.message.toStdString();
        QMap<QString, QByteArray> files;
        for (const BankFile &f : compiled.files)
            files.insert(f.name, f.bytes);
        return files;
    }

    static ByteImage image(const QByteArray &bytes)
    {
        ByteImage b(bytes.size());
        b.put(0, bytes);
        return b;
    }

    // The u32 fields at the given offsets, for one comparison per record.
    static QList<std::uint32_t> words(const QByteArray &bytes, qsizetype from, int count)
    {
        // from need not be a multiple of 4: the header words start at 2, right behind the 16-bit
        // port, and 13 of them end at 2 + 52 = 54.
        QList<std::uint32_t> out;
        for (int i = 0; i < count; ++i)
            out << image(bytes).u32At(from + 4 * i);
        return out;
    }

    test::TempHome home;
    AppContext context;
};

// The general block as the table of fields says, every other byte 0.
QByteArray generalBlock(std::array<int, 4> ip, std::array<int, 4> mask, std::array<int, 4> gateway, int master,
                        std::uint32_t bitRate)
{
    ByteImage b(kBlockSize);
    for (int i = 0; i < 4; ++i) {
        b.u8(40 + i, ip[i]);
        b.u8(44 + i, mask[i]);
        b.u8(48 + i, gateway[i]);
    }
    b.u16(52, 10000);
    b.u8(129, master);
    b.u32(412, bitRate);
    b.u8(427, 2);
    // Must be the last step, as the checksum covers the fields stored above.
    storeBlockChecksum(b);
    return b.bytes();
}

TEST_F(IecGateway, TheDialogsDefaults)
{
    const QMap<QString, QByteArray> files = compile();
    EXPECT_EQ(files.keys(), QStringList({"bank.bin", "bank1.bin", "bank2.bin"}));
    EXPECT_EQ(files["bank.bin"], generalBlock({192, 168, 2, 10}, {255, 255, 255, 0}, {255, 255, 255, 255}, 20, 115200));
    // 128 stations of 20 bytes. The entry of address 20 starts at 400; its first byte is 1 for the
    // master, while a configured slave has 4.
    QByteArray stations(2560, '\0');
    stations[20 * 20] = 1; // the master itself
    EXPECT_EQ(files["bank1.bin"], stations);

    // Port 102, TLS off, every text empty: the key and certificates point at
    // the 0 byte behind the (empty) tables, the passwords are 0.
    const QByteArray iec = files["bank2.bin"];
    ASSERT_EQ(iec.size(), 55);
    EXPECT_EQ(image(iec).u16At(0), 102);
    // The words in order: TLS switch, key address and length, key password, address and length of
    // the server and of the root certificate, count and table of the known certificates, server
    // password, count and table of the variables. A password has no length beside it, so 0 stands
    // for none; a key or certificate has length 0 and keeps a valid address.
    EXPECT_EQ(words(iec, 2, 13),
              (QList<std::uint32_t>{0, 0x88036, 0, 0, 0x88036, 0, 0x88036, 0, 0, 0x88036, 0, 0, 0x88036}));
    EXPECT_EQ(iec[54], '\0');
}

struct AddressCase {
    const char *name;
    Edits edits;
    QByteArray expected;
};

class GeneralBlockV14 : public IecGateway, public ::testing::WithParamInterface<AddressCase> {};

TEST_P(GeneralBlockV14, StoredAddresses)
{
    writeParameters(GetParam().edits);
    EXPECT_EQ(compile()["bank.bin"], GetParam().expected);
}

// GatewayUsed changes only the middle octets of the mask; 255 and 0 at its ends are defaults. In
// GatewayOffGivesNone GAT1 is 10, but with EN_GAT not set the gateway is stored as
// 255.255.255.255. The bit rate codes 10 and 7 give 115200 and 1500000.
INSTANTIATE_TEST_SUITE_P(
    Cases, GeneralBlockV14,
    ::testing::Values(AddressCase{"GatewayUsed",
                                  {{"IEC61850_Server_IP1", "10"},
                                   {"IEC61850_Server_IP2", "1"},
                                   {"IEC61850_Server_IP3", "0"},
                                   {"IEC61850_Server_IP4", "7"},
                                   {"IEC61850_Server_SM2", "255"},
                                   {"IEC61850_Server_SM3", "0"},
                                   {"IEC61850_Server_EN_GAT", "1"},
                                   {"IEC61850_Server_GAT1", "10"},
                                   {"IEC61850_Server_GAT2", "1"},
                                   {"IEC61850_Server_GAT3", "0"},
                                   {"IEC61850_Server_GAT4", "254"},
                                   {"Profi_ID", "3"},
                                   {"Profi_Baud", "10"}},
                                  generalBlock({10, 1, 0, 7}, {255, 255, 0, 0}, {10, 1, 0, 254}, 3, 115200)},
                      AddressCase{"GatewayOffGivesNone",
                                  {{"IEC61850_Server_GAT1", "10"}, {"Profi_ID", "125"}, {"Profi_Baud", "7"}},
                                  generalBlock({192, 168, 2, 10}, {255, 255, 255, 0}, {255, 255, 255, 255}, 125, 1500000)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(IecGateway, MandatoryProfibusElementsStopTheCompilation)
{
    home.write("pargen.xml", "<Par_Gen><Profi_Baud>7</Profi_Baud></Par_Gen>");
    // compileProject does not throw here: the error comes back as ok false with the message.
    const CompileResult compiled = compileProject(context, secrets());
    EXPECT_FALSE(compiled.ok);
    EXPECT_EQ(compiled.message, "pargen.xml: the element Profi_ID is missing");
}

TEST_F(IecGateway, SlaveStringsOfBank1StartAt0x80A00)
{
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 2, 1}}));
    const ByteImage profibus = image(compile()["bank1.bin"]);
    EXPECT_EQ(profibus.at(3 * 20), 4); // a configured slave
    // 0x80A00 is 0x80000 + 2560, the first byte behind the 128 station entries.
    EXPECT_EQ(profibus.u32At(3 * 20 + 8), 0x80A00u);
}

// Three variables of the three types, a disabled one, the end of the list
// and two enabled known certificates around a disabled one; TLS on.
class FullImage : public IecGateway {
protected:
    void SetUp() override
    {
        writeParameters({{"IEC61850_Server_Port", "8102"},
                         {"IEC61850_Server_Password", "secret"},
                         {"TLS_Server_Enable", "1"},
                         {"TLS_Server_Key", "KEY-PEM\n"},
                         {"TLS_Server_Key_Password", "kpw"},
                         {"TLS_Server_Server_Certificate", "SRV"},
                         {"TLS_Server_Root_Certificate", "ROOT"},
                         {"TLS_Server_Enable_Known_Cert", "1"}});
        // A row without Enable counts as enabled, and the row with the empty name ends the list,
        // so Late is never stored. The factor may have a decimal comma: 0,5 is 0.5; None gives 1.
        home.write("IEC61850_Variables.xml",
                   "<IEC61850_Variables>"
                   "<row Name=\"Level\" Type=\"Int\" ReadOnly=\"Y\" Position=\"12\" Conversion=\"Int to Float\" "
                   "MultiplicationFactor=\"0,5\"/>"
                   "<row Enable=\"N\" Name=\"Spare\" Type=\"Int\" Position=\"5000\"/>"
                   "<row Enable=\"Y\" Name=\"Temp\" Type=\"Float\" Position=\"20\" Conversion=\"Float to Int\" "
                   "MultiplicationFactor=\"None\"/>"
                   "<row Enable=\"Y\" Name=\"Alarm\" Type=\"Digital (Bit)\" Position=\"30\" StartBit=\"5\" "
                   "Conversion=\"None\" MultiplicationFactor=\"2.5\"/>"
                   "<row Name=\"\"/><row Name=\"Late\" Position=\"1\"/>"
                   "</IEC61850_Variables>");
        // The line break behind CERT-A is written as a character reference, since an XML parser
        // turns a plain one inside an attribute into a space.
        home.write("TLS_Known_Cert.xml", "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"CERT-A&#10;\"/>"
                                         "<row Enable=\"N\" Certificate=\"CERT-X\"/><row Certificate=\"CERT-B\"/>"
                                         "</TLS_Server_Known_Cert>");
    }
};

TEST_F(FullImage, EveryHeaderFieldRecordAndText)
{
    const QByteArray iec = compile()["bank2.bin"];
    // 54 header + 2 x 8 certificate entries + 3 x 32 variable records = 166, and 62 bytes of texts
    // make 228.
    ASSERT_EQ(iec.size(), 228);
    EXPECT_EQ(image(iec).u16At(0), 8102);
    // TLS on; key at 167 (8 bytes), key password at 176, server certificate
    // at 180 (3), root certificate at 184 (4), known certificates: 2, table at
    // 54; server password at 189; 3 variables, their table at 70.
    EXPECT_EQ(words(iec, 2, 13),
              (QList<std::uint32_t>{1, 0x880A7, 8, 0x880B0, 0x880B4, 3, 0x880B8, 4, 2, 0x88036, 0x880BD, 3, 0x88046}));
    // Certificate table: CERT-A at 196 (7 bytes), CERT-B at 204 (6 bytes).
    EXPECT_EQ(words(iec, 54, 4), (QList<std::uint32_t>{0x880C4, 7, 0x880CC, 6}));
    // Records: name address, type, position, start bit, size, read only,
    // factor as IEEE single, conversion.
    EXPECT_EQ(words(iec, 70, 8), (QList<std::uint32_t>{0x880D3, 4, 12, 0, 4, 1, 0x3F000000, 1}));
    // Records are 32 bytes apart. The name address moves on by the name before it and its zero
    // byte: 0x880D3 + 6 = 0x880D9. Spare leaves no gap between the records.
    EXPECT_EQ(words(iec, 102, 8), (QList<std::uint32_t>{0x880D9, 6, 20, 0, 4, 0, 0x3F800000, 2}));
    // Types are stored as 4 for Int, 6 for Float and 2 for Digital (Bit), which alone has size 1
    // here; the factor 2.5 is kept although the conversion is None.
    EXPECT_EQ(words(iec, 134, 8), (QList<std::uint32_t>{0x880DE, 2, 30, 5, 1, 0, 0x40200000, 0}));
    EXPECT_EQ(iec.mid(166),
              QByteArray("\0KEY-PEM\n\0kpw\0SRV\0ROOT\0secret\0CERT-A\n\0CERT-B\0Level\0Temp\0Alarm\0", 62));
}

TEST_F(FullImage, KnownCertificateCheckOffLeavesTheTableOut)
{
    // TLS_Server_Enable_Known_Cert is back at its default, while TLS_Known_Cert.xml still lies in
    // the project: the switch decides, not the file.
    writeParameters({{"TLS_Server_Enable", "1"}, {"TLS_Server_Key", "KEY-PEM\n"}});
    const QByteArray iec = compile()["bank2.bin"];
    EXPECT_EQ(image(iec).u32At(34), 0u);
    EXPECT_EQ(image(iec).u32At(38), 0x88036u);
    EXPECT_EQ(image(iec).u32At(50), 0x88036u); // the variables follow the header
    EXPECT_FALSE(iec.contains("CERT-A"));
}

TEST_F(FullImage, TlsOffLeavesKeyPasswordAndCertificatesOut)
{
    // The server password belongs to the IEC 61850 server and not to TLS, so it is stored even
    // with TLS off; the count of known certificates is 0 in spite of its switch.
    writeParameters({{"IEC61850_Server_Password", "secret"},
                     {"TLS_Server_Enable", "0"},
                     {"TLS_Server_Key", "KEY-PEM\n"},
                     {"TLS_Server_Key_Password", "kpw"},
                     {"TLS_Server_Server_Certificate", "SRV"},
                     {"TLS_Server_Enable_Known_Cert", "1"}});
    const QByteArray iec = compile()["bank2.bin"];
    // Key, certificates: the 0 byte behind the variable table (54 + 96).
    EXPECT_EQ(words(iec, 2, 13),
              (QList<std::uint32_t>{0, 0x88096, 0, 0, 0x88096, 0, 0x88096, 0, 0, 0x88036, 0x88097, 3, 0x88036}));
    EXPECT_EQ(iec.mid(150), QByteArray("\0secret\0Level\0Temp\0Alarm\0", 25));
}

TEST_F(FullImage, SecretsNeedTheKeyThatSealedThem)
{
    // A key file at another path cannot open values sealed with config/secret.key. The compilation
    // stops, and the message names the element and the key file.
    const CompileResult compiled = compileProject(context, SecretStore(home.file("elsewhere/secret.key")));
    EXPECT_FALSE(compiled.ok);
    EXPECT_TRUE(compiled.message.startsWith(QDir::toNativeSeparators(context.files.commParameters)
                                            + ": the element IEC61850_Server_Password cannot be decrypted: the key file "))
        << compiled.message.toStdString();
    EXPECT_TRUE(compiled.message.contains("elsewhere")) << compiled.message.toStdString();
    EXPECT_FALSE(home.read("pargen.xml").contains("KEY-PEM")); // sealed at rest
}

TEST_F(FullImage, DumpShowsSecretsByTheirLengthOnly)
{
    const QMap<QString, QByteArray> files = compile();
    const QString dump = dumpBankFile(files["bank2.bin"], context.variant);
    for (const char *secret : {"KEY-PEM", "kpw", "secret"})
        EXPECT_FALSE(dump.contains(secret)) << secret;
    for (const char *line :
         {"  server port              8102\n", "  server password          6 bytes\n",
          "  private key              8 bytes\n", "  key password             3 bytes\n",
          "  server certificate       3 bytes, not a PEM certificate\n", "Known certificates 2\n",
          "  1: \"Level\" Int position 12 bit 0 size 4 read only factor 0.5 conversion Int to Float\n",
          "  3: \"Alarm\" Digital (Bit) position 30 bit 5 size 1 writable factor 2.5 conversion None\n"})
        EXPECT_TRUE(dump.contains(line)) << line << "\n" << dump.toStdString();
    // dumpBankFile is given no file name; it has to tell the three files apart by bytes and
    // variant.
    EXPECT_TRUE(dumpBankFile(files["bank.bin"], context.variant).contains("  IP address               192.168.2.10\n"));
    EXPECT_TRUE(dumpBankFile(files["bank1.bin"], context.variant).startsWith("PROFIBUS stations\n"));
}

struct RefusalCase {
    const char *name;
    int keyLength;
    const char *variableName;
    const char *message; // empty: compiles
};

class RefusedImage : public IecGateway, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusedImage, NamesWhatDoesNotFit)
{
    const RefusalCase &c = GetParam();
    writeParameters({{"TLS_Server_Enable", "1"}, {"TLS_Server_Key", QString(c.keyLength, u'k')}});
    // The name is put in as UTF-8 bytes; the last three of the third case are one character,
    // U+20AC, above the limit of U+00FF.
    home.write("IEC61850_Variables.xml", QByteArray("<IEC61850_Variables><row Name=\"") + c.variableName
                                             + "\" Position=\"1\"/></IEC61850_Variables>");
    const CompileResult compiled = compileProject(context, secrets());
    // An empty message means the project compiles, and the message of the result must then be
    // empty as well. In OneByteTooMany the key with its zero byte takes 99912 and the variable 32
    // + 2 = 34; with 54 for the header and the one zero byte that is 100001.
    EXPECT_EQ(compiled.ok, !*c.message);
    EXPECT_EQ(compiled.message, QString::fromUtf8(c.message));
}

// 54 header + 32 record + 1 + the key with its 0 byte + "V" with its 0 byte.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedImage,
    ::testing::Values(RefusalCase{"ExactlyFull", 99910, "V", ""},
                      RefusalCase{"OneByteTooMany", 99911, "V",
                                  "The IEC 61850 image (bank2.bin) needs 100001 bytes, but the gateway holds 100000: the "
                                  "private key, server certificates and passwords take 99912 bytes, the known "
                                  "certificates 0 and the 1 variables 34."},
                      RefusalCase{"NameAboveU00FF", 10, "Druck \xE2\x82\xAC",
                                  "IEC61850_Variables.xml, row 1: the name \"Druck \xE2\x82\xAC\" holds characters above "
                                  "U+00FF, which the gateway cannot store"}),
    [](const auto &info) { return std::string(info.param.name); });

// The image holds the private key and the passwords as plain text, as the tests above show; hence
// the narrow rights.
TEST_F(IecGateway, Bank2IsReadableByItsOwnerOnly)
{
    constexpr auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    home.write("bin/bank2.bin", "old");
    // The old file is readable by group and others, so the test fails if the new one takes over
    // the rights of the file it replaces.
    QFile::setPermissions(home.file("bin/bank2.bin"), QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                                          | QFileDevice::ReadGroup | QFileDevice::ReadOther);
    const CompileResult compiled = compileProject(context, secrets());
    ASSERT_TRUE(writeBankFiles(context.projectDir, compiled.files));
    const QFileDevice::Permissions permissions = QFile::permissions(home.file("bin/bank2.bin"));
    EXPECT_TRUE(permissions.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    EXPECT_FALSE(permissions & others);
    // 55 bytes is the size of the default image: the content is new, not just the rights.
    EXPECT_EQ(home.read("bin/bank2.bin").size(), 55);
    EXPECT_EQ(home.read("bin/bank.bin").size(), 2048);
}

} // namespace
