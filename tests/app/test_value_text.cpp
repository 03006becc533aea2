#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <ostream>
#include <utility>

#include "app/value_text.h"

namespace {

// --- splitIp ------------------------------------------------------------------------

struct SplitCase {
    const char *text;
    // The texts expected after trimming. They are compared for invalid addresses too, so a caller
    // can still show what was typed.
    std::array<const char *, 4> parts;
    bool valid;
};

// GoogleTest finds this by the namespace of its argument, so it must stay beside SplitCase.
// Failures then show the text instead of raw bytes.
void PrintTo(const SplitCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class SplitIpTest : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitIpTest, SplitsTrimmedPartsAndChecksRange)
{
    const SplitCase &c = GetParam();
    const gw::IpParts result = gw::splitIp(QString::fromUtf8(c.text));
    for (int k = 0; k < 4; ++k)
        EXPECT_EQ(result.parts[k].toStdString(), c.parts[k]) << "part " << k;
    EXPECT_EQ(result.valid, c.valid);
}

INSTANTIATE_TEST_SUITE_P(Ip, SplitIpTest,
                         testing::Values(SplitCase{"192.168.1.125", {"192", "168", "1", "125"}, true},
                                         SplitCase{"0.0.0.0", {"0", "0", "0", "0"}, true},
                                         SplitCase{"255.255.255.255", {"255", "255", "255", "255"}, true},
                                         SplitCase{"  10 . 0 .\t0. 7  ", {"10", "0", "0", "7"}, true},
                                         SplitCase{"010.001.0.0", {"010", "001", "0", "0"}, true},
                                         // Three parts: the split stops at the missing third dot.
                                         SplitCase{"1.2.3", {"1", "2", "", ""}, false},
                                         // Five parts: the fourth keeps the last dot.
                                         SplitCase{"1.2.3.4.5", {"1", "2", "3", "4.5"}, false},
                                         SplitCase{"1.2.3.256", {"1", "2", "3", "256"}, false},
                                         SplitCase{"1..3.4", {"1", "", "3", "4"}, false},
                                         SplitCase{"a.2.3.4", {"a", "2", "3", "4"}, false},
                                         SplitCase{"1.2.3.4 5", {"1", "2", "3", "4 5"}, false},
                                         SplitCase{"+1.2.3.4", {"+1", "2", "3", "4"}, false},
                                         SplitCase{"-0.2.3.4", {"-0", "2", "3", "4"}, false},
                                         SplitCase{"1.2.3.99999999999", {"1", "2", "3", "99999999999"}, false},
                                         SplitCase{"", {"", "", "", ""}, false}));

// --- ipToBytes ---------------------------------------------------------------------

struct BytesCase {
    const char *text;
    std::array<std::uint8_t, 4> bytes;
    // True when a part could not be read. The other bytes are still filled in, so bytes alone do
    // not tell whether the text was good.
    bool error;
};

void PrintTo(const BytesCase &c, std::ostream *os) { *os << '"' << c.text << '"'; }

class IpToBytesTest : public testing::TestWithParam<BytesCase> {};

TEST_P(IpToBytesTest, ReadsUntrimmedParts)
{
    const BytesCase &c = GetParam();
    // The previous bytes must be overwritten whenever the text is not empty.
    const gw::IpBytes result = gw::ipToBytes(QString::fromUtf8(c.text), {9, 9, 9, 9});
    EXPECT_EQ(result.bytes, c.bytes);
    EXPECT_EQ(result.error, c.error);
}

INSTANTIATE_TEST_SUITE_P(
    Ip, IpToBytesTest,
    testing::Values(BytesCase{"192.168.1.125", {192, 168, 1, 125}, false}, BytesCase{"0.0.0.0", {0, 0, 0, 0}, false},
                    BytesCase{"255.255.255.255", {255, 255, 255, 255}, false},
                    // Three parts: the third has no dot after it and reads
                    // empty; what is left becomes the fourth.
                    BytesCase{"1.2.3", {1, 2, 0, 3}, true}, BytesCase{"7", {0, 0, 0, 7}, true},
                    BytesCase{"1.2.3.4.5", {1, 2, 3, 0}, true}, BytesCase{"1.2.3.4.", {1, 2, 3, 0}, true},
                    BytesCase{"1.2.3.256", {1, 2, 3, 0}, true}, BytesCase{"1.x.3.4", {1, 0, 3, 4}, true},
                    BytesCase{"1..3.4", {1, 0, 3, 4}, true},
                    // No trimming: blanks make a part unreadable.
                    BytesCase{" 12.1.1.1", {0, 1, 1, 1}, true}, BytesCase{"12.1.1.1 ", {12, 1, 1, 0}, true},
                    BytesCase{"+1.-1.1.1", {0, 0, 1, 1}, true}));

// Empty text is the one case here that keeps the previous bytes. Text with nothing readable in a
// part would put 0 there instead.
TEST(IpToBytes, EmptyTextFailsAndKeepsBytes)
{
    const gw::IpBytes result = gw::ipToBytes(QString(), {10, 20, 30, 40});
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.bytes, (std::array<std::uint8_t, 4>{10, 20, 30, 40}));
}

// --- textToFloat --------------------------------------------------------------------

struct FloatCase {
    const char *text;
    char separator;
    // On failure this is 1, not 0, so a caller that ignores ok goes on with 1.
    float value;
    bool ok;
};

void PrintTo(const FloatCase &c, std::ostream *os) { *os << '"' << c.text << "\" with '" << c.separator << '\''; }

class StrToFloatTest : public testing::TestWithParam<FloatCase> {};

TEST_P(StrToFloatTest, ReadsEitherSeparator)
{
    const FloatCase &c = GetParam();
    // The separator passed in does not limit what is accepted: "1,5" and "1.5" both give 1.5 with
    // either one.
    const gw::FloatResult result = gw::textToFloat(QString::fromUtf8(c.text), QChar(c.separator));
    // Allows for rounding in the last places, since a value such as 0.1 has no exact binary form.
    EXPECT_FLOAT_EQ(result.value, c.value);
    EXPECT_EQ(result.ok, c.ok);
}

INSTANTIATE_TEST_SUITE_P(Float, StrToFloatTest,
                         testing::Values(FloatCase{"1,5", ',', 1.5f, true}, FloatCase{"1.5", ',', 1.5f, true},
                                         FloatCase{"1,5", '.', 1.5f, true}, FloatCase{"1.5", '.', 1.5f, true},
                                         FloatCase{"-0,25", ',', -0.25f, true}, FloatCase{"42", '.', 42.0f, true},
                                         FloatCase{"0.1", ',', 0.1f, true}, FloatCase{"2.5e3", '.', 2500.0f, true},
                                         FloatCase{"word", ',', 1.0f, false}, FloatCase{"word", '.', 1.0f, false},
                                         FloatCase{"", ',', 1.0f, false},
                                         // Two separators cannot be a thousands grouping.
                                         FloatCase{"1.000,5", ',', 1.0f, false}, FloatCase{"1,000.5", '.', 1.0f, false},
                                         FloatCase{"1,5x", ',', 1.0f, false},
                                         // Beyond single precision, or not a finite number.
                                         FloatCase{"1e60", '.', 1.0f, false}, FloatCase{"inf", '.', 1.0f, false},
                                         FloatCase{"nan", '.', 1.0f, false}));

// Decimal cells: trimmed, an optional sign, ASCII digits only, and no more
// than 18 of them (the value always fits); anything else is no number.
TEST(DecimalNumber, ReadsSignedAsciiDigitsOnly)
{
    const std::pair<const char *, std::optional<qint64>> cases[] = {
        {"0", 0},
        {" 42 ", 42},
        {"+7", 7},
        {"-13", -13},
        {"-0", 0},
        {"007", 7},
        {"999999999999999999", 999999999999999999LL},
        {"-999999999999999999", -999999999999999999LL},
        {"1234567890123456789", std::nullopt},
        {"", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"1.5", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"\u0661", std::nullopt}, // an Arabic-Indic one
        {"0x1F", std::nullopt},
    };
    for (const auto &[text, value] : cases) {
        EXPECT_EQ(gw::decimalNumber(QString::fromUtf8(text)), value) << text;
    }
    EXPECT_EQ(gw::decimalInt(u"2147483647"), 2147483647);
    EXPECT_EQ(gw::decimalInt(u"-2147483648"), std::numeric_limits<qint32>::min());
    EXPECT_EQ(gw::decimalInt(u"2147483648"), std::nullopt);
}

} // namespace
