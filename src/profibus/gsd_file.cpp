/*
 * Turns the text of a PROFIBUS GSD file into the fields of GsdFile and reads and writes parameter
 * values in its byte arrays. decodeFile and parseData both clear the decoded fields, split the
 * text with GsdLines and hand over to GsdDecoder, which walks the lines once and then merges
 * parameter defaults. Merging has to wait for the end of the walk, because a reference may name a
 * definition that stands further down. Defaults and working values are kept in separate arrays:
 * decoding fills the first and copies them to the second, and the value setters change only the
 * second. Malformed content leads to warnings and dropped parts, while a false result is kept for
 * files that cannot be read.
 */
#include "profibus/gsd_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <vector>

#include "app/text_codec.h"
#include "app/xml_file.h"
#include "profibus/gsd_number.h"

namespace gw {

namespace {

using Kw = QLatin1StringView;

// Changes a to z only and leaves other characters as they are, so the result does not depend on a
// locale and the length of the text stays the same.
constexpr char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Keyword test on the upper-case copy of the line (ASCII letters only): the
// line begins with the keyword.
bool startsWithKeyword(QStringView line, Kw keyword)
{
    // The keyword itself must be given in upper case, since only the line is converted. Nothing
    // checks that the word ends after the match, so a keyword also matches longer ones that begin
    // with it; callers have to test the longer one first or exclude it.
    const qsizetype n = keyword.size();
    if (line.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (asciiUpper(line[i].unicode()) != char16_t(static_cast<unsigned char>(keyword.data()[i])))
            return false;
    return true;
}

// Blank and tab both separate the parts of a type line; no other space character does.
bool isBlank(QChar c) { return c == u' ' || c == u'\t'; }

qsizetype indexOfBlank(QStringView s, qsizetype from = 0)
{
    for (qsizetype i = from; i < s.size(); ++i)
        if (isBlank(s[i]))
            return i;
    return -1;
}

// The value of a keyword line: the text after the first "=", trimmed and
// cut at the first ";". A line without "=" has an empty value.
QStringView valueOf(QStringView line)
{
    const qsizetype eq = line.indexOf(u'=');
    return eq < 0 ? QStringView() : gsdWithoutComment(line.sliced(eq + 1));
}

// Cuts a comment before converting, because the PrmText and ExtUserPrmData blocks hand over lines
// that still carry one. A text that gives no number yields the fallback, so callers cannot tell it
// from that value.
std::int32_t number32(QStringView text, std::int32_t fallback = 0)
{
    return gsdToInt32(gsdWithoutComment(text)).value_or(fallback);
}

std::int64_t number64(QStringView text, std::int64_t fallback = 0)
{
    return gsdToInt64(gsdWithoutComment(text)).value_or(fallback);
}

// The text between the first "(" and the next ")"; `close` receives the
// position of that ")" (-1 when there is none).
QStringView parenText(QStringView line, qsizetype *close = nullptr)
{
    const qsizetype open = line.indexOf(u'(');
    // The ")" is searched only behind the "(", so a stray one earlier in the line cannot produce a
    // negative length.
    const qsizetype end = open < 0 ? -1 : line.indexOf(u')', open + 1);
    if (close)
        *close = end;
    if (end < 0)
        return {};
    return line.sliced(open + 1, end - open - 1);
}

// The text after the first "=" that follows the first "(" (or after the
// first "=" when the line has no "(").
QStringView afterEqualsFollowingParen(QStringView line)
{
    const qsizetype open = line.indexOf(u'(');
    // Without a "(" the index is -1, and the maximum lifts it to 0 so that the whole line is
    // searched. For "Ext_User_Prm_Data_Const(3) = 1,2" the result is " 1,2", still with its
    // leading blank.
    const qsizetype eq = line.indexOf(u'=', std::max<qsizetype>(open, 0));
    return eq < 0 ? QStringView() : line.sliced(eq + 1);
}

// The characters between the first double quote at or after `from` and the
// next one; empty when either is missing. `after` receives the position
// after the closing quote.
QStringView quoted(QStringView line, qsizetype from, qsizetype *after = nullptr)
{
    const qsizetype q1 = line.indexOf(u'"', from);
    const qsizetype q2 = q1 < 0 ? -1 : line.indexOf(u'"', q1 + 1);
    // The position is set to -1 when the closing quote is missing; openModule relies on this to
    // tell a complete name from a broken one.
    if (after)
        *after = q2 < 0 ? -1 : q2 + 1;
    if (q2 < 0)
        return {};
    return line.sliced(q1 + 1, q2 - q1 - 1);
}

// Where a range "min-max" splits. A sign in front of the minimum is part of
// it, so "-10-10" is the range -10..10; without a second "-" the split is at
// the first one.
qsizetype rangeSeparator(QStringView values)
{
    qsizetype i = 0;
    while (i < values.size() && isBlank(values[i]))
        ++i;
    // For "-10-10" the sign is at 0 and the next "-" at 3, so the parts are "-10" and "10". For
    // "-10--5" the split is also at 3 and the second part keeps its sign as "-5". In "10-20" there
    // is no sign to skip, and the last line finds the "-" at 2.
    if (i < values.size() && (values[i] == u'-' || values[i] == u'+')) {
        const qsizetype next = values.indexOf(u'-', i + 1);
        if (next >= 0)
            return next;
    }
    return values.indexOf(u'-');
}

// The number of parameter bytes a definition occupies. Bit fields and definitions without a type
// fall under the default and count as one byte.
int widthOf(const ParameterDefinition &d)
{
    switch (d.dataType) {
    case GsdSigned16:
    case GsdUnsigned16:
        return 2;
    case GsdSigned32:
    case GsdUnsigned32:
        return 4;
    default:
        return 1;
    }
}

// Puts the low byte of a value at its bit position and cuts what leaves the byte: 3 shifted by 2
// gives 0x0C, 0xFF shifted by 4 gives 0xF0. A start bit past 7 gives 0, so such a field adds
// nothing.
std::uint8_t lowByteShifted(std::int64_t value, std::uint8_t shift)
{
    if (shift > 7)
        return 0;
    return static_cast<std::uint8_t>((static_cast<std::uint32_t>(value & 0xFF) << shift) & 0xFF);
}

// Writes the low `width` bytes of `value`, most significant first, at p;
// returns false when some of them fall outside the array.
bool writeBigEndian(GsdPrmBytes &bytes, std::int64_t p, int width, std::uint64_t value)
{
    bool inside = true;
    for (int k = 0; k < width; ++k) {
        // The position is 64 bits wide, so an offset near the 32-bit limit taken from the file
        // cannot overflow here. Bytes outside are skipped one by one: with p = -1 and width 2, the
        // low byte is still written at offset 0.
        const std::int64_t at = p + k;
        if (at < 0 || at >= kGsdPrmBytes) {
            inside = false;
            continue;
        }
        // At width 2 the value 0x0102 is stored as 01 02. Negative values arrive in two's
        // complement, so -2 becomes FF FE.
        bytes[static_cast<size_t>(at)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - k)));
    }
    return inside;
}

std::uint64_t readBigEndian(const GsdPrmBytes &bytes, std::int64_t p, int width)
{
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k) {
        const std::int64_t at = p + k;
        // Positions outside the array read as 0, which keeps the remaining bytes at their proper
        // weight in the result.
        const std::uint8_t b = at >= 0 && at < kGsdPrmBytes ? bytes[static_cast<size_t>(at)] : 0;
        value = (value << 8) | b;
    }
    return value;
}

// True only when the whole field lies in the array; a field that begins inside but runs over the
// end fails.
bool fieldInside(std::int64_t p, int width) { return p >= 0 && p + width <= kGsdPrmBytes; }

// Writes a definition's default at p with the masks of its bit field.
bool writeDefaultMasked(GsdPrmBytes &bytes, std::int64_t p, const ParameterDefinition &d)
{
    const int width = widthOf(d);
    switch (d.dataType) {
    case GsdBit:
    case GsdBitArea:
        if (p >= 0 && p < kGsdPrmBytes) {
            // Only the bits under the mask are replaced, so fields sharing the byte keep their
            // values. Bits 2 to 4 have the mask 0x1C; a default of 5 shifted by 2 is 0x14, and a
            // byte of 0xFF becomes 0xE3 | 0x14 = 0xF7. A mask of 0 leaves the byte unchanged.
            const std::uint8_t m = d.bitMask();
            auto &b = bytes[static_cast<size_t>(p)];
            b = static_cast<std::uint8_t>((b & ~m) | (lowByteShifted(d.defaultValue, d.startBit) & m));
        }
        break;
    case GsdSigned8:
    case GsdUnsigned8:
    case GsdSigned16:
    case GsdUnsigned16:
    case GsdSigned32:
    case GsdUnsigned32:
        writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(d.defaultValue));
        break;
    default:
        break;
    }
    // Reports whether the field fits completely, not whether something was written: a wide field
    // crossing the end has had its inner bytes stored and still returns false.
    return fieldInside(p, width);
}

QString refText(const ParameterReference &r)
{
    return QStringLiteral("Ext_User_Prm_Data_Ref(%1) = %2").arg(r.byteStart).arg(r.definitionNumber);
}

} // namespace

// ---------------------------------------------------------------------------

GsdConfigBytes countedConfigBytes(const GsdConfigBytes &config, std::int32_t len)
{
    // The size of the result follows from len alone and not from the number of bytes that config
    // holds.
    GsdConfigBytes counted(countedConfigSize(len));
    for (size_t i = 0; i < counted.size(); ++i)
        counted[i] = countedConfigByte(config, i);
    return counted;
}

// Walks the identifier bytes and adds up the process data they stand for. The bytes after an
// identifier that belong to it have to be skipped exactly, or data would be read as the next
// identifier.
GsdIoCount countIoBytes(const GsdConfigBytes &config, std::int32_t len)
{
    GsdIoCount io;
    // Positions past the end of config read as 0, so an identifier whose length bytes are cut off
    // can still be evaluated without leaving the array.
    const auto byteAt = [&config](std::int64_t i) -> std::uint8_t {
        return i >= 0 && i < std::int64_t(config.size()) ? config[static_cast<size_t>(i)] : 0;
    };
    const std::int64_t count = std::clamp<std::int32_t>(len, 0, kConfigBytesMax);
    std::int64_t i = 0;
    while (i < count) {
        const std::uint8_t b = byteAt(i);
        // An identifier without input or output: its low four bits give the number of bytes that
        // follow and are skipped, so 0x02 moves on by 3 and 0x00 by 1.
        if (b <= 0x0F) {
            i += 1 + (b & 0x0F);
        } else if (b & 0x30) {
            // The low four bits hold the count minus one, and bit 6 selects words, which count
            // double. 0x13 is 4 input bytes, 0x53 is 8. With bits 4 and 5 both set, the same count
            // is added to inputs and outputs.
            std::int32_t n = (b & 0x0F) + 1;
            if (b & 0x40)
                n *= 2;
            if (b & 0x10)
                io.inputBytes += n;
            if (b & 0x20)
                io.outputBytes += n;
            i += 1;
        } else {
            // Special identifier: length bytes follow (output first when both).
            const int kind = b >> 6;
            const bool hasOut = kind == 2 || kind == 3;
            const bool hasIn = kind == 1 || kind == 3;
            std::int64_t at = i + 1;
            // A length byte has its own format: six bits for the count minus one, and bit 6 for
            // words. 0x03 means 4 bytes, and 0x41 means 2 words, also 4 bytes.
            const auto lengthOf = [&](std::uint8_t l) {
                std::int32_t n = (l & 0x3F) + 1;
                return (l & 0x40) ? n * 2 : n;
            };
            if (hasOut)
                io.outputBytes += lengthOf(byteAt(at++));
            if (hasIn)
                io.inputBytes += lengthOf(byteAt(at++));
            // The cursor now stands behind the length bytes; the low four bits of the identifier
            // tell how many further bytes to skip. For 0xC1 0x03 0x41 0xAA this gives 4 output
            // bytes and 4 input bytes, and the next identifier is 4 positions after the first
            // byte.
            i = at + (b & 0x0F);
        }
    }
    return io;
}

// The bits of its byte that a bit field occupies. A result of 0 means that the field covers no bit
// or the type is not a bit type; the writing methods then leave the byte alone.
std::uint8_t ParameterDefinition::bitMask() const
{
    if (dataType == GsdBit)
        return startBit <= 7 ? static_cast<std::uint8_t>(1u << startBit) : 0;
    if (dataType == GsdBitArea) {
        if (startBit > 7 || stopBit < startBit)
            return 0;
        // The end is limited to bit 7, so bits 4 to 9 give the same mask as 4 to 7, 0xF0. For bits
        // 2 to 4, k is 3 and the mask is 7 << 2 = 0x1C.
        const int high = std::min<int>(stopBit, 7);
        const int k = high - startBit + 1;
        return static_cast<std::uint8_t>(((1u << k) - 1u) << startBit);
    }
    return 0;
}

// ---------------------------------------------------------------------------

// The four passes of decoding. Each pass walks all lines with its own
// state; the passes over general keywords and modules see lines cut at ";",
// the passes over PrmText and ExtUserPrmData see them only trimmed. As the
// passes share no state while walking, the two passes of each kind run side
// by side over one walk.
class GsdDecoder {
public:
    explicit GsdDecoder(GsdFile &m) : m(m) {}

    void run()
    {
        // The order of the steps matters. The index needs the complete list of definitions, the
        // merges need the index, and each array of defaults has to be finished before it is copied
        // to the working values.
        walk();
        finishBlocks();
        indexDefinitions();
        mergeUserPrmDefaults();
        // Applied after the merge, which may have extended the length to cover referenced fields.
        // A maximum of 0 sets no limit, and it is also the value left when the file does not state
        // one.
        if (m.maxUserPrmDataLen != 0 && m.maxUserPrmDataLen < m.userPrmLength)
            m.userPrmLength = m.maxUserPrmDataLen;
        writeModulePrmDefaults();
        initModulePrmBytes();
        writeUserPrmDefaults();
        initUserPrmBytes();
    }

private:
    // The result of the latest decodeByteList. There is one such list for the whole decoder, so
    // its content has to be used before the next list is decoded. Only the first count bytes are
    // valid; those behind may stem from an earlier list.
    struct ByteList {
        std::array<std::uint8_t, kGsdByteListMax> bytes{}; // decodeByteList
        int count = 0;
        bool overflow = false;
    };

    // Adds a warning to the list that is current at the moment. Quote and problem are inserted by
    // one arg call with two arguments, so a percent sign followed by a digit in the quoted line is
    // not taken for a placeholder.
    void warn(int lineNo, QStringView line, const QString &problem)
    {
        constexpr qsizetype kQuoteMax = 160;
        QString quote = line.size() > kQuoteMax ? line.first(kQuoteMax).toString() + QStringLiteral("...")
                                                : line.toString();
        *warnings << QStringLiteral("line %1: \"%2\": %3").arg(lineNo).arg(quote, problem);
    }

    // --- walking ------------------------------------------------------------

    // Joins continuation lines: while a prepared line ends with "\", that
    // mark is dropped and the next line appended; on the last line of the
    // file the mark just ends it. A line without the mark is handed on as it
    // stands, without a copy.
    class LineJoiner {
    public:
        // The whole line once `line` completes it; `lineNo` is the number of
        // its first line then.
        std::optional<QStringView> feed(QStringView line, int &lineNo)
        {
            // The mark is looked for on the line as the caller prepared it. Feeding "1,2,\"
            // returns nothing, and "3" after it returns "1,2,3" with the number of the first line.
            const bool continues = line.endsWith(u'\\');
            if (!m_pending && !continues)
                return line;
            if (!m_pending) {
                m_pending = true;
                // Warnings about a joined line shall point to where it starts, so the number is
                // remembered until finish returns it.
                m_firstLineNo = lineNo;
                m_joined.clear();
            }
            m_joined += continues ? line.chopped(1) : line;
            if (continues)
                return std::nullopt;
            return finish(lineNo);
        }
        // A line still open at the end of the file.
        std::optional<QStringView> finish(int &lineNo)
        {
            if (!m_pending)
                return std::nullopt;
            m_pending = false;
            lineNo = m_firstLineNo;
            // The view points into m_joined and is valid only until the joiner starts its next
            // joined line. Users have to handle it at once or copy it.
            return QStringView(m_joined);
        }

    private:
        QString m_joined;
        bool m_pending = false;
        int m_firstLineNo = 0;
    };

    // One walk over the lines serves both kinds of pass: the general and
    // module keywords see each line cut at its first ";", the PrmText and
    // ExtUserPrmData blocks see it only trimmed, and each kind joins its own
    // continuation lines. The warnings of the block passes come first, as
    // when the passes ran one after the other.
    void walk()
    {
        const GsdLines &lines = m.fileLines;
        QStringList generalWarnings;
        // Two joiners are needed because the kinds can disagree on where a line ends: in "x = 1 ;
        // note \" the mark belongs to the comment, so it continues the trimmed line but not the
        // cut one.
        LineJoiner cutLines, trimmedLines;
        const auto blockLine = [&](QStringView line, int lineNo) {
            // The two kinds of line alternate during the walk, so the target of warn is set again
            // on every call.
            warnings = &m.m_warnings;
            prmTextLine(line, lineNo);
            extUserPrmDataLine(line, lineNo);
        };
        const auto generalAndModuleLine = [&](QStringView line, int lineNo) {
            warnings = &generalWarnings;
            generalLine(line, lineNo);
            moduleLine(line, lineNo);
        };
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const QStringView trimmed = gsdTrimmed(lines[i]);
            int lineNo = int(i) + 1;
            if (const auto line = trimmedLines.feed(trimmed, lineNo))
                blockLine(*line, lineNo);
            // The first joiner may have changed lineNo to the start of its joined line, so the
            // number is set afresh for the second.
            lineNo = int(i) + 1;
            if (const auto line = cutLines.feed(gsdWithoutComment(trimmed), lineNo))
                generalAndModuleLine(*line, lineNo);
        }
        // If the last line of the file ends with the continuation mark, each joiner still holds
        // text that no further feed would release.
        int lineNo = 0;
        if (const auto line = trimmedLines.finish(lineNo))
            blockLine(*line, lineNo);
        if (const auto line = cutLines.finish(lineNo))
            generalAndModuleLine(*line, lineNo);
        m.m_warnings += generalWarnings;
        // Has to point back to the member before walk returns: finishBlocks warns through it, and
        // generalWarnings is about to go out of scope.
        warnings = &m.m_warnings;
    }

    // --- byte lists -----------------------------------------------------------

    void decodeByteList(QStringView text, int lineNo, QStringView line)
    {
        // Both are reset before the early return, so an empty text leaves an empty list and not
        // the previous one.
        list.count = 0;
        list.overflow = false;
        if (text.isEmpty())
            return;
        // When no comma is left, the end of the text takes its place and from becomes size + 1,
        // which ends the loop. A comma at the end therefore gives one more, empty item.
        for (qsizetype from = 0; from <= text.size();) {
            qsizetype comma = text.indexOf(u',', from);
            if (comma < 0)
                comma = text.size();
            const QStringView item = text.sliced(from, comma - from);
            from = comma + 1;
            // The fallback lies outside 0 to 255 on purpose, so unreadable items are skipped by
            // the same test as values too large for a byte. "1,300,7" gives the two bytes 1 and 7.
            const std::int32_t value = gsdToInt32(gsdTrimmed(item)).value_or(1000);
            if (value < 0 || value > 255)
                continue;
            // Tested only for a value that would be stored: a list that exactly fills the array is
            // no overflow, and neither are unusable items behind it.
            if (list.count == kGsdByteListMax) {
                list.overflow = true;
                break;
            }
            list.bytes[static_cast<size_t>(list.count++)] = static_cast<std::uint8_t>(value);
        }
        if (list.overflow)
            warn(lineNo, line,
                 QStringLiteral("more than %1 bytes in the list, the rest is dropped").arg(kGsdByteListMax));
    }

    // Stores the list at offsets s.. of a parameter array; returns the end
    // of what was stored (0 when nothing fits).
    std::int32_t storeAt(GsdPrmBytes &bytes, std::int32_t s, int lineNo, QStringView line)
    {
        bool dropped = false;
        std::int32_t end = 0;
        for (int k = 0; k < list.count; ++k) {
            // Computed in 64 bits because s comes from the file and may be close to the 32-bit
            // limits.
            const std::int64_t at = std::int64_t(s) + k;
            if (at < 0 || at >= kGsdPrmBytes) {
                dropped = true;
                continue;
            }
            bytes[static_cast<size_t>(at)] = list.bytes[static_cast<size_t>(k)];
            // Positions rise, so the last assignment is the highest end. Four bytes at s = 3
            // occupy 3 to 6, and the result is 7.
            end = static_cast<std::int32_t>(at + 1);
        }
        if (dropped)
            warn(lineNo, line, QStringLiteral("bytes outside offsets 0..%1 are dropped").arg(kGsdPrmBytes - 1));
        return end;
    }

    // Ext_User_Prm_Data_Const(s) = list; returns s and leaves the bytes in `list`.
    std::int32_t constantBlock(QStringView line, int lineNo)
    {
        // The caller passes the returned offset to storeAt, which takes the bytes from the shared
        // list; no other list may be decoded in between.
        const std::int32_t s = number32(parenText(line));
        decodeByteList(gsdWithoutComment(afterEqualsFollowingParen(line)), lineNo, line);
        return s;
    }

    // Keeps the definition number as it is written and does not look it up, since the definition
    // may not have been read yet.
    ParameterReference reference(QStringView line)
    {
        ParameterReference r;
        r.byteStart = number32(parenText(line));
        r.definitionNumber = number32(afterEqualsFollowingParen(line));
        return r;
    }

    // --- generalLine ---------------------------------------------------------

    enum class G {
        GsdRevision,
        VendorName,
        ModelName,
        RevisionNumber,
        Revision,
        IdentNumber,
        ProtocolIdent,
        StationType,
        HardwareRelease,
        SoftwareRelease,
        MinSlaveInterval,
        MaxModule,
        MaxInputLen,
        MaxOutputLen,
        MaxUserPrmDataLen,
        MaxDataLen,
        FmsSupported,
        ExtUserPrmDataConst,
        UserPrmData,
        Module,
        EndModule,
        BaudRateSupported,
        MaxTsdr,
        Flag,
        ExtUserPrmDataRef,
    };

    // One row of the keyword table. The text must be upper case for startsWithKeyword. The index
    // selects the member in the arrays for baud rates, response times and feature flags and is 0
    // for actions that do not use it.
    struct GeneralKeyword {
        Kw text;
        G action;
        int index;
    };

    // The first matching row wins and a match is by prefix, so within a first letter the longer
    // keyword has to come first: REVISION_NUMBER before REVISION. The index numbers must follow
    // the order of kGsdBaudRateSupport, kGsdMaxTsdr and kGsdFeatureFlags.
    static constexpr GeneralKeyword kGeneral[] = {
        {Kw("GSD_REVISION"), G::GsdRevision, 0},
        {Kw("VENDOR_NAME"), G::VendorName, 0},
        {Kw("MODEL_NAME"), G::ModelName, 0},
        {Kw("REVISION_NUMBER"), G::RevisionNumber, 0},
        {Kw("REVISION"), G::Revision, 0},
        {Kw("IDENT_NUMBER"), G::IdentNumber, 0},
        {Kw("PROTOCOL_IDENT"), G::ProtocolIdent, 0},
        {Kw("STATION_TYPE"), G::StationType, 0},
        {Kw("HARDWARE_RELEASE"), G::HardwareRelease, 0},
        {Kw("SOFTWARE_RELEASE"), G::SoftwareRelease, 0},
        {Kw("MIN_SLAVE_INTERVALL"), G::MinSlaveInterval, 0},
        {Kw("MAX_MODULE"), G::MaxModule, 0},
        {Kw("MAX_INPUT_LEN"), G::MaxInputLen, 0},
        {Kw("MAX_OUTPUT_LEN"), G::MaxOutputLen, 0},
        {Kw("MAX_USER_PRM_DATA_LEN"), G::MaxUserPrmDataLen, 0},
        {Kw("MAX_DATA_LEN"), G::MaxDataLen, 0},
        {Kw("FMS_SUPP"), G::FmsSupported, 0},
        {Kw("EXT_USER_PRM_DATA_CONST"), G::ExtUserPrmDataConst, 0},
        {Kw("USER_PRM_DATA"), G::UserPrmData, 0},
        {Kw("MODULE"), G::Module, 0},
        {Kw("ENDMODULE"), G::EndModule, 0},
        {Kw("9.6_SUPP"), G::BaudRateSupported, 0},
        {Kw("19.2_SUPP"), G::BaudRateSupported, 1},
        {Kw("31.25_SUPP"), G::BaudRateSupported, 2},
        {Kw("45.45_SUPP"), G::BaudRateSupported, 3},
        {Kw("93.75_SUPP"), G::BaudRateSupported, 4},
        {Kw("187.5_SUPP"), G::BaudRateSupported, 5},
        {Kw("500_SUPP"), G::BaudRateSupported, 6},
        {Kw("1.5M_SUPP"), G::BaudRateSupported, 7},
        {Kw("3M_SUPP"), G::BaudRateSupported, 8},
        {Kw("6M_SUPP"), G::BaudRateSupported, 9},
        {Kw("12M_SUPP"), G::BaudRateSupported, 10},
        {Kw("MAXTSDR_9.6"), G::MaxTsdr, 0},
        {Kw("MAXTSDR_19.2"), G::MaxTsdr, 1},
        {Kw("MAXTSDR_31.25"), G::MaxTsdr, 2},
        {Kw("MAXTSDR_45.45"), G::MaxTsdr, 3},
        {Kw("MAXTSDR_93.75"), G::MaxTsdr, 4},
        {Kw("MAXTSDR_187.5"), G::MaxTsdr, 5},
        {Kw("MAXTSDR_500"), G::MaxTsdr, 6},
        {Kw("MAXTSDR_1.5M"), G::MaxTsdr, 7},
        {Kw("MAXTSDR_3M"), G::MaxTsdr, 8},
        {Kw("MAXTSDR_6M"), G::MaxTsdr, 9},
        {Kw("MAXTSDR_12M"), G::MaxTsdr, 10},
        {Kw("FREEZE_MODE_SUPP"), G::Flag, 0},
        {Kw("SYNC_MODE_SUPP"), G::Flag, 1},
        {Kw("AUTO_BAUD_SUPP"), G::Flag, 2},
        {Kw("SET_SLAVE_ADD_SUPP"), G::Flag, 3},
        {Kw("FAIL_SAFE"), G::Flag, 4},
        {Kw("EXT_USER_PRM_DATA_REF"), G::ExtUserPrmDataRef, 0},
    };

    // The keywords of the table grouped by their first character, each group
    // in table order, so a line is tested only against keywords that can match.
    struct GeneralIndex {
        // One slot for each ASCII character, as some keywords begin with a digit. The pointers
        // refer to the static table and therefore stay valid.
        std::array<std::vector<const GeneralKeyword *>, 128> byFirst;
        GeneralIndex()
        {
            for (const GeneralKeyword &k : kGeneral)
                byFirst[static_cast<unsigned char>(k.text.front().toLatin1()) & 0x7F].push_back(&k);
        }
    };

    void generalLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        // Built on the first call and shared by all decoders from then on.
        static const GeneralIndex index;
        const char16_t first = asciiUpper(line.front().unicode());
        // No keyword starts with a character outside ASCII, and the test keeps the array access
        // below within its 128 slots.
        if (first >= 128)
            return;
        for (const GeneralKeyword *kp : index.byFirst[first]) {
            const GeneralKeyword &k = *kp;
            if (!startsWithKeyword(line, k.text))
                continue;
            // The shorter keyword is also the beginning of this one. Without the exclusion,
            // "User_Prm_Data_Len = 5" would be taken as a byte list and put a 5 at offset 0 of the
            // parameters.
            if (k.action == G::UserPrmData && startsWithKeyword(line, Kw("USER_PRM_DATA_LEN")))
                continue;
            general(k, line, lineNo);
            return;
        }
    }

    void general(const GeneralKeyword &k, QStringView line, int lineNo)
    {
        const auto value = [line] { return valueOf(line); };
        // A missing or unreadable number is stored as 0 by the cases that use this.
        const auto num = [line] { return gsdToInt32(valueOf(line)).value_or(0); };
        switch (k.action) {
        case G::GsdRevision:
            m.gsdRevision = static_cast<std::uint8_t>(num());
            break;
        case G::VendorName:
            m.vendorName = value().toString();
            break;
        case G::ModelName:
            m.modelName = value().toString();
            break;
        case G::RevisionNumber:
            m.revisionNumber = static_cast<std::uint8_t>(num());
            break;
        case G::Revision:
            m.revision = value().toString();
            break;
        case G::IdentNumber:
            m.identNumber = static_cast<std::uint16_t>(num());
            break;
        case G::ProtocolIdent:
            m.protocolIdent = static_cast<std::uint8_t>(num());
            break;
        case G::StationType:
            m.stationType = static_cast<std::uint8_t>(num());
            break;
        case G::HardwareRelease:
            m.hardwareRelease = value().toString();
            break;
        case G::SoftwareRelease:
            m.softwareRelease = value().toString();
            break;
        case G::MinSlaveInterval:
            m.minSlaveInterval = static_cast<std::uint16_t>(num());
            break;
        case G::MaxModule:
            m.maxModules = static_cast<std::uint8_t>(num());
            break;
        case G::MaxInputLen:
            m.maxInputLen = num();
            break;
        case G::MaxOutputLen:
            m.maxOutputLen = num();
            break;
        case G::MaxUserPrmDataLen:
            m.maxUserPrmDataLen = static_cast<std::uint8_t>(num());
            break;
        case G::MaxDataLen:
            m.maxDataLen = num();
            break;
        case G::FmsSupported:
            m.fmsSupported = static_cast<std::uint8_t>(num());
            break;
        case G::ExtUserPrmDataConst:
            // The same keyword inside a module block belongs to that module and is handled by
            // moduleLine.
            if (!insideModuleGeneral) {
                const std::int32_t s = constantBlock(line, lineNo);
                const std::int32_t end = storeAt(m.defaultUserPrmBytes, s, lineNo, line);
                m.userPrmConstStart = s;
                // Several lines may fill different parts of the array, so the length only grows
                // here: constants ending at 7 followed by others ending at 4 leave it at 7.
                m.userPrmLength = std::max(m.userPrmLength, end);
            }
            break;
        case G::UserPrmData:
            if (!insideModuleGeneral) {
                decodeByteList(value(), lineNo, line);
                const std::int32_t end = storeAt(m.defaultUserPrmBytes, 0, lineNo, line);
                // This keyword has no offset of its own; its bytes begin at 0.
                m.userPrmConstStart = 0;
                m.userPrmLength = std::max(m.userPrmLength, end);
            }
            break;
        case G::Module:
            insideModuleGeneral = true;
            break;
        case G::EndModule:
            insideModuleGeneral = false;
            break;
        case G::BaudRateSupported:
            // Only the number 1 sets the flag. Any other number and an unreadable value clear it.
            m.*kGsdBaudRateSupport[k.index] = gsdToInt32(value()) == 1;
            break;
        case G::MaxTsdr:
            // An unreadable value or one that does not fit 16 bits leaves the member as it was.
            if (const auto v = gsdToInt32(value()); v && *v >= 0 && *v <= 65535)
                m.*kGsdMaxTsdr[k.index] = static_cast<std::uint16_t>(*v);
            break;
        case G::Flag:
            m.*kGsdFeatureFlags[k.index] = gsdToInt32(value()) == 1;
            break;
        case G::ExtUserPrmDataRef:
            if (!insideModuleGeneral)
                m.prmReferences.append(reference(line));
            break;
        }
    }

    // --- moduleLine -------------------------------------------------------

    void openModule(QStringView line, int lineNo)
    {
        // Starts from a fresh module so that nothing of a block that was dropped before remains in
        // it.
        module = GsdModule();
        qsizetype after = -1;
        const qsizetype q1 = line.indexOf(u'"');
        module.name = quoted(line, 0, &after).toString();
        QStringView rest;
        // The identifier bytes follow the closing quote, or the "=" when the line has no quote at
        // all. With an opening quote only, rest stays empty and the module gets no identifier
        // bytes. Module = "DI 8" 16 gives the name DI 8 and the single byte 16, which countIoBytes
        // counts as one input byte.
        if (after >= 0)
            rest = line.sliced(after);
        else if (q1 < 0)
            rest = line.sliced(line.indexOf(u'=') + 1);
        decodeByteList(gsdTrimmed(rest), lineNo, line);
        module.config.assign(list.bytes.begin(), list.bytes.begin() + list.count);
        module.configLength = list.count;
        // Counted for each module opened, including those left out later, so a reference depends
        // only on the order of the Module lines in the file.
        module.moduleReference = moduleCounter++;
        moduleRefused = list.count > kConfigBytesMax;
        if (moduleRefused)
            refuseModule(lineNo, line);
        // Set for a refused module too: its lines up to EndModule still have to be consumed as
        // part of a block.
        insideModule = true;
        moduleLineNo = lineNo;
        // Copied, because the view may lie in the buffer of a line joiner, which is reused before
        // a warning about the open module is given.
        moduleLineText = line.toString();
    }

    // A slave's whole configuration holds 244 identifier bytes; a module
    // that needs more can never be configured, so it stays out of the
    // catalogue (its reference number stays used).
    void refuseModule(int lineNo, QStringView line)
    {
        // After an overflow the list holds just its maximum, so the real number is not known and
        // only a lower bound can be named.
        const QString count = list.overflow ? QStringLiteral("more than %1").arg(kGsdByteListMax)
                                            : QString::number(list.count);
        warn(lineNo, line,
             QStringLiteral("module \"%1\" has %2 identifier bytes, more than the %3 of a slave's whole "
                            "configuration; the module is left out")
                 .arg(module.name, count)
                 .arg(kConfigBytesMax));
    }

    void dropOpenModule(const QString &why)
    {
        if (moduleRefused)
            return; // its refusal says it is left out
        warn(moduleLineNo, moduleLineText, QStringLiteral("module without EndModule is dropped (%1)").arg(why));
    }

    void moduleLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        // Outside a block only the line that opens one matters; everything else is left to
        // generalLine.
        if (!insideModule) {
            if (startsWithKeyword(line, Kw("MODULE")) && line.contains(u'='))
                openModule(line, lineNo);
            return;
        }
        if (startsWithKeyword(line, Kw("EXT_MODULE_PRM_DATA_LEN"))) {
            const std::int32_t len = gsdToInt32(valueOf(line)).value_or(0);
            // initModulePrmBytes copies this many bytes between two arrays of kGsdPrmBytes, so the
            // limit here keeps that copy inside both.
            module.prmLength = std::clamp(len, 0, kGsdPrmBytes);
            if (len != module.prmLength)
                warn(lineNo, line, QStringLiteral("the length must lie in 0..%1").arg(kGsdPrmBytes));
        } else if (startsWithKeyword(line, Kw("EXT_USER_PRM_DATA_CONST"))) {
            const std::int32_t s = constantBlock(line, lineNo);
            // The returned end is not used: unlike the slave's own parameters, a module takes its
            // length from Ext_Module_Prm_Data_Len and not from the bytes stored.
            storeAt(module.defaultPrmBytes, s, lineNo, line);
        } else if (startsWithKeyword(line, Kw("EXT_USER_PRM_DATA_REF"))) {
            module.prmReferences.append(reference(line));
        } else if (startsWithKeyword(line, Kw("ENDMODULE"))) {
            if (!moduleRefused)
                m.modules.push_back(std::move(module));
            // The object may just have been moved from, so it is replaced before it is used again.
            module = GsdModule();
            insideModule = false;
        } else if (startsWithKeyword(line, Kw("MODULE")) && line.contains(u'=')) {
            // A new Module line ends a block that was never closed: the open
            // module is dropped, its reference number stays used.
            dropOpenModule(QStringLiteral("a new Module follows at line %1").arg(lineNo));
            openModule(line, lineNo);
        }
    }

    // --- prmTextLine -------------------------------------------------------

    void prmTextLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        if (!insidePrmText) {
            if (startsWithKeyword(line, Kw("PRMTEXT"))) {
                prmText = ParameterTextList();
                prmText.number = gsdToInt32(valueOf(line)).value_or(0);
                insidePrmText = true;
                prmTextLineNo = lineNo;
                prmTextLineText = line.toString();
            }
            return;
        }
        // Inside a block just the Text lines and the end mark have an effect. Text(1) = "On" adds
        // the value 1 with the text On.
        if (startsWithKeyword(line, Kw("TEXT"))) {
            ParameterText v;
            v.value = number32(parenText(line));
            const qsizetype open = line.indexOf(u'(');
            // The search begins at the "(", so the quoted text is taken from behind the value and
            // not from the start of the line.
            v.text = gsdTrimmed(quoted(line, std::max<qsizetype>(open, 0))).toString();
            prmText.texts.append(std::move(v));
        } else if (startsWithKeyword(line, Kw("ENDPRMTEXT"))) {
            m.textLists.push_back(std::move(prmText));
            prmText = ParameterTextList();
            insidePrmText = false;
        }
    }

    // --- extUserPrmDataLine --------------------------------------------------

    static constexpr struct {
        Kw text;
        GsdDataType type;
    } kByteTypes[] = {
        {Kw("SIGNED8"), GsdSigned8},       {Kw("UNSIGNED8"), GsdUnsigned8}, {Kw("SIGNED16"), GsdSigned16},
        {Kw("UNSIGNED16"), GsdUnsigned16}, {Kw("SIGNED32"), GsdSigned32},   {Kw("UNSIGNED32"), GsdUnsigned32},
    };

    // The default and the allowed values after the type: "default min-max"
    // or "default v1,v2,...".
    void typeValues(QStringView rest, int lineNo, QStringView line)
    {
        ParameterDefinition &d = definition;
        rest = gsdTrimmed(rest);
        const qsizetype blank = indexOfBlank(rest);
        // The first blank ends the default. "5 0-10" gives the default 5 and the range 0 to 10.
        d.defaultValue = number64(blank < 0 ? rest : rest.first(blank));
        const QStringView values = blank < 0 ? QStringView() : gsdWithoutComment(rest.sliced(blank + 1));
        // The default is already split off, so its sign is not mistaken for a range: "-5 1,2"
        // still has a list of values. The list is decoded as bytes, so entries outside 0 to 255
        // are skipped.
        if (!values.contains(u'-')) {
            decodeByteList(values, lineNo, line);
            // With both limits at -1 there is no range; allowedValueCount then tells how many
            // single values there are, and 0 means that none are listed.
            d.minValue = -1;
            d.maxValue = -1;
            const int n = std::min(list.count, kGsdAllowedValuesMax);
            if (list.count > kGsdAllowedValuesMax)
                warn(lineNo, line,
                     QStringLiteral("more than %1 allowed values, the rest is dropped").arg(kGsdAllowedValuesMax));
            for (int i = 0; i < n; ++i)
                d.allowedValues[static_cast<size_t>(i)] = list.bytes[static_cast<size_t>(i)];
            d.allowedValueCount = static_cast<std::uint8_t>(n);
        } else {
            // Cannot be -1 here, as this branch is taken only when the text contains a "-".
            const qsizetype dash = rangeSeparator(values);
            d.minValue = number64(values.first(dash));
            d.maxValue = number64(values.sliced(dash + 1));
        }
    }

    // Warns about bit fields that do not fit their byte. A field without any valid bit keeps its
    // definition; its mask is 0, so writing it later changes nothing.
    void checkBitField(int lineNo, QStringView line)
    {
        ParameterDefinition &d = definition;
        if (d.dataType == GsdBit) {
            if (d.startBit > 7)
                warn(lineNo, line, QStringLiteral("the bit lies outside its byte and is ignored"));
            return;
        }
        if (d.startBit > 7 || d.stopBit < d.startBit) {
            warn(lineNo, line, QStringLiteral("the bit area covers no bit of its byte and is ignored"));
        } else if (d.stopBit > 7) {
            // The stored end is corrected as well, so the definition agrees with the mask in use:
            // 4 to 9 becomes 4 to 7.
            d.stopBit = 7;
            warn(lineNo, line, QStringLiteral("the bit area is wider than its byte, bits past 7 are dropped"));
        }
    }

    void extUserPrmDataLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        if (!insideDefinition) {
            if (startsWithKeyword(line, Kw("EXTUSERPRMDATA"))) {
                definition = ParameterDefinition();
                const qsizetype eq = line.indexOf(u'=');
                if (eq >= 0) {
                    const qsizetype q = line.indexOf(u'"', eq + 1);
                    // The number stands between the "=" and the name: ExtUserPrmData = 3 "Mode"
                    // gives the number 3 and the name Mode. Without a name, the rest of the line
                    // is used.
                    const QStringView number = q < 0 ? line.sliced(eq + 1) : line.sliced(eq + 1, q - eq - 1);
                    definition.number = number32(number);
                }
                definition.name = gsdTrimmed(quoted(line, 0)).toString();
                insideDefinition = true;
                definitionLineNo = lineNo;
                definitionLineText = line.toString();
            }
            return;
        }
        ParameterDefinition &d = definition;
        // Has to be tested before BIT, which is a prefix of it and would otherwise take every bit
        // area for a single bit.
        if (startsWithKeyword(line, Kw("BITAREA"))) {
            d.dataType = GsdBitArea;
            qsizetype close = -1;
            const QStringView bits = parenText(line, &close);
            const qsizetype dash = bits.indexOf(u'-');
            d.startBit = static_cast<std::uint8_t>(number32(dash < 0 ? bits : bits.first(dash)));
            d.stopBit = static_cast<std::uint8_t>(number32(dash < 0 ? QStringView() : bits.sliced(dash + 1)));
            // Uses startBit and stopBit, so it has to come after both are set.
            checkBitField(lineNo, line);
            typeValues(close < 0 ? QStringView() : line.sliced(close + 1), lineNo, line);
            return;
        }
        if (startsWithKeyword(line, Kw("BIT"))) {
            d.dataType = GsdBit;
            qsizetype close = -1;
            const auto bit = static_cast<std::uint8_t>(number32(parenText(line, &close)));
            d.startBit = bit;
            // A single bit is stored as an area of one bit, with the same start and end.
            d.stopBit = bit;
            checkBitField(lineNo, line);
            typeValues(close < 0 ? QStringView() : line.sliced(close + 1), lineNo, line);
            return;
        }
        // None of these names is the beginning of another, so their order in the table is free.
        for (const auto &t : kByteTypes) {
            if (startsWithKeyword(line, t.text)) {
                d.dataType = t.type;
                const qsizetype blank = indexOfBlank(line);
                typeValues(blank < 0 ? QStringView() : line.sliced(blank + 1), lineNo, line);
                return;
            }
        }
        if (startsWithKeyword(line, Kw("PRM_TEXT_REF"))) {
            d.textListNumber = gsdToInt32(valueOf(line)).value_or(0);
        } else if (startsWithKeyword(line, Kw("CHANGEABLE"))) {
            // Only the exact text 0 switches this off; any other text, even an empty one, means
            // true. valueOf removes a comment that the block lines still carry.
            d.changeable = valueOf(line) != QStringView(u"0");
        } else if (startsWithKeyword(line, Kw("VISIBLE"))) {
            d.visible = valueOf(line) != QStringView(u"0");
        } else if (startsWithKeyword(line, Kw("ENDEXTUSERPRMDATA"))) {
            m.definitions.push_back(std::move(definition));
            definition = ParameterDefinition();
            insideDefinition = false;
        }
    }

    // Blocks are added to the file only by their end keyword, so an open one needs no cleaning up
    // here, just a warning that quotes the line where it began.
    void finishBlocks()
    {
        if (insideModule)
            dropOpenModule(QStringLiteral("end of file"));
        if (insidePrmText)
            warn(prmTextLineNo, prmTextLineText, QStringLiteral("PrmText without EndPrmText is dropped"));
        if (insideDefinition)
            warn(definitionLineNo, definitionLineText,
                 QStringLiteral("ExtUserPrmData without EndExtUserPrmData is dropped"));
    }

    // --- merges -------------------------------------------------------------------

    void indexDefinitions()
    {
        definitionsByNumber.reserve(qsizetype(m.definitions.size()));
        // If a number is defined twice, the first definition counts, in agreement with
        // findDefinition.
        for (const ParameterDefinition &d : m.definitions)
            if (!definitionsByNumber.contains(d.number))
                definitionsByNumber.insert(d.number, &d);
    }

    // Usable only after indexDefinitions; a null result means that the file has no definition with
    // this number.
    const ParameterDefinition *find(std::int32_t ref) const { return definitionsByNumber.value(ref, nullptr); }

    // References do not record their line, so this warning identifies the parameter by its text
    // and owner; the owner is empty for the slave's own parameters.
    void warnOutside(const ParameterReference &r, const QString &owner)
    {
        m.addWarning(QStringLiteral("%1%2: the parameter lies outside offsets 0..%3, the bytes outside are dropped")
                         .arg(owner, refText(r))
                         .arg(kGsdPrmBytes - 1));
    }

    // Extends the parameter length over the referenced fields and enters their defaults on top of
    // the constants. Bits are only added here; writeUserPrmDefaults later sets the same fields
    // exactly, under their masks.
    void mergeUserPrmDefaults()
    {
        for (const ParameterReference &r : std::as_const(m.prmReferences)) {
            const ParameterDefinition *d = find(r.definitionNumber);
            if (!d)
                continue;
            const std::int64_t p = r.byteStart;
            const int width = widthOf(*d);
            if (!fieldInside(p, width))
                warnOutside(r, QString());
            // A field that starts outside is skipped completely, while one that starts inside and
            // crosses the end is still written as far as it fits.
            if (p < 0 || p >= kGsdPrmBytes)
                continue;
            auto &bytes = m.defaultUserPrmBytes;
            switch (d->dataType) {
            case GsdBit:
                if (d->defaultValue == 1 && d->startBit <= 7)
                    bytes[static_cast<size_t>(p)] |= static_cast<std::uint8_t>(1u << d->startBit);
                break;
            case GsdBitArea:
                if (d->defaultValue != 0)
                    bytes[static_cast<size_t>(p)] |= lowByteShifted(d->defaultValue, d->startBit);
                break;
            case GsdNoType:
                break;
            default:
                writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(d->defaultValue));
                break;
            }
            // The length reaches at least to the end of the field and never past the array: a
            // two-byte field at offset 4 makes it 6 or more.
            m.userPrmLength = std::max<std::int32_t>(m.userPrmLength,
                                                     std::int32_t(std::min<std::int64_t>(p + width, kGsdPrmBytes)));
        }
    }

    // Runs after the walk has stored the module's constants, so a referenced default replaces the
    // constant bytes it covers. References without a definition are passed over.
    void writeModulePrmDefaults()
    {
        for (GsdModule &module : m.modules) {
            for (const ParameterReference &r : std::as_const(module.prmReferences)) {
                const ParameterDefinition *d = find(r.definitionNumber);
                if (d && !writeDefaultMasked(module.defaultPrmBytes, r.byteStart, *d))
                    warnOutside(r, QStringLiteral("module \"%1\": ").arg(module.name));
            }
        }
    }

    // Copies just the declared length, so defaults stored behind it do not reach the working
    // bytes.
    void initModulePrmBytes()
    {
        for (GsdModule &module : m.modules)
            std::copy_n(module.defaultPrmBytes.begin(), module.prmLength, module.prmBytes.begin());
    }

    void writeUserPrmDefaults()
    {
        // The removal has to come first: the loop below dereferences the result of find without a
        // test.
        m.prmReferences.removeIf([this](const ParameterReference &r) { return find(r.definitionNumber) == nullptr; });
        for (const ParameterReference &r : std::as_const(m.prmReferences))
            writeDefaultMasked(m.defaultUserPrmBytes, r.byteStart, *find(r.definitionNumber));
    }

    // The length is at most kGsdPrmBytes, because storeAt and the merge never return or set more,
    // which keeps the copy inside both arrays.
    void initUserPrmBytes() { std::copy_n(m.defaultUserPrmBytes.begin(), m.userPrmLength, m.userPrmBytes.begin()); }

    GsdFile &m;
    QStringList *warnings = &m.m_warnings; // where warn() puts its warnings
    ByteList list;

    // The general pass keeps its own module state, separate from insideModule, to hold the
    // parameter keywords of module blocks away from the slave's parameters.
    bool insideModuleGeneral = false;

    bool insideModule = false;
    bool moduleRefused = false; // the open module has too many identifier bytes
    GsdModule module;
    std::int32_t moduleCounter = 1;
    int moduleLineNo = 0;
    QString moduleLineText;

    bool insidePrmText = false;
    ParameterTextList prmText;
    int prmTextLineNo = 0;
    QString prmTextLineText;

    bool insideDefinition = false;
    ParameterDefinition definition;
    int definitionLineNo = 0;
    QString definitionLineText;

    // Points to elements of the file's definitions, so that list must not change from
    // indexDefinitions to the end of the run.
    QHash<std::int32_t, const ParameterDefinition *> definitionsByNumber;
};

// ---------------------------------------------------------------------------

void GsdLines::assign(QString text)
{
    m_text = std::move(text);
    m_lines.clear();
    // Assumes about 32 characters per line; a wrong guess only costs a reallocation or some
    // memory.
    m_lines.reserve(size_t(m_text.size() / 32 + 1));
    const QChar *chars = m_text.constData();
    const qsizetype n = m_text.size();
    qsizetype start = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = chars[i].unicode();
        // The first comparison settles nearly all characters at once, as printable ones lie above
        // the carriage return.
        if (c > u'\r' || (c != u'\n' && c != u'\r'))
            continue;
        // Lines are recorded as start and length in m_text. Empty ones are kept too, since the
        // line numbers in warnings are counted from this list.
        m_lines.push_back({start, i - start});
        // CR LF is one line end, while a lone CR or LF also ends a line. Without skipping the LF,
        // each such pair would add an empty line and shift the numbers.
        if (c == u'\r' && i + 1 < n && chars[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    // Text behind the last line end forms a line of its own; a file ending in a line break gets no
    // extra empty line.
    if (start < n)
        m_lines.push_back({start, n - start});
}

void GsdLines::clear()
{
    m_text.clear();
    m_lines.clear();
}

// Brings the decoded fields to their state before a file is read. The decoder appends to lists and
// only raises the parameter length, so a decoded field not reset here would carry values from the
// previous file over. filePath and selectedModules are left as they are.
void GsdFile::resetDecoded()
{
    fileLines.clear();
    modules.clear();
    textLists.clear();
    definitions.clear();
    gsdRevision = 0;
    vendorName.clear();
    modelName.clear();
    revision.clear();
    identNumber = 0;
    protocolIdent = 0;
    stationType = 0;
    hardwareRelease.clear();
    softwareRelease.clear();
    minSlaveInterval = 0;
    maxModules = 1;
    // The value -1 marks a length that the file does not give, so that a stated 0 can be told from
    // it.
    maxInputLen = -1;
    maxOutputLen = -1;
    maxUserPrmDataLen = 0;
    revisionNumber = 0;
    maxDataLen = -1;
    fmsSupported = 0;
    for (bool GsdFile::*f : kGsdBaudRateSupport)
        this->*f = false;
    for (bool GsdFile::*f : kGsdFeatureFlags)
        this->*f = false;
    for (std::uint16_t GsdFile::*f : kGsdMaxTsdr)
        this->*f = 0;
    userPrmConstStart = 0;
    userPrmLength = 0;
    defaultUserPrmBytes.fill(0);
    userPrmBytes.fill(0);
    prmReferences.clear();
    m_error = Error::NoError;
    m_errorString.clear();
    m_warnings.clear();
}

// Expects the fields to be reset and fileLines to be filled; the decoder itself clears neither.
void GsdFile::decodeLines() { GsdDecoder(*this).run(); }

bool GsdFile::parse(const QString &fileName)
{
    filePath = fileName;
    return decodeFile();
}

// Decodes text that is already in memory and leaves filePath alone. The result is true for any
// text, as problems in the content show up only as warnings.
bool GsdFile::parseData(QStringView text)
{
    resetDecoded();
    fileLines.assign(text.toString());
    decodeLines();
    return true;
}

std::unique_ptr<GsdFile> GsdFile::clone() const { return std::unique_ptr<GsdFile>(new GsdFile(*this)); }

// Records the error and returns false, so that a caller can fail and return in one statement.
bool GsdFile::fail(Error error, const QString &message)
{
    m_error = error;
    m_errorString = message;
    return false;
}

bool GsdFile::decodeFile()
{
    // Done before the first check, so a failed read leaves an empty description and not that of
    // the previous file.
    resetDecoded();
    const QFileInfo info(filePath);
    if (filePath.isEmpty() || !info.exists())
        return fail(Error::FileNotFound, QStringLiteral("The GSD file %1 does not exist").arg(filePath));
    // Refuses an oversized file before it is opened.
    if (const FileResult sized = checkFileSize(filePath, kGsdFileLimit); !sized)
        return fail(Error::FileTooLarge, sized.message);
    QFile file(filePath);
    // A directory also exists, so it passes the first check and is turned away here with a text of
    // its own.
    if (!info.isFile() || !file.open(QIODevice::ReadOnly))
        return fail(Error::FileUnreadable,
                    QStringLiteral("Cannot read the GSD file %1: %2")
                        .arg(filePath, info.isFile() ? file.errorString() : QStringLiteral("not a file")));
    QByteArray bytes;
    // The limit applies again while reading, because the file can grow after its size was checked.
    // The error state of the device tells a read failure from an exceeded limit.
    if (const FileResult read = readWithinLimit(file, kGsdFileLimit, bytes); !read)
        return fail(file.error() != QFileDevice::NoError ? Error::FileUnreadable : Error::FileTooLarge, read.message);
    fileLines.assign(decodeTextFile(bytes));
    decodeLines();
    return true;
}

// ---------------------------------------------------------------------------

std::optional<GsdModule> GsdFile::copyModule(qsizetype index) const
{
    // Returns a copy, so changing its parameter values leaves the entry in modules untouched.
    if (index < 0 || index >= qsizetype(modules.size()))
        return std::nullopt;
    return modules[static_cast<size_t>(index)];
}

// References and positions differ once a module has been left out: if the second of three is
// refused, references 1 and 3 are at positions 0 and 1.
int GsdFile::indexOfModule(std::int32_t moduleReference) const
{
    for (size_t i = 0; i < modules.size(); ++i)
        if (modules[i].moduleReference == moduleReference)
            return int(i);
    return -1;
}

// The pointer leads into definitions and becomes invalid when the file is decoded again.
const ParameterDefinition *GsdFile::findDefinition(std::int32_t number) const
{
    for (const ParameterDefinition &d : definitions)
        if (d.number == number)
            return &d;
    return nullptr;
}

// Looks through all lists with this number and keeps the last match, so a later entry overrides an
// earlier one. The result is empty when there is no match.
QString GsdFile::valueText(std::int32_t number, std::int32_t value) const
{
    QString text;
    for (const ParameterTextList &t : textLists) {
        if (t.number != number)
            continue;
        for (const ParameterText &v : t.texts)
            if (v.value == value)
                text = v.text;
    }
    return text;
}

namespace {

std::int64_t getValue(const GsdPrmBytes &bytes, const ParameterReference &r, const ParameterDefinition &d)
{
    const std::int64_t p = r.byteStart;
    const int width = widthOf(d);
    // A field that is only partly inside reads as 0; no value is put together from the bytes that
    // remain.
    if (d.dataType == GsdNoType || !fieldInside(p, width))
        return 0;
    switch (d.dataType) {
    case GsdBit:
    case GsdBitArea:
        if (d.startBit > 7)
            return 0;
        // The reverse of writing: with bits 2 to 4, the byte 0xF7 gives 0xF7 & 0x1C = 0x14,
        // shifted back to 5.
        return (bytes[static_cast<size_t>(p)] & d.bitMask()) >> d.startBit;
    default:
        return static_cast<std::int64_t>(readBigEndian(bytes, p, width));
    }
}

void setValue(GsdPrmBytes &bytes, std::int64_t newValue, const ParameterReference &r, const ParameterDefinition &d)
{
    const std::int64_t p = r.byteStart;
    const int width = widthOf(d);
    // Stricter than writeDefaultMasked: a field crossing the end of the array is not written at
    // all, so no half of a value is stored.
    if (d.dataType == GsdNoType || !fieldInside(p, width))
        return;
    switch (d.dataType) {
    case GsdBit:
    case GsdBitArea: {
        const std::uint8_t m = d.bitMask();
        // Also protects the shift below, since a mask other than 0 guarantees a start bit of at
        // most 7.
        if (m == 0)
            return;
        auto &b = bytes[static_cast<size_t>(p)];
        // Bits of the value that do not fit the field are lost under the mask: 9 in bits 2 to 4
        // becomes 0x24 & 0x1C = 0x04, which reads back as 1.
        const auto shifted = static_cast<std::uint8_t>((static_cast<std::uint64_t>(newValue) << d.startBit) & 0xFF);
        b = static_cast<std::uint8_t>((b & ~m) | (shifted & m));
        break;
    }
    default:
        writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(newValue));
        break;
    }
}

} // namespace

std::int64_t GsdFile::modulePrmValue(const GsdModule &module, const ParameterReference &reference,
                                     const ParameterDefinition &definition) const
{
    return getValue(module.prmBytes, reference, definition);
}

// Changes the module passed in and nothing in this object, hence const. The module's defaults stay
// as decoded.
void GsdFile::setModulePrmValue(std::int64_t newValue, GsdModule &module, const ParameterReference &reference,
                                const ParameterDefinition &definition) const
{
    setValue(module.prmBytes, newValue, reference, definition);
}

std::int64_t GsdFile::userPrmValue(const ParameterReference &reference, const ParameterDefinition &definition) const
{
    return getValue(userPrmBytes, reference, definition);
}

void GsdFile::setUserPrmValue(std::int64_t newValue, const ParameterReference &reference,
                              const ParameterDefinition &definition)
{
    setValue(userPrmBytes, newValue, reference, definition);
}

void GsdFile::moveModule(qsizetype position, qsizetype newPosition)
{
    const auto n = qsizetype(selectedModules.size());
    // Positions outside the selection and a move to the same place are ignored without notice.
    if (position < 0 || position >= n || newPosition < 0 || newPosition >= n || position == newPosition)
        return;
    const auto first = selectedModules.begin();
    // A rotation shifts the modules in between by one and keeps their order. In A B C D, moving 3
    // to 1 gives A D B C, and moving 0 to 2 gives B C A D.
    if (newPosition < position)
        std::rotate(first + newPosition, first + position, first + position + 1);
    else
        std::rotate(first + position, first + position + 1, first + newPosition + 1);
}

// Counts the selected modules and not the catalogue, so a module selected twice counts twice.
std::int32_t GsdFile::usedInputBytes() const
{
    std::int32_t sum = 0;
    for (const GsdModule &module : selectedModules)
        sum += module.inputBytes();
    return sum;
}

std::int32_t GsdFile::usedOutputBytes() const
{
    std::int32_t sum = 0;
    for (const GsdModule &module : selectedModules)
        sum += module.outputBytes();
    return sum;
}

} // namespace gw
