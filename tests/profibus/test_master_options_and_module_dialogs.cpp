/*
 * Exercises the conversions behind the module, parameter and watchdog entry fields without opening
 * a dialog. Cell texts go in as string lists or through a callback, and come back as bytes with a
 * length plus an error number or an ok flag. The watchdog part turns two factor texts into the
 * label shown for them.
 */
#include <gtest/gtest.h>

#include "app/language_table.h"
#include "profibus/master_options.h"
#include "profibus/module_dialogs.h"

namespace {

using namespace gw;

struct ConfigCase {
    const char *name;
    QStringList cells;
    // 0 stands for success; otherwise the number of the expected error text, in which case bytes
    // is not looked at.
    int errorText;
    QList<int> bytes;
};

class ModuleConfigReading : public ::testing::TestWithParam<ConfigCase> {};

TEST_P(ModuleConfigReading, ReadsOneIdentifier)
{
    const ConfigCase &c = GetParam();
    const ModuleConfigRead read = readModuleConfig(c.cells);
    EXPECT_EQ(read.errorText, c.errorText);
    if (c.errorText == 0) {
        QList<int> bytes;
        for (int i = 0; i < read.configLength; ++i)
            bytes << read.config[static_cast<size_t>(i)];
        EXPECT_EQ(bytes, c.bytes);
    }
}

QStringList filled(int n, const QString &cell)
{
    QStringList cells(n, cell);
    return cells;
}

// Cells are hexadecimal without a prefix, and reading stops at the first empty cell: "17", "",
// "20" yields just 0x17. The filled cells must make up exactly one identifier, so "42" needs one
// length byte and two more bytes. "CF" is the longest: 1 + 2 + 15 = 18 bytes.
INSTANTIATE_TEST_SUITE_P(
    Cases, ModuleConfigReading,
    ::testing::Values(ConfigCase{"GeneralAlone", {"17"}, 0, {0x17}}, ConfigCase{"TwoGeneral", {"17", "20"}, 366, {}},
                      ConfigCase{"SpecialWithLength", {"42", "3F", "00", "01"}, 0, {0x42, 0x3F, 0x00, 0x01}},
                      ConfigCase{"SpecialShort", {"42", "3F", "00"}, 366, {}}, ConfigCase{"ZeroAlone", {"00"}, 0, {0}},
                      ConfigCase{"TwoLengthBytes", {"C1", "81", "82", "7"}, 0, {0xC1, 0x81, 0x82, 0x07}},
                      ConfigCase{"NotHex", {"1G"}, 365, {}}, ConfigCase{"AboveByte", {"100"}, 365, {}},
                      ConfigCase{"EmptyFirst", {"", "17"}, 365, {}}, ConfigCase{"AlreadyPrefixed", {"0x17"}, 365, {}},
                      ConfigCase{"TrimmedCells", {" 17 "}, 0, {0x17}},
                      ConfigCase{"GapEndsTheWalk", {"17", "", "20", "30"}, 0, {0x17}},
                      ConfigCase{"AllCellsFilled", filled(32, "00"), 365, {}},
                      ConfigCase{"MoreThanAModuleHolds", filled(25, "00"), 366, {}},
                      ConfigCase{"Longest", QStringList{"CF", "81", "82"} + filled(15, "01"), 0,
                                 QList<int>{0xCF, 0x81, 0x82} + QList<int>(15, 1)}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(UserPrmEntry, CountAndRows)
{
    // Rows hold 16 bytes and there is at least one: 17 needs 2 rows, 237 needs 15. Text that is no
    // number and negative numbers count as 0, and larger counts are cut to 237.
    struct {
        const char *field;
        int count;
        bool clamped;
        int rows;
    } cases[] = {{"0", 0, false, 1},   {"", 0, false, 1},       {"-5", 0, false, 1},    {"16", 16, false, 1},
                 {"17", 17, false, 2}, {"237", 237, false, 15}, {"300", 237, true, 15}, {"abc", 0, false, 1}};
    for (const auto &c : cases) {
        const UserPrmCount count = userPrmCount(c.field);
        EXPECT_EQ(count.count, c.count) << c.field;
        EXPECT_EQ(count.clamped, c.clamped) << c.field;
        EXPECT_EQ(userPrmRows(count.count), c.rows) << c.field;
    }
    EXPECT_EQ(byteRowOffset(1), "00");
    // Rows count from 1, so row 15 starts at 14 * 16 = 224 = 0xE0.
    EXPECT_EQ(byteRowOffset(15), "E0");
}

TEST(UserPrmEntry, ReadsTheCountedCells)
{
    // 32 cells of which the first 19 are filled with their own index in hex, so cell 18 holds
    // "12".
    QStringList cells(32);
    for (int j = 0; j < 19; ++j)
        cells[j] = QString::number(j, 16);
    // Captures the list by reference, so the later change to cell 3 is seen; value() yields an
    // empty string for an index outside the list.
    const auto cell = [&](int j) { return cells.value(j); };

    const UserPrmRead nineteen = readUserPrm(QStringLiteral("19"), cell);
    EXPECT_TRUE(nineteen.ok);
    EXPECT_EQ(nineteen.length, 19);
    EXPECT_EQ(nineteen.bytes[18], 0x12);

    EXPECT_FALSE(readUserPrm(QStringLiteral("20"), cell).ok); // one cell missing
    cells[3] = "XY";
    EXPECT_FALSE(readUserPrm(QStringLiteral("19"), cell).ok);
    // A count of 3 reads cells 0 to 2 and never reaches the bad cell 3.
    EXPECT_TRUE(readUserPrm(QStringLiteral("3"), cell).ok);

    const UserPrmRead none = readUserPrm(QStringLiteral("-4"), cell);
    EXPECT_TRUE(none.ok);
    EXPECT_EQ(none.length, 0);
}

TEST(MasterOptions, WatchdogLabel)
{
    const LanguageTable texts;
    struct {
        // The label is factor 1 * factor 2 * 10 ms: 30 * 10 * 10 = 3000. Factors outside 1..255
        // are invalid, and so is 1 * 1, whereas 1 * 2 gives the accepted 20 ms.
        const char *f1, *f2, *label;
    } cases[] = {{"0x1E", "0x0A", "3000 msec"}, {"1", "1", "Invalid"},   {"1", "2", "20 msec"},
                 {"255", "255", "650250 msec"}, {"256", "1", "Invalid"}, {"", "10", "Invalid"},
                 {"30", "$0A", "3000 msec"},    {"0", "10", "Invalid"}};
    for (const auto &c : cases)
        EXPECT_EQ(watchdogLabel(c.f1, c.f2, texts), c.label) << c.f1 << " x " << c.f2;
}

} // namespace
