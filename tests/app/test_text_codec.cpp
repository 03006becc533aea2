#include <gtest/gtest.h>

#include "app/text_codec.h"
#include "support/qt_printers.h"

namespace {

struct DecodeCase {
    const char *what;
    QByteArray bytes;
    QString text;
};

// Every file is decoded in one go: a byte-order mark decides, otherwise
// valid UTF-8 is UTF-8 and anything else Windows-1252, whole.
TEST(TextCodec, DecodesEachFileByItsEncoding)
{
    const DecodeCase cases[] = {
        {"ASCII", "Vendor_Name = \"A\"\r\n", QStringLiteral("Vendor_Name = \"A\"\r\n")},
        {"UTF-8 without a mark", "M\xC3\xBCller \xE2\x82\xAC", QStringLiteral(u"M\u00FCller \u20AC")},
        {"UTF-8 mark", "\xEF\xBB\xBF\xC3\xA4", QStringLiteral(u"\u00E4")},
        {"UTF-16 LE mark",
         QByteArray("\xFF\xFE"
                    "A\0\xE4\0",
                    6),
         QStringLiteral(u"A\u00E4")},
        {"UTF-16 BE mark", QByteArray("\xFE\xFF\0A\0\xE4", 6), QStringLiteral(u"A\u00E4")},
        {"Windows-1252 letters", "M\xFCller", QStringLiteral(u"M\u00FCller")},
        {"Windows-1252 0x80..0x9F", "\x80\x85\x8D\x93\x94\x9F", QStringLiteral(u"\u20AC\u2026\u008D\u201C\u201D\u0178")},
        {"one bad byte makes the whole file 8-bit", "\xC3\xA4 \xE4", QStringLiteral(u"\u00C3\u00A4 \u00E4")},
        {"UTF-8 cut at the end", "ok \xE2\x82", QStringLiteral(u"ok \u00E2\u201A")},
        {"overlong UTF-8", "\xC0\x80", QStringLiteral(u"\u00C0\u20AC")},
        {"empty", "", QString()},
    };
    for (const DecodeCase &c : cases)
        EXPECT_EQ(gw::decodeTextFile(c.bytes), c.text) << c.what;
}

// The table leaves five byte values without a character. They must still map to characters of
// their own, or the way back would lose them.
TEST(TextCodec, Windows1252RoundTripsItsCharacters)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(gw::toWindows1252(gw::fromWindows1252(all)), all);
}

} // namespace
