#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/language_table.h"
#include "maps/bacnet_client.h"
#include "support/temp_home.h"

using namespace gw;
using namespace gw::bacnet_client;

namespace {

// A read and a write row that pass, the address in column 1.
void fillValidRows(GridTable &read, GridTable &write, const QString &address)
{
    const QStringList readRow{address, "Analog Input", "1", "Present Value (85)", "4", "1000", "3", "0", "0", "Flow"};
    const QStringList writeRow{
        address, "Analog Output", "Real", "2", "Present Value (85)", "1", "4", "Y", "N", "", "3", "4", "0", "Valve"};
    for (int c = 1; c <= readRow.size(); ++c)
        read.setText(1, c, readRow[c - 1]);
    for (int c = 1; c <= writeRow.size(); ++c)
        write.setText(1, c, writeRow[c - 1]);
}

// Selects the grid that receives a case's changed cells.
enum class List { Read, Write };

struct CheckCase {
    const char *name;
    int bacnetType;
    List list;
    // These overwrite cells of the valid row. A case lists several when one change calls for
    // another, such as data type Boolean with a byte count of 1.
    QList<std::pair<int, const char *>> cells; // column, text of row 1
    const char *message;                       // empty: passes
};

class ClientMapCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(ClientMapCheck, FirstFailureAsTheDialogShowsIt)
{
    const CheckCase c = GetParam();
    GridTable read = makeReadGrid();
    GridTable write = makeWriteGrid();
    // The address has to suit the BACnet type: "5" is a valid slave ID but no IP address. Without
    // this, the cases for type 1 would fail on the address instead of the cell they change.
    fillValidRows(read, write, c.bacnetType == 1 ? "5" : "192.168.1.20");
    for (const auto &[column, text] : c.cells)
        (c.list == List::Read ? read : write).setText(1, column, QString::fromUtf8(text));
    // Both grids are checked in each case, so a passing case also shows that the list it left
    // alone is valid.
    EXPECT_EQ(checkFailure(read, write, c.bacnetType, LanguageTable()), QString::fromUtf8(c.message));
}

// The test framework accepts letters and digits here and needs the names to be unique.
std::string caseName(const ::testing::TestParamInfo<CheckCase> &info) { return info.param.name; }

INSTANTIATE_TEST_SUITE_P(
    Cases, ClientMapCheck,
    ::testing::Values(
        CheckCase{"ValidRowsPass", 0, List::Read, {}, ""},
        CheckCase{"SlaveId254Passes", 1, List::Read, {{ReadAddressColumn, "254"}}, ""},
        CheckCase{"SlaveId255Fails",
                  1,
                  List::Read,
                  {{ReadAddressColumn, "255"}},
                  "Error in Read, row 1!! Slave ID must be between 0 and 254"},
        CheckCase{"WriteSlaveIdNotANumber",
                  1,
                  List::Write,
                  {{WriteAddressColumn, "x"}},
                  "Error in Write, row 1!! Slave ID must be between 0 and 254"},
        CheckCase{"IpWithFifthPart",
                  0,
                  List::Read,
                  {{ReadAddressColumn, "1.2.3.4.5"}},
                  "Error in Read, row 1!! IP Address is not correct"},
        CheckCase{"IpWithEmptyPart",
                  0,
                  List::Write,
                  {{WriteAddressColumn, "1..3.4"}},
                  "Error in Write, row 1!! IP Address is not correct"},
        CheckCase{"IpWithBlankInside",
                  0,
                  List::Read,
                  {{ReadAddressColumn, "1.2. 3.4"}},
                  "Error in Read, row 1!! IP Address is not correct"},
        CheckCase{"IpOctetAbove255",
                  0,
                  List::Read,
                  {{ReadAddressColumn, "1.2.3.256"}},
                  "Error in Read, row 1!! IP Address is not correct"},
        CheckCase{"NoAddressColumnIsNotChecked", 2, List::Read, {{ReadAddressColumn, "anything"}}, ""},
        CheckCase{"LowerCaseReadTypePasses", 0, List::Read, {{ReadObjectTypeColumn, " analog input "}}, ""},
        CheckCase{"ReadOnlyTypeOnWriteFails",
                  0,
                  List::Write,
                  {{WriteObjectTypeColumn, "Analog Input"}},
                  "Error in Write, row 1!! Object Type is not correct. Select one from the list"},
        CheckCase{"ProprietaryTypeOnRead", 0, List::Read, {{ReadObjectTypeColumn, "200"}}, ""},
        CheckCase{"ProprietaryTypeOnWriteTakesAnyDataType",
                  0,
                  List::Write,
                  {{WriteObjectTypeColumn, "200"}, {WriteDataTypeColumn, "Boolean"}, {WriteByteCountColumn, "1"}},
                  ""},
        CheckCase{"TypeBelowTheProprietaryRange",
                  0,
                  List::Read,
                  {{ReadObjectTypeColumn, "127"}},
                  "Error in Read, row 1!! Object Type is not correct. Select one from the list"},
        CheckCase{"InstanceAbove65535",
                  0,
                  List::Read,
                  {{ReadInstanceColumn, "65536"}},
                  "Error in Read, row 1!! Instance must be between 0 and 65535"},
        CheckCase{"UnitsWithBinaryInputFails",
                  0,
                  List::Read,
                  {{ReadObjectTypeColumn, "Binary Input"}, {ReadPropertyColumn, "Units (117)"}},
                  "Error in Read, row 1!! Property is not correct. Select one from the list"},
        CheckCase{"ScaleWithAccumulatorPasses",
                  0,
                  List::Read,
                  {{ReadObjectTypeColumn, "Accumulator"}, {ReadPropertyColumn, "Scale (187)"}},
                  ""},
        CheckCase{"ScaleWithAnalogInputFails",
                  0,
                  List::Read,
                  {{ReadPropertyColumn, "Scale (187)"}},
                  "Error in Read, row 1!! Property is not correct. Select one from the list"},
        CheckCase{"ProprietaryProperty", 0, List::Read, {{ReadPropertyColumn, "4194303"}}, ""},
        CheckCase{"ReadByteCountAbove255",
                  0,
                  List::Read,
                  {{ReadByteCountColumn, "256"}},
                  "Error in Read, row 1!! NByte must be between 0 and 255"},
        CheckCase{"ReadPollTimeAboveRange",
                  0,
                  List::Read,
                  {{ReadPollTimeColumn, "100000001"}},
                  "Error in Read, row 1!! Poll Time must be between 0 and 100000000 ms"},
        CheckCase{"ReadMaxErrorMissing",
                  0,
                  List::Read,
                  {{ReadMaxErrorColumn, ""}},
                  "Error in Read, row 1!! Max Err must be between 0 and 65535"},
        CheckCase{"WritePropertyOtherThanPresentValue",
                  0,
                  List::Write,
                  {{WritePropertyColumn, "Units (117)"}},
                  "Error in Write, row 1!! Property is not correct. Select one from the list"},
        CheckCase{"AnalogOutputWithSignedInt",
                  0,
                  List::Write,
                  {{WriteDataTypeColumn, "Signed Int"}},
                  "Error in Write, row 1!! Data Type is not correct. Expected Data Type is Real"},
        CheckCase{"RealWithFiveBytes",
                  0,
                  List::Write,
                  {{WriteByteCountColumn, "5"}},
                  "Error in Write, row 1!! NByte must be between 0 and 4"},
        CheckCase{"UnknownDataTypeAllows255",
                  0,
                  List::Write,
                  {{WritePropertyColumn, "600"}, {WriteDataTypeColumn, "Mystery"}, {WriteByteCountColumn, "255"}},
                  ""},
        CheckCase{"PriorityAbove3",
                  0,
                  List::Write,
                  {{WritePriorityColumn, "4"}},
                  "Error in Write, row 1!! Priority must be between 0 and 3"},
        CheckCase{
            "TimerOffIgnoresPollTime", 0, List::Write, {{WriteOnTimerColumn, "N"}, {WritePollTimeColumn, "soon"}}, ""},
        CheckCase{"TimerOnChecksPollTime",
                  0,
                  List::Write,
                  {{WriteOnTimerColumn, "y"}, {WritePollTimeColumn, "soon"}},
                  "Error in Write, row 1!! Poll Time must be between 0 and 100000000"},
        CheckCase{"WriteMaxErrorAboveRange",
                  0,
                  List::Write,
                  {{WriteMaxErrorColumn, "65536"}},
                  "Error in Write, row 1!! Max Err must be between 0 and 65535"}),
    caseName);

TEST(ClientMap, RowsAfterTheFirstUnusedOneAreNeitherCheckedNorSaved)
{
    GridTable read = makeReadGrid();
    GridTable write = makeWriteGrid();
    fillValidRows(read, write, "10.0.0.1");
    // The address is invalid on purpose: if the check or the file went past the gap in row 2, this
    // text would give it away.
    read.setText(3, ReadAddressColumn, "bad address");
    // For BACnet type 0 the key is the address, so a filled Object Type does not make row 2 a used
    // row.
    read.setText(2, ReadObjectTypeColumn, "only a type"); // row 2 has no key: the list ends
    EXPECT_EQ(checkFailure(read, write, 0, LanguageTable()), QString());
    // Saving must stop at the same row as the check; otherwise unchecked rows would reach the
    // file.
    EXPECT_FALSE(serialize(read, write, 0, Variant::lookup(9)).contains("bad address"));
    // With no address column the Object Type is the key: row 2 counts now.
    EXPECT_EQ(checkFailure(read, write, 2, LanguageTable()),
              "Error in Read, row 2!! Object Type is not correct. Select one from the list");
}

TEST(ClientMap, ExpectedByteCounts)
{
    // The size of the present value depends on the object type: 1 byte for Binary Input, 4 for
    // Analog Input and 8 for Large Analog Value. Upper and lower case make no difference.
    EXPECT_EQ(expectedByteCount("Binary Input", "Present Value (85)"), 1);
    EXPECT_EQ(expectedByteCount("large analog value", "present value (85)"), 8);
    EXPECT_EQ(expectedByteCount("Analog Input", "Present Value (85)"), 4);
    // Other properties have sizes of their own: 5 bytes for the accumulator's PreScale, 2 for
    // Object Type.
    EXPECT_EQ(expectedByteCount("Accumulator", "PreScale (185)"), 5);
    EXPECT_EQ(expectedByteCount("Multi-State Input", "Object Type (79)"), 2);
    // There is no expectation for a numeric type such as 300, a numeric property such as 600, or a
    // pair that does not belong together, such as Units with Binary Input. The empty optional
    // keeps this apart from a count of zero.
    EXPECT_EQ(expectedByteCount("300", "Present Value (85)"), std::nullopt);
    EXPECT_EQ(expectedByteCount("Analog Input", "600"), std::nullopt);
    EXPECT_EQ(expectedByteCount("Binary Input", "Units (117)"), std::nullopt);
}

TEST(ClientMap, FileWrittenWithEveryAddressAndReadBack)
{
    test::TempHome home;
    GridTable read = makeReadGrid();
    GridTable write = makeWriteGrid();
    // "kept" is neither an IP address nor a slave ID, so finding it in the file proves that
    // writing does not judge the address.
    fillValidRows(read, write, "kept");
    // Quotes, "&" and angle brackets would break the attribute if they were not escaped.
    write.setText(1, WriteMnemonicColumn, "Valve \"A\" & <B>");
    // BACnet type 2: no address column, the Object Type is the key, the
    // address cell is written all the same.
    ASSERT_TRUE(bacnet_client::write(home.file("BACnet_Master_Access.xml"), read, write, 2, Variant::lookup(9)));
    // Compared as a whole, so attribute names and their order are fixed. An empty cell is still
    // written, as PollTime="" shows, and the row number is not stored.
    EXPECT_EQ(home.read("BACnet_Master_Access.xml"),
              "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"kept\" Object_Type=\"Analog Input\" "
              "Instance=\"1\" Property=\"Present Value (85)\" NumByte=\"4\" PollTime=\"1000\" MaxError=\"3\" "
              "Position=\"0\" StartBit=\"0\" Mnemonic=\"Flow\"/></BACnet_Read><BACnet_Write><row "
              "IP_Address_Slave_ID=\"kept\" Object_Type=\"Analog Output\" Data_Type=\"Real\" Instance=\"2\" "
              "Property=\"Present Value (85)\" Priority=\"1\" NumByte=\"4\" OnChange=\"Y\" OnTimer=\"N\" PollTime=\"\" "
              "MaxError=\"3\" Position=\"4\" StartBit=\"0\" Mnemonic=\"Valve &quot;A&quot; &amp; &lt;B&gt;\"/>"
              "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->");

    // Fresh grids, so that a cell the reader fails to fill cannot pass thanks to text left from
    // before.
    GridTable readBack = makeReadGrid();
    GridTable writeBack = makeWriteGrid();
    ASSERT_TRUE(bacnet_client::read(home.file("BACnet_Master_Access.xml"), readBack, writeBack));
    // Column 0 is compared as well: the file holds no row number, so it must be right without help
    // from the file.
    for (int c = 0; c < WriteColumnCount; ++c)
        EXPECT_EQ(writeBack.text(1, c), write.text(1, c)) << c;
    // The mnemonic is the last cell of the read row, so it also shows that the cells before it did
    // not shift the columns.
    EXPECT_EQ(readBack.text(1, ReadMnemonicColumn), "Flow");
}

TEST(ClientMap, ReadingFillsMissingFlagsAndRefusesWhatItCannotHold)
{
    test::TempHome home;
    GridTable read = makeReadGrid();
    GridTable write = makeWriteGrid();
    // The row has an Object Type and nothing else. It must still be loaded, with both flags set to
    // "N" and the absent poll time left empty.
    home.write("map.xml", "<BACnet_Master_Access><BACnet_Read/><BACnet_Write><row Object_Type=\"Binary Output\"/>"
                          "</BACnet_Write></BACnet_Master_Access>");
    ASSERT_TRUE(bacnet_client::read(home.file("map.xml"), read, write));
    EXPECT_EQ(write.text(1, WriteOnChangeColumn), "N");
    EXPECT_EQ(write.text(1, WriteOnTimerColumn), "N");
    EXPECT_EQ(write.text(1, WritePollTimeColumn), "");
    // The row number comes from the position in the list.
    EXPECT_EQ(write.text(1, 0), "1");

    // One row more than the 512 the list can hold. The rows are empty but still count, and the
    // file is refused instead of being cut short.
    QByteArray many = "<BACnet_Master_Access><BACnet_Read>";
    for (int i = 0; i < 513; ++i)
        many += "<row/>";
    home.write("map.xml", many + "</BACnet_Read></BACnet_Master_Access>");
    // The message starts with the bare file name, although read was given the full path.
    EXPECT_EQ(bacnet_client::read(home.file("map.xml"), read, write).message,
              "map.xml holds more than 512 rows in BACnet_Read; the list has room for 512.");

    // Neither element is closed. The message must carry the line of the XML error, so the user can
    // find the spot in the file.
    home.write("map.xml", "<BACnet_Master_Access><BACnet_Read>");
    const FileResult broken = bacnet_client::read(home.file("map.xml"), read, write);
    EXPECT_FALSE(broken);
    EXPECT_TRUE(broken.message.contains("line 1")) << broken.message.toStdString();
}

TEST(ClientMap, BacnetTypeFromTheCommunicationParameters)
{
    test::TempHome home;
    // Neither a missing file nor, below, a file without the element gives a type. The empty
    // optional matters because 0 is a valid type, the one with IP addresses.
    EXPECT_EQ(readBacnetType(home.file("pargen.xml")), std::nullopt);
    home.write("pargen.xml", "<Par_Gen><Profi_ID>2</Profi_ID></Par_Gen>");
    EXPECT_EQ(readBacnetType(home.file("pargen.xml")), std::nullopt);
    home.write("pargen.xml", "<Par_Gen><BACnet_Master_Type>1</BACnet_Master_Type></Par_Gen>");
    EXPECT_EQ(readBacnetType(home.file("pargen.xml")), 1);
    // An element that is present but not a number reads as 0, so it does yield a type, unlike an
    // absent element.
    home.write("pargen.xml", "<Par_Gen><BACnet_Master_Type>ip</BACnet_Master_Type></Par_Gen>");
    EXPECT_EQ(readBacnetType(home.file("pargen.xml")), 0);
}

} // namespace
