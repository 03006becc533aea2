/*
 * Pins down how numbers and texts from GSD files are converted. A table drives the 32-bit
 * conversion through accepted and rejected spellings, and plain tests cover the 64-bit range,
 * comment removal and the display form of quoted texts. Both conversions return an optional, so a
 * rejected text is distinct from a valid 0.
 */
#include <gtest/gtest.h>

#include <QString>

#include <limits>

#include "profibus/gsd_number.h"

namespace {

using gw::gsdToInt32;
using gw::gsdToInt64;

// One row of the 32-bit table; value is ignored when ok is false.
struct NumberCase {
    const char *text;
    bool ok;
    std::int64_t value; // the 32-bit result where it fits, else the 64-bit one
};

class GsdNumber32 : public ::testing::TestWithParam<NumberCase> {};

TEST_P(GsdNumber32, Converts)
{
    const NumberCase &c = GetParam();
    const auto v = gsdToInt32(QString::fromUtf8(c.text));
    // Fatal, because the value is dereferenced below and a missing one must not be.
    ASSERT_EQ(v.has_value(), c.ok) << c.text;
    if (c.ok) {
        EXPECT_EQ(*v, c.value) << c.text;
    }
}

// Held in 64 bits to match NumberCase::value.
constexpr std::int64_t kMin32 = std::numeric_limits<std::int32_t>::min();

// Hexadecimal digits give a 32-bit pattern, so 0xFFFFFFFF is -1 while the decimal 4294967295 is
// refused. Leading zeros do not count towards the width, and a sign comes before the prefix:
// "-0x10" is -16.
INSTANTIATE_TEST_SUITE_P(
    Table, GsdNumber32,
    ::testing::Values(NumberCase{"0", true, 0}, NumberCase{"   12", true, 12}, NumberCase{"\t7", true, 7},
                      NumberCase{"+7", true, 7}, NumberCase{"-5", true, -5}, NumberCase{"0x1E", true, 30},
                      NumberCase{"0X1e", true, 30}, NumberCase{"x10", true, 16}, NumberCase{"X10", true, 16},
                      NumberCase{"$FF", true, 255}, NumberCase{"-0x10", true, -16}, NumberCase{" -$7F", true, -127},
                      NumberCase{"0x0000000000FF", true, 255}, NumberCase{"2147483647", true, 2147483647},
                      NumberCase{"-2147483648", true, kMin32}, NumberCase{"0xFFFFFFFF", true, -1},
                      NumberCase{"0x80000000", true, kMin32},
                      // Decimal numbers must fit the signed range.
                      NumberCase{"2147483648", false, 0}, NumberCase{"4294967295", false, 0},
                      NumberCase{"0x100000000", false, 0},
                      // The digits run to the end of the text.
                      NumberCase{"12 ", false, 0}, NumberCase{"1.5", false, 0}, NumberCase{"12abc", false, 0},
                      NumberCase{"0xG1", false, 0}, NumberCase{"", false, 0}, NumberCase{"   ", false, 0},
                      NumberCase{"0x", false, 0}, NumberCase{"$", false, 0}, NumberCase{"-", false, 0},
                      NumberCase{"+-1", false, 0}, NumberCase{"0b101", false, 0}, NumberCase{"junk", false, 0}));

TEST(GsdNumber64, RangesOfTheWideConversion)
{
    EXPECT_EQ(gsdToInt64(u"4294967295"), 4294967295LL);
    EXPECT_EQ(gsdToInt64(u"9223372036854775807"), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(gsdToInt64(u"-9223372036854775808"), std::numeric_limits<std::int64_t>::min());
    EXPECT_FALSE(gsdToInt64(u"9223372036854775808"));
    // The same rule at 64 bits: sixteen F digits are the pattern of -1, and the next check adds a
    // digit that no longer fits.
    EXPECT_EQ(gsdToInt64(u"0xFFFFFFFFFFFFFFFF"), -1);
    EXPECT_FALSE(gsdToInt64(u"0x1FFFFFFFFFFFFFFFF"));
    EXPECT_EQ(gsdToInt64(u"-27648"), -27648);
}

TEST(GsdNumber, WithoutCommentTrimsCutsAndTrimsAgain)
{
    EXPECT_EQ(gw::gsdWithoutComment(u"  abc ; def "), u"abc");
    EXPECT_EQ(gw::gsdWithoutComment(u"\tabc\r"), u"abc");
    // The blank and tab before the semicolon become trailing only after the cut, which is why a
    // second trim is needed.
    EXPECT_EQ(gw::gsdWithoutComment(u"1-254 \t; comment"), u"1-254");
    EXPECT_EQ(gw::gsdWithoutComment(u"; only a comment"), u"");
    EXPECT_EQ(gw::gsdWithoutComment(u"\"a b\"  "), u"\"a b\"");
}

TEST(GsdNumber, ShownTextDropsTheQuotesAndThePadding)
{
    // Quotes are removed as a pair; a lone or unbalanced quote stays part of the text.
    const std::pair<const char *, const char *> cases[] = {
        {"\"ET 200S                 \"", "ET 200S"},
        {"  \"  Siemens AG \"  ", "Siemens AG"},
        {"\"\"", ""},
        {"plain name ", "plain name"},
        {"\"unbalanced", "\"unbalanced"},
        {"\"", "\""},
    };
    for (const auto &[stored, shown] : cases)
        EXPECT_EQ(gw::shownGsdText(QString::fromUtf8(stored)), QString::fromUtf8(shown)) << stored;
}

} // namespace
