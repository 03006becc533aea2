#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/value_text.h"
#include "app/language_table.h"
#include "maps/canopen_maps.h"
#include "support/temp_home.h"

using namespace gw;
using namespace gw::canopen;

namespace {

// Slave 3: 6 input and 4 output bytes; slave 5: 2 and 0.
const QList<SlaveSizes> kSlaves{{3, 6, 4}, {5, 2, 0}};

// A row of each list that passes against kSlaves.
const std::array<std::array<QStringList, 2>, 3> kValidRows{{
    {QStringList{"0x181", "2", "3", "0", "1", "", "", "", "", "", "", "1000", "In"},
     QStringList{"0x201", "1", "3", "5", "", "", "", "", "", "", "", "100", "N", "Out"}},
    {QStringList{"5", "0x6000", "1", "2", "100", "3", "2", "3", "", "", "Read"},
     QStringList{"6", "0x6200", "0", "4", "50", "N", "3", "0", "1", "2", "3", "Write"}},
    {QStringList{"0x2000", "1", "1", "5", "1", "", "", "", "In read"},
     QStringList{"0x2001", "0", "2", "3", "2", "3", "", "", "In write"}},
}};

// Fills row 1 of both lists with the matching rows of kValidRows. The enum value is used as the
// array index, so the outer order there must stay PDO, SDO client, SDO server. Grid columns count
// from 1 and the strings from 0, hence the c - 1.
MapGrids validGrids(MapKind kind)
{
    MapGrids grids = makeGrids(kind);
    for (size_t list = 0; list < 2; ++list) {
        const QStringList &row = kValidRows[static_cast<size_t>(kind)][list];
        for (int c = 1; c <= row.size(); ++c)
            grids[list].setText(1, c, row[c - 1]);
    }
    return grids;
}

TEST(CanopenNumbers, DecimalOrHexadecimalElseMinusOne)
{
    const std::pair<const char *, qint64> cases[] = {{"2047", 2047}, {"0x7FF", 2047}, {"0X1f", 31},   {"$10", 16},
                                                     {" 12 ", 12},   {"-3", -3},      {"", -1},       {"0x", -1},
                                                     {"12a", -1},    {"$", -1},       {"0x800", 2048}};
    for (const auto &[text, value] : cases)
        EXPECT_EQ(decimalOrHexNumber(text), value) << text;
}

// A case names one list of a map, 0 for receive or read and 1 for transmit or write, and the cells
// to overwrite in it. This type and caseName share their names with others in the test sources, so
// they have to stay inside the unnamed namespace.
struct CheckCase {
    const char *name;
    MapKind kind;
    int list;
    QList<std::pair<int, const char *>> cells; // row 1 of the list
    const char *message;                       // empty: passes
};

class CanopenMapCheck : public ::testing::TestWithParam<CheckCase> {};

// The other list of the pair keeps its valid row, so a message must come from the changed cells.
// Since the check stops at the first failure, a case that changes two cells also shows which state
// the second one was judged in.
TEST_P(CanopenMapCheck, FirstFailureAsTheDialogShowsIt)
{
    const CheckCase c = GetParam();
    MapGrids grids = validGrids(c.kind);
    for (const auto &[column, text] : c.cells)
        grids[static_cast<size_t>(c.list)].setText(1, column, QString::fromUtf8(text));
    EXPECT_EQ(checkFailure(c.kind, grids, kSlaves, LanguageTable()), QString::fromUtf8(c.message));
}

std::string caseName(const ::testing::TestParamInfo<CheckCase> &info) { return info.param.name; }

constexpr MapKind Pdo = MapKind::Pdo;
constexpr MapKind Client = MapKind::SdoClient;
constexpr MapKind Server = MapKind::SdoServer;

INSTANTIATE_TEST_SUITE_P(
    Cases, CanopenMapCheck,
    ::testing::Values(
        CheckCase{"ValidPdoRows", Pdo, 0, {}, ""}, CheckCase{"ValidClientRows", Client, 0, {}, ""},
        CheckCase{"ValidServerRows", Server, 0, {}, ""}, CheckCase{"CobId0x7FF", Pdo, 0, {{PdoCobIdColumn, "0x7FF"}}, ""},
        CheckCase{"CobId2047", Pdo, 0, {{PdoCobIdColumn, "2047"}}, ""},
        CheckCase{"CobId0x800",
                  Pdo,
                  0,
                  {{PdoCobIdColumn, "0x800"}},
                  "Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF"},
        CheckCase{"DimensionNine",
                  Pdo,
                  1,
                  {{PdoDimensionColumn, "9"}},
                  "Error row 1!! [Transmit PDO] Dimension must be between 1 and 8"},
        CheckCase{"SecondAddressEmpty",
                  Pdo,
                  0,
                  {{PdoFirstAddressColumn, "3"}, {PdoFirstAddressColumn + 1, ""}},
                  "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 3"},
        CheckCase{"AbsentSlave",
                  Pdo,
                  0,
                  {{PdoSlaveColumn, "9"}},
                  "Error row 1!! [Receive PDO] The PROFIBUS ID is not an available slave"},
        CheckCase{"AddressAtTheSlaveSize",
                  Pdo,
                  0,
                  {{PdoFirstAddressColumn, "4"}},
                  "Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 3"},
        CheckCase{"TransmitUsesTheInputData",
                  Pdo,
                  1,
                  {{PdoFirstAddressColumn, "6"}},
                  "Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 5"},
        CheckCase{"ReceiveTimeOutAboveRange",
                  Pdo,
                  0,
                  {{PdoTimeColumn, "100000001"}},
                  "Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000"},
        CheckCase{"SendTimeZeroWithoutOnChange",
                  Pdo,
                  1,
                  {{PdoTimeColumn, "0"}},
                  "Error row 1!! [Transmit PDO] Send Time must be between 1 and 100000000"},
        CheckCase{"SendTimeZeroOnChange", Pdo, 1, {{PdoTimeColumn, "0"}, {PdoOnChangeColumn, "Y"}}, ""},
        CheckCase{"ClientIndex0x0FFF",
                  Client,
                  0,
                  {{ClientIndexColumn, "0x0FFF"}},
                  "Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF"},
        CheckCase{"ClientIndex0x1000", Client, 0, {{ClientIndexColumn, "0x1000"}}, ""},
        CheckCase{"ClientReadByteCountThree",
                  Client,
                  0,
                  {{ClientByteCountColumn, "3"}},
                  "Error row 1!! [SDO Read] N Byte must be 1 or 2 or 4"},
        CheckCase{"ClientWriteByteCountThree",
                  Client,
                  1,
                  {{ClientByteCountColumn, "3"}},
                  "Error row 1!! [SDO Write] N Byte must be 1 or 2 or 4"},
        CheckCase{"ClientReadPollTimeZero",
                  Client,
                  0,
                  {{ClientPollTimeColumn, "0"}},
                  "Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000"},
        CheckCase{"ClientWritePollTimeZeroWithoutOnChange",
                  Client,
                  1,
                  {{ClientPollTimeColumn, "0"}},
                  "Error row 1!! [SDO Write] Poll Time must be between 1 and 100000000"},
        CheckCase{
            "ClientWritePollTimeZeroOnChange", Client, 1, {{ClientPollTimeColumn, "0"}, {ClientOnChangeColumn, "Y"}}, ""},
        CheckCase{"ClientDeviceZero",
                  Client,
                  1,
                  {{ClientDeviceColumn, "0"}},
                  "Error row 1!! [SDO Write] Device ID must be between 1 and 127"},
        CheckCase{"ClientWriteAddressOfTheInputData",
                  Client,
                  1,
                  {{ClientOnChangeColumn + 5, "6"}},
                  "Error row 1!! [SDO Write] Address Byte4 must be between 0 and 5"},
        CheckCase{"ServerIndex0x6000",
                  Server,
                  0,
                  {{ServerIndexColumn, "0x6000"}},
                  "Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x5FFF"},
        CheckCase{"ServerWriteIndex0x6000",
                  Server,
                  1,
                  {{ServerIndexColumn, "0x6000"}},
                  "Error row 1!! [SDO in Write] Index must be between 0x2000 and 0x5FFF"},
        CheckCase{"ServerReadByteCountThree",
                  Server,
                  0,
                  {{ServerByteCountColumn, "3"}},
                  "Error row 1!! [SDO in Read] N Byte must be 1 or 2 or 4"},
        CheckCase{"ServerWriteByteCountThree",
                  Server,
                  1,
                  {{ServerByteCountColumn, "3"}},
                  "Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4"},
        CheckCase{"ServerWriteToASlaveWithoutOutputs",
                  Server,
                  1,
                  {{ServerSlaveColumn, "5"}},
                  "Error row 1!! [SDO in Write] Address Byte1 must be between 0 and -1"},
        CheckCase{"ServerSubIndex0xFE", Server, 0, {{ServerSubIndexColumn, "0xFE"}}, ""},
        CheckCase{"ServerSubIndex0xFFDescribesTheObject",
                  Server,
                  0,
                  {{ServerSubIndexColumn, "0xFF"}},
                  "Error row 1!! [SDO in Read] SubIndex must be between 0x00 and 0xFE"},
        CheckCase{"ServerObjectAtSubIndexZeroAndOne",
                  Server,
                  1,
                  {{ServerIndexColumn, "8192"}},
                  "SDO_Write row 1 uses sub-index 0 of object 0x2000 and SDO_Read row 1 its sub-index 1: an object "
                  "is either one value at sub-index 0 or a record of sub-indices from 1, not both"},
        CheckCase{"ServerSubIndexReadAndWritten",
                  Server,
                  1,
                  {{ServerIndexColumn, "0x2000"}, {ServerSubIndexColumn, "1"}},
                  "SDO_Read row 1 and SDO_Write row 1 both name sub-index 1 of object 0x2000"}),
    caseName);

TEST(CanopenMaps, AnEmptyKeyEndsTheListAndTheLastSlaveWithAnAddressCounts)
{
    MapGrids grids = validGrids(Pdo);
    // 0x999 is above 0x7FF and would fail if row 3 were checked. The result is empty because the
    // list ends at row 2, whose COB-ID is empty.
    grids[0].setText(3, PdoCobIdColumn, "0x999"); // after the empty row 2: neither checked nor saved
    EXPECT_EQ(checkFailure(Pdo, grids, kSlaves, LanguageTable()), QString());
    EXPECT_FALSE(serialize(Pdo, grids).contains("0x999"));

    // The same slave number is listed twice, first with 8 output bytes and then with 4. Address 5
    // would fit the first entry, but the message gives 3 as the upper limit, so the later entry
    // decides.
    grids[0].setText(1, PdoFirstAddressColumn + 1, "5");
    const QList<SlaveSizes> twice{{3, 6, 8}, {3, 6, 4}};
    EXPECT_EQ(checkFailure(Pdo, grids, twice, LanguageTable()),
              "Error row 1!! [Receive PDO] Address Byte2 must be between 0 and 3");
}

// Empty addresses are written as empty attributes, eight for a PDO and four for an SDO row. The
// attribute order is part of the expected bytes, and it differs between the two lists of a map
// where On_Change is present in one of them only.
TEST(CanopenMaps, FilesWrittenWithEveryAddressAttribute)
{
    test::TempHome home;
    const std::pair<MapKind, const char *> expected[] = {
        {Pdo, "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"2\" PROFIBUS_ID=\"3\" "
              "Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
              "Address_B7=\"\" Address_B8=\"\" TimeOut=\"1000\" Mnemonic=\"In\"/></Receive_PDO><Transmit_PDO><row "
              "COB-ID=\"0x201\" Dimension=\"1\" PROFIBUS_ID=\"3\" Address_B1=\"5\" Address_B2=\"\" Address_B3=\"\" "
              "Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" Send_Time=\"100\" "
              "On_Change=\"N\" Mnemonic=\"Out\"/></Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>"},
        {Client, "<PROFIBUS_Master_to_SDO_Client_CANopen><SDO_Read><row Device_ID=\"5\" Index=\"0x6000\" "
                 "SubIndex=\"1\" NByte=\"2\" Poll_Time=\"100\" PROFIBUS_ID=\"3\" Address_B1=\"2\" Address_B2=\"3\" "
                 "Address_B3=\"\" Address_B4=\"\" Mnemonic=\"Read\"/></SDO_Read><SDO_Write><row Device_ID=\"6\" "
                 "Index=\"0x6200\" SubIndex=\"0\" NByte=\"4\" Poll_Time=\"50\" On_Change=\"N\" PROFIBUS_ID=\"3\" "
                 "Address_B1=\"0\" Address_B2=\"1\" Address_B3=\"2\" Address_B4=\"3\" Mnemonic=\"Write\"/></SDO_Write>"
                 "</PROFIBUS_Master_to_SDO_Client_CANopen>"},
        {Server, "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" "
                 "PROFIBUS_ID=\"5\" Address_B1=\"1\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                 "Mnemonic=\"In read\"/></SDO_Read><SDO_Write><row Index=\"0x2001\" SubIndex=\"0\" NByte=\"2\" "
                 "PROFIBUS_ID=\"3\" Address_B1=\"2\" Address_B2=\"3\" Address_B3=\"\" Address_B4=\"\" "
                 "Mnemonic=\"In write\"/></SDO_Write></PROFIBUS_Master_to_SDO_Server_CANopen>"},
    };
    for (const auto &[kind, bytes] : expected) {
        const QString path = home.file(layout(kind).fileName);
        const MapGrids grids = validGrids(kind);
        // The later checks depend on this file, so a failed write or read ends the test here
        // instead of producing follow-on failures.
        ASSERT_TRUE(write(kind, path, grids));
        EXPECT_EQ(home.read(layout(kind).fileName), QByteArray(bytes));
        // Reading starts from fresh grids, so equal bytes after serializing again prove that the
        // cells came from the file and not from validGrids.
        MapGrids reread = makeGrids(kind);
        ASSERT_TRUE(read(kind, path, reread));
        EXPECT_EQ(serialize(kind, reread), QByteArray(bytes));
    }
}

TEST(CanopenMaps, FilesTheListsCannotHoldAreRefused)
{
    test::TempHome home;
    QByteArray many = "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO/><Transmit_PDO>";
    for (int i = 0; i < 31; ++i)
        many += "<row COB-ID=\"1\"/>";
    home.write("PDO_Access.xml", many + "</Transmit_PDO></PROFIBUS_Master_to_PDO_CANopen>");
    MapGrids grids = makeGrids(Pdo);
    EXPECT_EQ(read(Pdo, home.file("PDO_Access.xml"), grids).message,
              "PDO_Access.xml holds more than 30 rows in Transmit_PDO; the list has room for 30.");
    home.write("PDO_Access.xml", "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO>");
    const FileResult broken = read(Pdo, home.file("PDO_Access.xml"), grids);
    EXPECT_TRUE(broken.message.contains("PDO_Access.xml is not a valid XML file (line 1"))
        << broken.message.toStdString();
}

} // namespace
