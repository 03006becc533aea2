/*
 * Compiles small variant-8 projects from a temporary folder and compares the CANopen part of the
 * result with fixed numbers. The fixture writes a network, a GSD file and communication
 * parameters; a test adds or replaces XML files and only then calls compile(), which reads them
 * through the shared context. The checks look at the 32-byte records of the six tables in
 * bank2.bin and at the counts, table addresses and CANopen settings in the first block of the
 * other bank file.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "compiler/canopen_image.h"
#include "compiler/compile_project.h"
#include "support/comm_file.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

class CanopenImage : public ::testing::Test {
protected:
    CanopenImage() : context(Variant::lookup(8), home.path())
    {
        context.useProjectFolder(home.path());
        // Slave 3: 6 input and 4 output bytes.
        home.write("Net_Profi.xml", test::offsetsNetwork({{3, 6, 4}}));
        home.write("GSD_File/none.gsd", test::offsetsGsd());
        home.write("pargen.xml", test::commParametersXml(8));
    }

    CompileResult compile() const { return compileProject(context); }

    // A record of the compiled bank2.bin: table 1..6, record 0.. .
    static ByteImage record(const CompileResult &r, int table, int index = 0)
    {
        // The table number is 1-based here but 0-based in canopenTableOffset: record(r, 4, 2)
        // starts two record sizes behind canopenTableOffset(3). Nothing checks that files[1]
        // exists, so a test asserts r.ok before it calls this.
        ByteImage b(kCanopenRecordSize);
        b.put(0, r.files[1].bytes.mid(canopenTableOffset(table - 1) + index * kCanopenRecordSize, kCanopenRecordSize));
        return b;
    }
    static QList<int> u16s(const ByteImage &b, qsizetype at, int count)
    {
        QList<int> values;
        for (int k = 0; k < count; ++k)
            values << b.u16At(at + 2 * k);
        return values;
    }
    static std::uint32_t generalWord(const CompileResult &r, qsizetype offset)
    {
        ByteImage b(kBlockSize);
        b.put(0, r.files[0].bytes.left(kBlockSize));
        return b.u32At(offset);
    }

    // Must stay before context: members are initialised in the order of declaration, and context
    // takes home.path().
    test::TempHome home;
    AppContext context;
};

TEST_F(CanopenImage, WithoutMapsEveryRecordIsEmpty)
{
    const CompileResult r = compile();
    ASSERT_TRUE(r.ok) << r.message.toStdString();
    ASSERT_EQ(r.files.size(), 2);
    EXPECT_EQ(r.files[1].name, "bank2.bin");
    QByteArray empty(32, '\0');
    // Bytes 12 to 19 are four 16-bit addresses of 0xFFFF. The four words from 20 on stay 0 in an
    // empty record, whereas a filled one has 0xFFFF in each address it does not use.
    empty.replace(12, 8, QByteArray(8, char(0xFF)));
    EXPECT_EQ(r.files[1].bytes, empty.repeated(1792));
    for (qsizetype offset = 420; offset <= 440; offset += 4)
        EXPECT_EQ(generalWord(r, offset), 0u) << offset;
}

TEST_F(CanopenImage, OneRowOfEachTable)
{
    home.write("pargen.xml", test::commParametersXml(8, {{"Profi_ID", "1"},
                                                         {"Profi_Baud", "7"},
                                                         {"CANopen_ID", "9"},
                                                         {"CANopen_Baud", "5"},
                                                         {"CANopen_Set_Operational", "1"},
                                                         {"CANopen_Delay", "3"},
                                                         {"Eth_IP1", "10"},
                                                         {"Eth_IP2", "0"},
                                                         {"Eth_IP3", "0"},
                                                         {"Eth_IP4", "2"},
                                                         {"Eth_SM1", "255"},
                                                         {"Eth_SM2", "0"},
                                                         {"Eth_SM3", "0"},
                                                         {"Eth_SM4", "0"}}));
    // The Index is accepted in three notations: 0x2000 and $2001 as hexadecimal here, 24832 as
    // decimal in the client map.
    home.write("SDO_Server_Access.xml",
               "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" "
               "PROFIBUS_ID=\"3\" Address_B1=\"5\"/></SDO_Read><SDO_Write><row Index=\"$2001\" SubIndex=\"2\" "
               "NByte=\"4\" PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\"/>"
               "</SDO_Write></PROFIBUS_Master_to_SDO_Server_CANopen>");
    // Row 2 of SDO_Write names slave 9, but the network has only slave 3. That row costs a
    // warning, not the compilation.
    home.write("SDO_Client_Access.xml",
               "<PROFIBUS_Master_to_SDO_Client_CANopen><SDO_Read><row Device_ID=\"7\" Index=\"0x6000\" SubIndex=\"3\" "
               "NByte=\"2\" Poll_Time=\"250\" PROFIBUS_ID=\"3\" Address_B1=\"1\" Address_B2=\"2\" Address_B3=\"3\" "
               "Address_B4=\"0\"/></SDO_Read><SDO_Write><row Device_ID=\"8\" Index=\"24832\" SubIndex=\"0\" NByte=\"1\" "
               "Poll_Time=\"0\" On_Change=\"Y\" PROFIBUS_ID=\"3\" Address_B1=\"4\"/><row Device_ID=\"8\" Index=\"1\" "
               "NByte=\"1\" PROFIBUS_ID=\"9\"/></SDO_Write></PROFIBUS_Master_to_SDO_Client_CANopen>");
    // Dimension limits how many addresses count: with 3, Address_B4 of the receive row is ignored.
    // Receive addresses are held against the slave's 4 output bytes; the 5 of the transmit row
    // passes, as it lies within the 6 input bytes.
    home.write("PDO_Access.xml",
               "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"3\" PROFIBUS_ID=\"3\" "
               "Address_B1=\"0\" Address_B2=\"3\" Address_B3=\"4\" Address_B4=\"1\" TimeOut=\"500\"/></Receive_PDO>"
               "<Transmit_PDO><row COB-ID=\"0x201\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"5\" "
               "Send_Time=\"100\" On_Change=\"N\"/></Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>");
    const CompileResult r = compile();
    ASSERT_TRUE(r.ok) << r.message.toStdString();

    const ByteImage serverRead = record(r, 1);
    EXPECT_EQ(serverRead.u32At(0), 0u);
    EXPECT_EQ(serverRead.u16At(4), 0x2000);
    EXPECT_EQ(serverRead.at(6), 1);
    EXPECT_EQ(serverRead.at(7), 0);
    EXPECT_EQ(serverRead.u32At(8), 0u);
    // SDO records keep their addresses from byte 20 on and leave the four words at 12 at 0xFFFF;
    // PDO records start their list of up to eight at 12.
    EXPECT_EQ(u16s(serverRead, 12, 4), QList<int>({0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(u16s(serverRead, 20, 4), QList<int>({5, 0xFFFF, 0xFFFF, 0xFFFF}));
    // Byte 28 is the number of data bytes, 29 the kind of access (0 for a read) and 30 the
    // PROFIBUS ID of the slave.
    EXPECT_EQ(serverRead.at(28), 1);
    EXPECT_EQ(serverRead.at(29), 0);
    EXPECT_EQ(serverRead.at(30), 3);
    EXPECT_EQ(serverRead.at(31), 0);

    const ByteImage serverWrite = record(r, 2);
    EXPECT_EQ(serverWrite.u16At(4), 0x2001);
    EXPECT_EQ(serverWrite.at(6), 2);
    EXPECT_EQ(u16s(serverWrite, 20, 4), QList<int>({0, 1, 2, 3}));
    EXPECT_EQ(serverWrite.at(28), 4);
    EXPECT_EQ(serverWrite.at(29), 1);

    // NByte 2: the third and fourth byte addresses are not used.
    const ByteImage clientRead = record(r, 3);
    EXPECT_EQ(clientRead.u16At(4), 0x6000);
    EXPECT_EQ(clientRead.at(6), 3);
    EXPECT_EQ(clientRead.at(7), 7);
    EXPECT_EQ(clientRead.u32At(8), 250u);
    EXPECT_EQ(u16s(clientRead, 20, 4), QList<int>({1, 2, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(clientRead.at(28), 2);
    EXPECT_EQ(clientRead.at(29), 0);

    const ByteImage clientWrite = record(r, 4);
    EXPECT_EQ(clientWrite.u16At(4), 24832);
    EXPECT_EQ(clientWrite.at(7), 8);
    EXPECT_EQ(clientWrite.u32At(8), 0u);
    EXPECT_EQ(u16s(clientWrite, 20, 4), QList<int>({4, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(clientWrite.at(29), 3); // on change

    // Address 4 is outside the slave's 4 output bytes.
    const ByteImage receive = record(r, 5);
    EXPECT_EQ(receive.u32At(0), 0x181u);
    EXPECT_EQ(receive.u16At(4), 0);
    // The word at 8 has a different source per table: Poll_Time for the SDO client, TimeOut here,
    // Send_Time for a transmit PDO.
    EXPECT_EQ(receive.u32At(8), 500u);
    EXPECT_EQ(u16s(receive, 12, 8), QList<int>({0, 3, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF}));
    EXPECT_EQ(receive.at(28), 3);
    EXPECT_EQ(receive.at(29), 0);
    EXPECT_EQ(receive.at(30), 3);

    const ByteImage transmit = record(r, 6);
    EXPECT_EQ(transmit.u32At(0), 0x201u);
    EXPECT_EQ(transmit.u32At(8), 100u);
    EXPECT_EQ(u16s(transmit, 12, 2), QList<int>({5, 0xFFFF}));
    EXPECT_EQ(transmit.at(28), 1);
    // On_Change N gives 1, a plain write; the client write with On_Change Y gave 3.
    EXPECT_EQ(transmit.at(29), 1);

    // Counts, addresses and the CANopen parameters of the general block.
    const std::uint32_t counts[] = {1, 1, 1, 1, 1, 1};
    // SDO client write counts 1 although its map has two rows: a row left out is not counted. For
    // t = 3 the count is at 432 and the table address at 484.
    for (int t = 0; t < 6; ++t) {
        EXPECT_EQ(generalWord(r, 420 + 4 * t), counts[t]) << t;
        EXPECT_EQ(generalWord(r, 472 + 4 * t), kCanopenTableAddresses[static_cast<size_t>(t)]) << t;
    }
    EXPECT_EQ(generalWord(r, 0), 250000u); // CANopen_Baud code 5
    EXPECT_EQ(generalWord(r, 404), 9u);
    EXPECT_EQ(generalWord(r, 408), 1u);
    // CANopen_Delay is stored times 1000: 3 becomes 3000.
    EXPECT_EQ(generalWord(r, 412), 3000u);
    EXPECT_EQ(generalWord(r, 416), 10000u);
    ByteImage general(kBlockSize);
    general.put(0, r.files[0].bytes.left(kBlockSize));
    EXPECT_EQ(general.u32At(2044), general.byteSum(0, 2044));

    // Record 2 never had a row, so it is an empty record; equality shows that nothing of the
    // dropped row reached record 1.
    EXPECT_EQ(record(r, 4, 1).bytes(), record(r, 4, 2).bytes()); // the absent slave's row is left out
    EXPECT_EQ(r.warnings,
              QStringList({"SDO_Client_Access.xml, SDO_Write row 2: the PROFIBUS ID 9 is not a slave of the network; the "
                           "row is left out",
                           "PDO_Access.xml, Receive_PDO row 1: byte address 3 (\"4\") is outside the 4 output bytes of "
                           "slave 3; 0xFFFF is stored"}));
}

// A map that is absent just gives empty tables; one that is there but broken, here by a root
// element that is never closed, fails the compilation with the file's name in the message.
TEST_F(CanopenImage, AMapFileThatCannotBeReadStops)
{
    home.write("PDO_Access.xml", "<PROFIBUS_Master_to_PDO_CANopen>");
    const CompileResult r = compile();
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.message.contains("PDO_Access.xml")) << r.message.toStdString();
}

} // namespace
