/*
 * Pins the checks made on BACnet object rows: which broken rule is reported for a row, the exact
 * message text, and the lookups from type names to numbers and lengths. It also covers the object
 * limits, the warnings about shared bytes and the heading of a slave. Rows are handed over as
 * pairs of a number and a rule, so the row number in a message comes from the pair and not from
 * the place in the list. Messages are compared as whole strings, so a change of wording or order
 * fails here. The tests share no state.
 */
#include <gtest/gtest.h>

#include "app/language_table.h"
#include "maps/bacnet_access.h"
#include "profibus/network.h"
#include "support/qt_printers.h"

using namespace gw;
using bacnet_access::NumberedRule;
using bacnet_access::Side;

namespace {

// The fields stay text as typed in a grid, so a case can pass "x" or an empty string where a
// number belongs. Mind the order of the arguments: the bit comes before the length, and swapping
// them still compiles.
BacnetObjectRule rule(const char *type, const char *unit, const char *position, const char *bit, const char *length)
{
    BacnetObjectRule r;
    r.objectType = type;
    r.engineeringUnit = unit;
    r.position = position;
    r.startBit = bit;
    r.length = length;
    return r;
}

// One line of the table below. The name becomes part of the test's name, so it has to be unique
// and made of letters, digits or underscores.
struct RowCase {
    const char *name;
    // Picks both the list the rule is put in and the byte count that limits it: 12 for Read, 6 for
    // Write.
    Side side;
    BacnetObjectRule rule;
    QString expected; // the message after "Error row 1"; empty: passes
};

class AccessRowChecks : public ::testing::TestWithParam<RowCase> {};

// Slave with 12 input bytes and 6 output bytes; the rule stands in row 1.
TEST_P(AccessRowChecks, FirstFailureOfTheRow)
{
    const RowCase &c = GetParam();
    const LanguageTable texts;
    const QList<NumberedRule> rows{{1, c.rule}};
    // The other side's list is empty, so whatever is reported comes from the one row. Both byte
    // counts are passed either way, which also shows that each side is measured against its own.
    const QStringList failures = c.side == Side::Read ? bacnet_access::checkFailures(rows, {}, 12, 6, texts)
                                                      : bacnet_access::checkFailures({}, rows, 12, 6, texts);
    // The whole list is compared, so a row breaking several rules must still give a single
    // message. UnitBeforePosition has unit 65536 and position 99, both out of range, and expects
    // just the unit's message.
    EXPECT_EQ(failures, c.expected.isEmpty() ? QStringList() : QStringList{"Error row 1" + c.expected});
}

// These prefixes follow "Error row 1" directly, giving for example "Error row 1!! [BACnet in Read]
// Bit must be between 0 and 7".
const QString kR = QStringLiteral("!! [BACnet in Read] ");
const QString kW = QStringLiteral("!! [BACnet in Write] ");

// The last byte of an object is position + length - 1 and has to stay below the slave's byte
// count. With 12 input bytes, position 11 and length 1 end at byte 11 and pass, while length 2
// ends at byte 12 and fails. The limits on length by type belong to the Read side: "Analog Input"
// stops at 4 there, yet "Analog Out" passes with 6 on the Write side. Binary Input and Binary Out
// need a bit from 0 to 7, and Binary Input disregards its length, so 99 passes at the last byte.
INSTANTIATE_TEST_SUITE_P(
    Table, AccessRowChecks,
    ::testing::Values(RowCase{"LastInputByte", Side::Read, rule("Analog Input", "62", "11", "", "1"), ""},
                      RowCase{"PastLastInputByte", Side::Read, rule("Analog Input", "62", "11", "", "2"),
                              kR
                                  + "Too many bytes to save starting from the Position indicate: position 11 and "
                                    "length 2 end at byte 12, the slave has 12 input bytes"},
                      RowCase{"PositionBeyondInput", Side::Read, rule("Analog Input", "62", "12", "", "1"),
                              kR + "Position must be between 0 and 11"},
                      RowCase{"PositionNotANumber", Side::Read, rule("Analog Input", "62", "x", "", "1"),
                              kR + "Position must be between 0 and 11"},
                      RowCase{"UnitNotANumber", Side::Read, rule("Analog Input", "abc", "0", "", "1"),
                              kR + "Eng. Unit must be between 0 and 65535"},
                      RowCase{"UnitEmpty", Side::Read, rule("Binary Input", "", "0", "1", ""),
                              kR
                                  + "Eng. Unit must be between 0 and 65535 (95 stands for no units; double-click the "
                                    "cell to pick a unit)"},
                      RowCase{"UnitBeforePosition", Side::Read, rule("Analog Input", "65536", "99", "", "1"),
                              kR + "Eng. Unit must be between 0 and 65535"},
                      RowCase{"UnitMax", Side::Read, rule("Analog Input", "65535", "0", "", "4"), ""},
                      RowCase{"AnalogInputLength5", Side::Read, rule("Analog Input", "62", "0", "", "5"),
                              kR + "Length with variable \"Analog Input\" must be between 1 and 4"},
                      RowCase{"PositiveIntegerLength0", Side::Read, rule("Positive Integer Value", "62", "0", "", "0"),
                              kR + "Length with variable \"Positive Integer Value\" must be between 1 and 4"},
                      RowCase{"LargeAnalog8", Side::Read, rule("Large Analog Value", "62", "0", "", "8"), ""},
                      RowCase{"LargeAnalog9", Side::Read, rule("Large Analog Value", "62", "0", "", "9"),
                              kR + "Length with variable \"Large Analog Value\" must be between 1 and 8"},
                      RowCase{"AnalogValue5", Side::Read, rule("Analog Value", "62", "0", "", "5"),
                              kR + "Length with variable \"Analog Value\" must be between 1 and 4"},
                      RowCase{"LifeSafetyZone3", Side::Read, rule("Life Safety Zone", "62", "0", "", "3"),
                              kR + "Length with variable \"Life Safety Zone\" must be between 1 and 2"},
                      RowCase{"AccessDoor2", Side::Read, rule("Access Door", "62", "0", "", "2"),
                              kR + "Length with variable \"Access Door\" must be 1"},
                      RowCase{"AccumulatorText", Side::Read, rule("Accumulator", "62", "0", "", "four"),
                              kR + "Length with variable \"Accumulator\" must be between 1 and 4"},
                      RowCase{"BinaryValueAnyLength", Side::Read, rule("Binary Value", "62", "11", "", ""), ""},
                      RowCase{"IntegerValueLong", Side::Read, rule("Integer Value", "62", "0", "", "12"), ""},
                      RowCase{"IntegerValueTooLong", Side::Read, rule("Integer Value", "62", "1", "", "12"),
                              kR
                                  + "Too many bytes to save starting from the Position indicate: position 1 and "
                                    "length 12 end at byte 12, the slave has 12 input bytes"},
                      RowCase{"BinaryInputNoBit", Side::Read, rule("Binary Input", "62", "3", "", "4"),
                              kR + "Bit must be between 0 and 7"},
                      RowCase{"BinaryInputBit9", Side::Read, rule("Binary Input", "62", "3", "9", ""),
                              kR + "Bit must be between 0 and 7"},
                      RowCase{"BinaryInputIgnoresLength", Side::Read, rule("Binary Input", "62", "11", "7", "99"), ""},
                      RowCase{"TypeNamesExact", Side::Read, rule("analog input", "62", "0", "", "9"), ""},
                      RowCase{"WriteAnyLength", Side::Write, rule("Analog Out", "62", "0", "", "6"), ""},
                      RowCase{"WritePastOutput", Side::Write, rule("Large Analog Value", "62", "0", "", "8"),
                              kW
                                  + "Too many bytes to save starting from the Position indicate: position 0 and "
                                    "length 8 end at byte 7, the slave has 6 output bytes"},
                      RowCase{"WritePosition", Side::Write, rule("Analog Out", "62", "6", "", "1"),
                              kW + "Position must be between 0 and 5"},
                      RowCase{"WriteUnit", Side::Write, rule("Analog Out", "-1", "0", "", "1"),
                              kW + "Eng. Unit must be between 0 and 65535"},
                      RowCase{"BinaryOutNoBit", Side::Write, rule("Binary Out", "62", "5", "", "1"),
                              kW + "Bit must be between 0 and 7"},
                      RowCase{"BinaryOutLastByte", Side::Write, rule("Binary Out", "62", "5", "0", "1"), ""}),
    [](const auto &info) { return std::string(info.param.name); });

// Read failures come first even though the read row is numbered 2 and the write row 1: the sides
// are not merged by row number. With no bytes the highest position is 0 - 1 = -1, so position 0 is
// refused too.
TEST(AccessChecks, ReadRowsBeforeWriteRowsAndNoBytesMeansNoObjects)
{
    const LanguageTable texts;
    const QList<NumberedRule> read{{2, rule("Analog Input", "62", "0", "", "1")}};
    // Row 4 has nothing filled in and gives no failure, so an empty row is passed over instead of
    // being reported for its missing unit.
    const QList<NumberedRule> write{{1, rule("Analog Out", "62", "0", "", "1")}, {4, rule("", "", "", "", "")}};
    EXPECT_EQ(bacnet_access::checkFailures(read, write, 0, 0, texts),
              QStringList({"Error row 2!! [BACnet in Read] Position must be between 0 and -1",
                           "Error row 1!! [BACnet in Write] Position must be between 0 and -1"}));
}

TEST(AccessChecks, WriteTypesFillTheirLength)
{
    // The names are matched in any case of the letters. "Analog Input" is a type of the Read side,
    // so it has no write length and yields an empty text.
    const std::pair<const char *, const char *> cases[] = {
        {"Analog Out", "4"},         {"binary out", "1"},  {"LARGE ANALOG VALUE", "8"},
        {"Multi State Output", "4"}, {"Access Door", "1"}, {"Analog Input", ""},
    };
    for (const auto &[type, length] : cases)
        EXPECT_EQ(bacnet_access::writeLengthFor(type), QString(length)) << type;
    // These counts change whenever a type is added to or taken from a side's list. The loop below
    // then demands a gateway number for the new name, so the list and the number lookup have to be
    // extended together.
    EXPECT_EQ(bacnet_access::dataTypes(Side::Read).size(), 13);
    EXPECT_EQ(bacnet_access::dataTypes(Side::Write).size(), 10);
    // Every type the dialog offers is one the gateway stores.
    for (Side side : {Side::Read, Side::Write})
        for (const QString &type : bacnet_access::dataTypes(side))
            EXPECT_GE(bacnet_access::objectTypeIndex(type), 0) << type.toStdString();
}

// The gateway's type number of a name: matched on its upper-case form, so
// any case of the letters, and a non-ASCII letter whose upper case is the
// ASCII one, name the type; anything else names none.
TEST(AccessChecks, ObjectTypeNumbers)
{
    const std::pair<QString, int> cases[] = {
        {"ANALOG INPUT", 0},
        {"analog input", 0},
        {"Accumulator", 17},
        {"mULTI sTATE vALUE", 11},
        {QString::fromUtf8("analog \u0131nput"), 0}, // a dotless i
        {"Analog Input ", -1},
        {"Analog", -1},
        {"", -1},
        {QString::fromUtf8("Analog \u00ccnput"), -1},
    };
    for (const auto &[name, number] : cases)
        EXPECT_EQ(bacnet_access::objectTypeIndex(name), number) << name.toStdString();
}

TEST(AccessChecks, ObjectCapacity)
{
    Slave slave;
    // Counting looks at the type alone: the empty unit, position and length do not matter. "no
    // such type" has no gateway number and is left out, so one read rule and one write rule make
    // 2.
    slave.bacnetReadRules = {rule("Analog Input", "", "", "", ""), rule("no such type", "", "", "", "")};
    slave.bacnetWriteRules = {rule("analog out", "", "", "", "")};
    EXPECT_EQ(bacnet_access::objectCount(slave), 2);
    // The count of a network is the sum over its slaves, 2 + 2, and equal rules on two slaves
    // count twice.
    EXPECT_EQ(bacnet_access::objectCount(std::vector<Slave>{slave, slave}), 4);

    EXPECT_EQ(bacnet_access::objectCapacity(false), 2047);
    EXPECT_EQ(bacnet_access::objectCapacity(true), 1023);
    // The limit itself is still allowed; the first refused count is one above it. No text comes
    // back when the count fits, hence the value_or on the failing calls.
    EXPECT_FALSE(bacnet_access::capacityFailure(2047, 2047));
    EXPECT_EQ(bacnet_access::capacityFailure(2048, 2047).value_or(""),
              QString("!! Too many BACnet objects: 2048 are mapped, the gateway holds at most 2047"));
    // The call passes just the two numbers, yet the message mentions descriptions: the longer
    // wording goes with the limit 1023.
    EXPECT_EQ(bacnet_access::capacityFailure(1024, 1023).value_or(""),
              QString("!! Too many BACnet objects: 1024 are mapped, the gateway holds at most 1023 with "
                      "descriptions of up to 32 characters"));
}

// Two objects on one byte, two bit objects on one bit, and the cases that
// share nothing: the bits of one byte, the next byte, the other side.
TEST(AccessChecks, ObjectsSharingDataAreWarnedAbout)
{
    const LanguageTable texts;
    const QList<NumberedRule> read{
        {1, rule("Analog Input", "62", "0", "", "4")}, // bytes 0..3
        {2, rule("Binary Input", "62", "4", "0", "")},  {3, rule("Binary Input", "62", "4", "1", "")},
        {4, rule("Binary Input", "62", "4", "1", "")},  // bit 1 of byte 4 again
        {5, rule("Analog Input", "62", "3", "", "2")},  // bytes 3..4 meet rows 1 and 2
        {6, rule("Analog Input", "62", "5", "", "2")},  // bytes 5..6: nothing shared
        {7, rule("Analog Input", "62", "11", "", "2")}, // fails its checks: left out
    };
    // Warnings are ordered by the later row of the pair, so 3 and 4 come before 1 and 5. Row 5
    // meets row 1 on byte 3 and rows 2 to 4 on byte 4, but it is named once, with the earliest row
    // and the byte shared with that row.
    EXPECT_EQ(bacnet_access::overlapWarnings(read, Side::Read, 12, texts),
              QStringList({"Warning: BACnet in Read rows 3 and 4 use the same data (byte 4)",
                           "Warning: BACnet in Read rows 1 and 5 use the same data (byte 3)"}));
    // Row 1 covers whole bytes 0 to 3, so a bit object on byte 2 meets it whichever bit it uses.
    const QList<NumberedRule> write{{1, rule("Analog Out", "62", "0", "", "4")},
                                    {2, rule("Binary Out", "62", "2", "3", "1")}};
    EXPECT_EQ(bacnet_access::overlapWarnings(write, Side::Write, 6, texts),
              QStringList({"Warning: BACnet in Write rows 1 and 2 use the same data (byte 2)"}));
}

TEST(AccessChecks, SlaveHeadingCountsItsBytes)
{
    Slave slave;
    slave.address = 5;
    slave.modelName = "ET 200S";
    slave.inputLength = 2;
    slave.outputLength = 1;
    // The two lengths differ on purpose: 2 takes the plural "bytes" and 1 the singular "byte".
    EXPECT_EQ(bacnet_access::slaveHeading(slave), QString("Slave 5 – ET 200S: 2 input bytes, 1 output byte"));
}

} // namespace
