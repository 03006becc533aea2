/*
 * Converts the number texts of GSD values and cleans up their strings. Both public number
 * functions run the same template, which parses sign, base prefix and digits into an unsigned
 * accumulator and applies the sign last. The trimming functions work on views into the caller's
 * text and copy nothing, so that text must outlive the result; only shownGsdText returns a string
 * of its own.
 */
#include "profibus/gsd_number.h"

#include <limits>
#include <type_traits>

namespace gw {

namespace {

// Tab, carriage return and line feed fall under the first test. A no-break space (0xA0) does not
// count and stays in the text.
bool isTrimmable(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || u == 0x7F;
}

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int d = -1;
    if (u >= u'0' && u <= u'9')
        d = u - u'0';
    else if (u >= u'a' && u <= u'f')
        d = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        d = u - u'A' + 10;
    // This also refuses letters in a decimal number: "a" gives 10, which is not below base 10, so
    // the result is -1.
    return d < base ? d : -1;
}

template <typename Signed> std::optional<Signed> convert(QStringView t)
{
    using Unsigned = std::make_unsigned_t<Signed>;
    const qsizetype n = t.size();
    qsizetype i = 0;
    while (i < n && (t[i] == u' ' || t[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < n && (t[i] == u'+' || t[i] == u'-')) {
        negative = t[i] == u'-';
        ++i;
    }
    int base = 10;
    // The two-character prefix is tested first. A lone "0" fails the length test and is read as a
    // decimal digit.
    if (i + 1 < n && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X')) {
        base = 16;
        i += 2;
    } else if (i < n && (t[i] == u'x' || t[i] == u'X' || t[i] == u'$')) {
        base = 16;
        ++i;
    }
    // Nothing is left after the blanks, sign and prefix, as with "", "-" or "0x", so there is no
    // number.
    if (i >= n)
        return std::nullopt;

    // Decimal numbers must fit the signed range (the magnitude of the most
    // negative value is one more than the largest positive one).
    const std::uint64_t limit = base == 16 ? std::uint64_t(std::numeric_limits<Unsigned>::max())
                                : negative ? std::uint64_t(std::numeric_limits<Signed>::max()) + 1
                                           : std::uint64_t(std::numeric_limits<Signed>::max());
    // acc <= limit / base keeps acc * base within the limit, so one
    // division per number checks every digit.
    const std::uint64_t accMax = limit / std::uint64_t(base);
    std::uint64_t acc = 0;
    for (; i < n; ++i) {
        const int d = digitValue(t[i], base);
        if (d < 0 || acc > accMax)
            return std::nullopt;
        acc *= std::uint64_t(base);
        // Comparing with limit - d avoids a sum above the limit. For "2147483648" as 32 bits, acc
        // is 2147483640 here and limit - 8 is 2147483639, so it is refused; with a minus sign the
        // limit is one higher and it passes.
        if (acc > limit - std::uint64_t(d))
            return std::nullopt;
        acc += std::uint64_t(d);
    }
    Unsigned bits = static_cast<Unsigned>(acc);
    // Negating in the unsigned type is defined for every value, including the magnitude of the
    // most negative number, which has no positive signed counterpart.
    if (negative)
        bits = static_cast<Unsigned>(Unsigned(0) - bits);
    return static_cast<Signed>(bits);
}

} // namespace

std::optional<std::int32_t> gsdToInt32(QStringView text) { return convert<std::int32_t>(text); }

std::optional<std::int64_t> gsdToInt64(QStringView text) { return convert<std::int64_t>(text); }

QStringView gsdTrimmed(QStringView text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && isTrimmable(text[begin]))
        ++begin;
    while (end > begin && isTrimmable(text[end - 1]))
        --end;
    return text.sliced(begin, end - begin);
}

QString shownGsdText(const QString &stored)
{
    QStringView s = gsdTrimmed(stored);
    // A lone quote is both front and back, so the size test keeps sliced from getting a negative
    // length.
    if (s.size() >= 2 && s.front() == u'"' && s.back() == u'"')
        s = gsdTrimmed(s.sliced(1, s.size() - 2));
    return s.toString();
}

QStringView gsdWithoutComment(QStringView text)
{
    QStringView s = gsdTrimmed(text);
    const qsizetype semicolon = s.indexOf(u';');
    if (semicolon >= 0)
        s = gsdTrimmed(s.first(semicolon));
    return s;
}

} // namespace gw
