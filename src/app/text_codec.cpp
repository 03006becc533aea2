/*
 * Converts between file bytes and QString, with Windows-1252 as the fallback for reading and as
 * the format for writing. The decoder tests byte-order marks first, then UTF-8 validity, and takes
 * what is left as Windows-1252, which cannot fail because every byte has a character. The encoder
 * builds its table by running the decoder over all 256 bytes, so the two directions agree.
 */
#include "app/text_codec.h"

#include <QHash>
#include <QStringDecoder>

namespace gw {

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F; the five unassigned
// codes there map to the C1 control of the same value.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool startsWith(const QByteArray &bytes, std::initializer_list<unsigned char> prefix)
{
    if (bytes.size() < static_cast<qsizetype>(prefix.size()))
        return false;
    qsizetype i = 0;
    for (unsigned char b : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != b)
            return false;
    return true;
}

} // namespace

QString fromWindows1252(const QByteArray &bytes)
{
    QString text = QString::fromLatin1(bytes);
    // The subtraction wraps in 16 bits, so one comparison tests both bounds: 0x41 becomes 0xFFC1
    // and stays, 0x80 becomes 0 and maps to 0x20AC, 0xA0 becomes 0x20 and stays.
    for (QChar &c : text)
        if (const char16_t high = char16_t(c.unicode() - 0x80); high < 0x20)
            c = QChar(kCp1252High[high]);
    return text;
}

// The result points into the caller's text, which must outlive it. Text made only of blanks gives
// an empty view.
QStringView trimControl(QStringView s)
{
    qsizetype begin = 0, end = s.size();
    while (begin < end && s[begin].unicode() <= 32)
        ++begin;
    while (end > begin && s[end - 1].unicode() <= 32)
        --end;
    return s.mid(begin, end - begin);
}

QString decodeTextFile(const QByteArray &bytes)
{
    if (startsWith(bytes, {0xEF, 0xBB, 0xBF}))
        return QString::fromUtf8(bytes.mid(3));
    if (startsWith(bytes, {0xFF, 0xFE})) {
        QStringDecoder utf16(QStringDecoder::Utf16LE);
        return utf16(bytes.mid(2));
    }
    if (startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder utf16(QStringDecoder::Utf16BE);
        return utf16(bytes.mid(2));
    }
    // The check is cheap next to decoding, so every file is decoded once.
    if (bytes.isValidUtf8())
        return QString::fromUtf8(bytes);
    return fromWindows1252(bytes);
}

QByteArray toWindows1252(const QString &text)
{
    static const QHash<char16_t, char> table = [] {
        QHash<char16_t, char> t;
        for (int b = 0; b < 256; ++b) {
            const QString c = fromWindows1252(QByteArray(1, static_cast<char>(b)));
            if (c.size() == 1)
                t.insert(c.at(0).unicode(), static_cast<char>(b));
        }
        return t;
    }();
    QByteArray bytes;
    bytes.reserve(text.size());
    // Goes by UTF-16 units, so a character outside the basic plane, stored as two units, becomes
    // two question marks.
    for (const QChar c : text)
        bytes += table.value(c.unicode(), '?');
    return bytes;
}

} // namespace gw
