#include "profibus/gsd_file.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLatin1StringView>

#include <algorithm>
#include <array>
#include <vector>

#include "app/text_codec.h"
#include "profibus/gsd_number.h"

namespace gw {

namespace {

using Kw = QLatin1StringView;

constexpr char16_t asciiUpper(char16_t c) { return c >= u'a' && c <= u'z' ? char16_t(c - 32) : c; }

// Keyword test on the upper-case copy of the line (ASCII letters only): the
// line begins with the keyword.
bool startsWithKeyword(QStringView line, Kw keyword)
{
    const qsizetype n = keyword.size();
    if (line.size() < n)
        return false;
    for (qsizetype i = 0; i < n; ++i)
        if (asciiUpper(line[i].unicode()) != char16_t(static_cast<unsigned char>(keyword.data()[i])))
            return false;
    return true;
}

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
    return eq < 0 ? QStringView() : Get_String_GSD(line.sliced(eq + 1));
}

std::int32_t number32(QStringView text, std::int32_t fallback = 0)
{
    return gsdToInt32(Get_String_GSD(text)).value_or(fallback);
}

std::int64_t number64(QStringView text, std::int64_t fallback = 0)
{
    return gsdToInt64(Get_String_GSD(text)).value_or(fallback);
}

// The text between the first "(" and the next ")"; `close` receives the
// position of that ")" (-1 when there is none).
QStringView parenText(QStringView line, qsizetype *close = nullptr)
{
    const qsizetype open = line.indexOf(u'(');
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
    if (i < values.size() && (values[i] == u'-' || values[i] == u'+')) {
        const qsizetype next = values.indexOf(u'-', i + 1);
        if (next >= 0)
            return next;
    }
    return values.indexOf(u'-');
}

int widthOf(const TExtUserPrmData &d)
{
    switch (d.Data_Type_Value) {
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
        const std::int64_t at = p + k;
        if (at < 0 || at >= kGsdPrmBytes) {
            inside = false;
            continue;
        }
        bytes[static_cast<size_t>(at)] = static_cast<std::uint8_t>(value >> (8 * (width - 1 - k)));
    }
    return inside;
}

std::uint64_t readBigEndian(const GsdPrmBytes &bytes, std::int64_t p, int width)
{
    std::uint64_t value = 0;
    for (int k = 0; k < width; ++k) {
        const std::int64_t at = p + k;
        const std::uint8_t b = at >= 0 && at < kGsdPrmBytes ? bytes[static_cast<size_t>(at)] : 0;
        value = (value << 8) | b;
    }
    return value;
}

bool fieldInside(std::int64_t p, int width) { return p >= 0 && p + width <= kGsdPrmBytes; }

// Writes a definition's default at p with the masks of its bit field.
bool writeDefaultMasked(GsdPrmBytes &bytes, std::int64_t p, const TExtUserPrmData &d)
{
    const int width = widthOf(d);
    switch (d.Data_Type_Value) {
    case GsdBit:
    case GsdBitArea:
        if (p >= 0 && p < kGsdPrmBytes) {
            const std::uint8_t m = d.bitMask();
            auto &b = bytes[static_cast<size_t>(p)];
            b = static_cast<std::uint8_t>((b & ~m) | (lowByteShifted(d.Default_Value, d.StartBit) & m));
        }
        break;
    case GsdSigned8:
    case GsdUnsigned8:
    case GsdSigned16:
    case GsdUnsigned16:
    case GsdSigned32:
    case GsdUnsigned32:
        writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(d.Default_Value));
        break;
    default:
        break;
    }
    return fieldInside(p, width);
}

QString refText(const TExt_User_Prm_Data_Ref &r)
{
    return QStringLiteral("Ext_User_Prm_Data_Ref(%1) = %2").arg(r.Byte_Start).arg(r.Ref_Prm_Data);
}

} // namespace

// ---------------------------------------------------------------------------

GsdIoCount Count_IO(const GsdConfigBytes &config, std::int32_t len)
{
    GsdIoCount io;
    const auto byteAt = [&config](std::int64_t i) -> std::uint8_t {
        return i >= 0 && i < kGsdConfigBytes ? config[static_cast<size_t>(i)] : 0;
    };
    const std::int64_t count = std::clamp<std::int32_t>(len, 0, kGsdConfigBytes);
    std::int64_t i = 0;
    while (i < count) {
        const std::uint8_t b = byteAt(i);
        if (b <= 0x0F) {
            i += 1 + (b & 0x0F);
        } else if (b & 0x30) {
            std::int32_t n = (b & 0x0F) + 1;
            if (b & 0x40)
                n *= 2;
            if (b & 0x10)
                io.Byte_In += n;
            if (b & 0x20)
                io.Byte_Out += n;
            i += 1;
        } else {
            // Special identifier: length bytes follow (output first when both).
            const int kind = b >> 6;
            const bool hasOut = kind == 2 || kind == 3;
            const bool hasIn = kind == 1 || kind == 3;
            std::int64_t at = i + 1;
            const auto lengthOf = [&](std::uint8_t l) {
                std::int32_t n = (l & 0x3F) + 1;
                return (l & 0x40) ? n * 2 : n;
            };
            if (hasOut)
                io.Byte_Out += lengthOf(byteAt(at++));
            if (hasIn)
                io.Byte_In += lengthOf(byteAt(at++));
            i = at + (b & 0x0F);
        }
    }
    return io;
}

std::uint8_t TExtUserPrmData::bitMask() const
{
    if (Data_Type_Value == GsdBit)
        return StartBit <= 7 ? static_cast<std::uint8_t>(1u << StartBit) : 0;
    if (Data_Type_Value == GsdBitArea) {
        if (StartBit > 7 || StopBit < StartBit)
            return 0;
        const int high = std::min<int>(StopBit, 7);
        const int k = high - StartBit + 1;
        return static_cast<std::uint8_t>(((1u << k) - 1u) << StartBit);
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
    explicit GsdDecoder(TGSD_File &m) : m(m) {}

    void run()
    {
        // The block passes run first: their walk also counts the EndModule
        // lines, which bound the catalogue, so it is allocated once.
        walk(false);
        m.Modules_List.reserve(endModuleLines);
        walk(true);
        finishBlocks();
        indexDefinitions();
        Get_Default_User_Prm_From_ExtUserPrmData();
        if (m.Max_User_Prm_Data_Len != 0 && m.Max_User_Prm_Data_Len < m.Len_Ext_Prm_Data_Const)
            m.Len_Ext_Prm_Data_Const = m.Max_User_Prm_Data_Len;
        Set_Module_Prm_Defaults();
        Init_Module_Prm_Modify();
        Set_User_Prm_Defaults();
        Init_User_Prm_Modify();
    }

private:
    struct ByteList {
        std::array<std::uint8_t, kGsdByteListMax> bytes{}; // app_Decode_Bytes
        int count = 0;
        bool overflow = false;
    };

    void warn(int lineNo, QStringView line, const QString &problem)
    {
        constexpr qsizetype kQuoteMax = 160;
        QString quote = line.size() > kQuoteMax ? line.first(kQuoteMax).toString() + QStringLiteral("...") : line.toString();
        m.addWarning(QStringLiteral("line %1: \"%2\": %3").arg(lineNo).arg(quote, problem));
    }

    // --- walking ------------------------------------------------------------

    static QStringView prepare(QStringView raw, bool cut) { return cut ? Get_String_GSD(raw) : gsdTrimmed(raw); }

    void walk(bool cut)
    {
        const QStringList &lines = m.File_GSD;
        const qsizetype n = lines.size();
        QString joined;
        for (qsizetype i = 0; i < n;) {
            const int lineNo = int(i) + 1;
            QStringView line = prepare(lines[i++], cut);
            if (line.endsWith(u'\\')) {
                // Continuation: the next lines are appended while the line
                // ends with "\"; on the last line the mark just ends it.
                joined = line.chopped(1).toString();
                while (i < n) {
                    const QStringView next = prepare(lines[i++], cut);
                    if (!next.endsWith(u'\\')) {
                        joined += next;
                        break;
                    }
                    joined += next.chopped(1);
                }
                line = joined;
            }
            if (cut) {
                generalLine(line, lineNo);
                moduleLine(line, lineNo);
            } else {
                if (startsWithKeyword(line, Kw("ENDMODULE")))
                    ++endModuleLines;
                prmTextLine(line, lineNo);
                extUserPrmDataLine(line, lineNo);
            }
        }
    }

    // --- byte lists -----------------------------------------------------------

    void Decode_Byte_List(QStringView text, int lineNo, QStringView line)
    {
        list.count = 0;
        list.overflow = false;
        if (text.isEmpty())
            return;
        for (QStringView item : text.tokenize(u',')) {
            const std::int32_t value = gsdToInt32(gsdTrimmed(item)).value_or(1000);
            if (value < 0 || value > 255)
                continue;
            if (list.count == kGsdByteListMax) {
                list.overflow = true;
                break;
            }
            list.bytes[static_cast<size_t>(list.count++)] = static_cast<std::uint8_t>(value);
        }
        if (list.overflow)
            warn(lineNo, line, QStringLiteral("more than %1 bytes in the list, the rest is dropped").arg(kGsdByteListMax));
    }

    // Stores the list at offsets s.. of a parameter array; returns the end
    // of what was stored (0 when nothing fits).
    std::int32_t storeAt(GsdPrmBytes &bytes, std::int32_t s, int lineNo, QStringView line)
    {
        bool dropped = false;
        std::int32_t end = 0;
        for (int k = 0; k < list.count; ++k) {
            const std::int64_t at = std::int64_t(s) + k;
            if (at < 0 || at >= kGsdPrmBytes) {
                dropped = true;
                continue;
            }
            bytes[static_cast<size_t>(at)] = list.bytes[static_cast<size_t>(k)];
            end = static_cast<std::int32_t>(at + 1);
        }
        if (dropped)
            warn(lineNo, line, QStringLiteral("bytes outside offsets 0..%1 are dropped").arg(kGsdPrmBytes - 1));
        return end;
    }

    // Ext_User_Prm_Data_Const(s) = list; returns s and leaves the bytes in `list`.
    std::int32_t constantBlock(QStringView line, int lineNo)
    {
        const std::int32_t s = number32(parenText(line));
        Decode_Byte_List(Get_String_GSD(afterEqualsFollowingParen(line)), lineNo, line);
        return s;
    }

    TExt_User_Prm_Data_Ref reference(QStringView line)
    {
        TExt_User_Prm_Data_Ref r;
        r.Byte_Start = number32(parenText(line));
        r.Ref_Prm_Data = number32(afterEqualsFollowingParen(line));
        return r;
    }

    // --- Decode_General ---------------------------------------------------------

    enum class G {
        GsdRevision, VendorName, ModelName, RevisionNumber, Revision, IdentNumber, ProtocolIdent, StationType,
        HardwareRelease, SoftwareRelease, MinSlaveIntervall, MaxModule, MaxInputLen, MaxOutputLen,
        MaxUserPrmDataLen, MaxDataLen, FmsSupp, ExtUserPrmDataConst, UserPrmData, Module, EndModule, Supp, Tsdr,
        Flag, ExtUserPrmDataRef,
    };

    struct GeneralKeyword {
        Kw text;
        G action;
        int index;
    };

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
        {Kw("MIN_SLAVE_INTERVALL"), G::MinSlaveIntervall, 0},
        {Kw("MAX_MODULE"), G::MaxModule, 0},
        {Kw("MAX_INPUT_LEN"), G::MaxInputLen, 0},
        {Kw("MAX_OUTPUT_LEN"), G::MaxOutputLen, 0},
        {Kw("MAX_USER_PRM_DATA_LEN"), G::MaxUserPrmDataLen, 0},
        {Kw("MAX_DATA_LEN"), G::MaxDataLen, 0},
        {Kw("FMS_SUPP"), G::FmsSupp, 0},
        {Kw("EXT_USER_PRM_DATA_CONST"), G::ExtUserPrmDataConst, 0},
        {Kw("USER_PRM_DATA"), G::UserPrmData, 0},
        {Kw("MODULE"), G::Module, 0},
        {Kw("ENDMODULE"), G::EndModule, 0},
        {Kw("9.6_SUPP"), G::Supp, 0},
        {Kw("19.2_SUPP"), G::Supp, 1},
        {Kw("31.25_SUPP"), G::Supp, 2},
        {Kw("45.45_SUPP"), G::Supp, 3},
        {Kw("93.75_SUPP"), G::Supp, 4},
        {Kw("187.5_SUPP"), G::Supp, 5},
        {Kw("500_SUPP"), G::Supp, 6},
        {Kw("1.5M_SUPP"), G::Supp, 7},
        {Kw("3M_SUPP"), G::Supp, 8},
        {Kw("6M_SUPP"), G::Supp, 9},
        {Kw("12M_SUPP"), G::Supp, 10},
        {Kw("MAXTSDR_9.6"), G::Tsdr, 0},
        {Kw("MAXTSDR_19.2"), G::Tsdr, 1},
        {Kw("MAXTSDR_31.25"), G::Tsdr, 2},
        {Kw("MAXTSDR_45.45"), G::Tsdr, 3},
        {Kw("MAXTSDR_93.75"), G::Tsdr, 4},
        {Kw("MAXTSDR_187.5"), G::Tsdr, 5},
        {Kw("MAXTSDR_500"), G::Tsdr, 6},
        {Kw("MAXTSDR_1.5M"), G::Tsdr, 7},
        {Kw("MAXTSDR_3M"), G::Tsdr, 8},
        {Kw("MAXTSDR_6M"), G::Tsdr, 9},
        {Kw("MAXTSDR_12M"), G::Tsdr, 10},
        {Kw("FREEZE_MODE_SUPP"), G::Flag, 0},
        {Kw("SYNC_MODE_SUPP"), G::Flag, 1},
        {Kw("AUTO_BAUD_SUPP"), G::Flag, 2},
        {Kw("SET_SLAVE_ADD_SUPP"), G::Flag, 3},
        {Kw("FAIL_SAFE"), G::Flag, 4},
        {Kw("EXT_USER_PRM_DATA_REF"), G::ExtUserPrmDataRef, 0},
    };

    static constexpr bool TGSD_File::*kSupp[] = {
        &TGSD_File::supp__9600, &TGSD_File::supp_19200, &TGSD_File::supp_31K25, &TGSD_File::supp_45K45,
        &TGSD_File::supp_93K75, &TGSD_File::supp_187K5, &TGSD_File::supp__500K, &TGSD_File::supp___1M5,
        &TGSD_File::supp____3M, &TGSD_File::supp____6M, &TGSD_File::supp___12M,
    };
    static constexpr std::uint16_t TGSD_File::*kTsdr[] = {
        &TGSD_File::MaxTsdr__9600, &TGSD_File::MaxTsdr_19200, &TGSD_File::MaxTsdr_31K25, &TGSD_File::MaxTsdr_45K45,
        &TGSD_File::MaxTsdr_93K75, &TGSD_File::MaxTsdr_187K5, &TGSD_File::MaxTsdr__500K, &TGSD_File::MaxTsdr___1M5,
        &TGSD_File::MaxTsdr____3M, &TGSD_File::MaxTsdr____6M, &TGSD_File::MaxTsdr___12M,
    };
    static constexpr bool TGSD_File::*kFlags[] = {
        &TGSD_File::Freeze_Mode_supp, &TGSD_File::Sync_Mode_supp, &TGSD_File::Auto_Baud_supp,
        &TGSD_File::Set_Slave_Add_supp, &TGSD_File::Fail_Safe,
    };

    // The keywords of the table grouped by their first character, each group
    // in table order, so a line is tested only against keywords that can match.
    struct GeneralIndex {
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
        static const GeneralIndex index;
        const char16_t first = asciiUpper(line.front().unicode());
        if (first >= 128)
            return;
        for (const GeneralKeyword *kp : index.byFirst[first]) {
            const GeneralKeyword &k = *kp;
            if (!startsWithKeyword(line, k.text))
                continue;
            if (k.action == G::UserPrmData && startsWithKeyword(line, Kw("USER_PRM_DATA_LEN")))
                continue;
            general(k, line, lineNo);
            return;
        }
    }

    void general(const GeneralKeyword &k, QStringView line, int lineNo)
    {
        const auto value = [line] { return valueOf(line); };
        const auto num = [line] { return gsdToInt32(valueOf(line)).value_or(0); };
        switch (k.action) {
        case G::GsdRevision: m.GSD_Revision = static_cast<std::uint8_t>(num()); break;
        case G::VendorName: m.Vendor_Name = value().toString(); break;
        case G::ModelName: m.Model_Name = value().toString(); break;
        case G::RevisionNumber: m.Revision_Number = static_cast<std::uint8_t>(num()); break;
        case G::Revision: m.Revision = value().toString(); break;
        case G::IdentNumber: m.Ident_Number = static_cast<std::uint16_t>(num()); break;
        case G::ProtocolIdent: m.Protocol_Ident = static_cast<std::uint8_t>(num()); break;
        case G::StationType: m.Station_Type = static_cast<std::uint8_t>(num()); break;
        case G::HardwareRelease: m.Hardware_Release = value().toString(); break;
        case G::SoftwareRelease: m.Software_Release = value().toString(); break;
        case G::MinSlaveIntervall: m.Min_Slave_Intervall = static_cast<std::uint16_t>(num()); break;
        case G::MaxModule: m.Max_Module = static_cast<std::uint8_t>(num()); break;
        case G::MaxInputLen: m.Max_Input_Len = num(); break;
        case G::MaxOutputLen: m.Max_Output_Len = num(); break;
        case G::MaxUserPrmDataLen: m.Max_User_Prm_Data_Len = static_cast<std::uint8_t>(num()); break;
        case G::MaxDataLen: m.Max_Data_Len = num(); break;
        case G::FmsSupp: m.FMS_supp = static_cast<std::uint8_t>(num()); break;
        case G::ExtUserPrmDataConst:
            if (!insideModuleGeneral) {
                const std::int32_t s = constantBlock(line, lineNo);
                const std::int32_t end = storeAt(m.Arr_Ext_Prm_Data_Const, s, lineNo, line);
                m.Start_Ext_Prm_Data_Const = s;
                m.Len_Ext_Prm_Data_Const = std::max(m.Len_Ext_Prm_Data_Const, end);
            }
            break;
        case G::UserPrmData:
            if (!insideModuleGeneral) {
                Decode_Byte_List(value(), lineNo, line);
                const std::int32_t end = storeAt(m.Arr_Ext_Prm_Data_Const, 0, lineNo, line);
                m.Start_Ext_Prm_Data_Const = 0;
                m.Len_Ext_Prm_Data_Const = std::max(m.Len_Ext_Prm_Data_Const, end);
            }
            break;
        case G::Module: insideModuleGeneral = true; break;
        case G::EndModule: insideModuleGeneral = false; break;
        case G::Supp: m.*kSupp[k.index] = gsdToInt32(value()) == 1; break;
        case G::Tsdr:
            if (const auto v = gsdToInt32(value()); v && *v >= 0 && *v <= 65535)
                m.*kTsdr[k.index] = static_cast<std::uint16_t>(*v);
            break;
        case G::Flag: m.*kFlags[k.index] = gsdToInt32(value()) == 1; break;
        case G::ExtUserPrmDataRef:
            if (!insideModuleGeneral)
                m.List_TExt_User_Prm_Data_Ref.append(reference(line));
            break;
        }
    }

    // --- Decode_Modules -------------------------------------------------------

    void openModule(QStringView line, int lineNo)
    {
        module = TModule();
        qsizetype after = -1;
        const qsizetype q1 = line.indexOf(u'"');
        module.Mod_Name = quoted(line, 0, &after).toString();
        QStringView rest;
        if (after >= 0)
            rest = line.sliced(after);
        else if (q1 < 0)
            rest = line.sliced(line.indexOf(u'=') + 1);
        Decode_Byte_List(gsdTrimmed(rest), lineNo, line);
        const int n = std::min(list.count, kGsdConfigBytes);
        if (list.count > kGsdConfigBytes)
            warn(lineNo, line, QStringLiteral("more than %1 identifier bytes, the rest is dropped").arg(kGsdConfigBytes));
        std::copy_n(list.bytes.begin(), n, module.Config.begin());
        module.Len_Config = n;
        module.Module_Reference = moduleCounter++;
        insideModule = true;
        moduleLineNo = lineNo;
        moduleLineText = line.toString();
    }

    void dropOpenModule(const QString &why)
    {
        warn(moduleLineNo, moduleLineText, QStringLiteral("module without EndModule is dropped (%1)").arg(why));
    }

    void moduleLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        if (!insideModule) {
            if (startsWithKeyword(line, Kw("MODULE")) && line.contains(u'='))
                openModule(line, lineNo);
            return;
        }
        if (startsWithKeyword(line, Kw("EXT_MODULE_PRM_DATA_LEN"))) {
            const std::int32_t len = gsdToInt32(valueOf(line)).value_or(0);
            module.Ext_Module_Prm_Data_Len = std::clamp(len, 0, kGsdPrmBytes);
            if (len != module.Ext_Module_Prm_Data_Len)
                warn(lineNo, line, QStringLiteral("the length must lie in 0..%1").arg(kGsdPrmBytes));
        } else if (startsWithKeyword(line, Kw("EXT_USER_PRM_DATA_CONST"))) {
            const std::int32_t s = constantBlock(line, lineNo);
            storeAt(module.Ext_User_Prm_Data_Const, s, lineNo, line);
        } else if (startsWithKeyword(line, Kw("EXT_USER_PRM_DATA_REF"))) {
            module.List_TExt_User_Prm_Data_Ref.append(reference(line));
        } else if (startsWithKeyword(line, Kw("ENDMODULE"))) {
            m.Modules_List.push_back(std::move(module));
            module = TModule();
            insideModule = false;
        } else if (startsWithKeyword(line, Kw("MODULE")) && line.contains(u'=')) {
            // A new Module line ends a block that was never closed: the open
            // module is dropped, its reference number stays used.
            dropOpenModule(QStringLiteral("a new Module follows at line %1").arg(lineNo));
            openModule(line, lineNo);
        }
    }

    // --- Decode_PrmText -------------------------------------------------------

    void prmTextLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        if (!insidePrmText) {
            if (startsWithKeyword(line, Kw("PRMTEXT"))) {
                prmText = TPrmText();
                prmText.Reference_Number = gsdToInt32(valueOf(line)).value_or(0);
                insidePrmText = true;
                prmTextLineNo = lineNo;
                prmTextLineText = line.toString();
            }
            return;
        }
        if (startsWithKeyword(line, Kw("TEXT"))) {
            TPrmText_Value v;
            v.Prm_Data_Value = number32(parenText(line));
            const qsizetype open = line.indexOf(u'(');
            v.Prm_Data_Text = gsdTrimmed(quoted(line, std::max<qsizetype>(open, 0))).toString();
            prmText.ListPrmTextValue.append(std::move(v));
        } else if (startsWithKeyword(line, Kw("ENDPRMTEXT"))) {
            m.PrmList_List.push_back(std::move(prmText));
            prmText = TPrmText();
            insidePrmText = false;
        }
    }

    // --- Decode_ExtUserPrmData --------------------------------------------------

    static constexpr struct {
        Kw text;
        GsdDataType type;
    } kByteTypes[] = {
        {Kw("SIGNED8"), GsdSigned8},     {Kw("UNSIGNED8"), GsdUnsigned8},   {Kw("SIGNED16"), GsdSigned16},
        {Kw("UNSIGNED16"), GsdUnsigned16}, {Kw("SIGNED32"), GsdSigned32}, {Kw("UNSIGNED32"), GsdUnsigned32},
    };

    // The default and the allowed values after the type: "default min-max"
    // or "default v1,v2,...".
    void typeValues(QStringView rest, int lineNo, QStringView line)
    {
        TExtUserPrmData &d = definition;
        rest = gsdTrimmed(rest);
        const qsizetype blank = indexOfBlank(rest);
        d.Default_Value = number64(blank < 0 ? rest : rest.first(blank));
        const QStringView values = blank < 0 ? QStringView() : Get_String_GSD(rest.sliced(blank + 1));
        if (!values.contains(u'-')) {
            Decode_Byte_List(values, lineNo, line);
            d.Min_Value = -1;
            d.Max_Value = -1;
            const int n = std::min(list.count, kGsdAllowedValuesMax);
            if (list.count > kGsdAllowedValuesMax)
                warn(lineNo, line, QStringLiteral("more than %1 allowed values, the rest is dropped").arg(kGsdAllowedValuesMax));
            for (int i = 0; i < n; ++i)
                d.Allowed_Values[static_cast<size_t>(i)] = list.bytes[static_cast<size_t>(i)];
            d.Len_Allowed_Values = static_cast<std::uint8_t>(n);
        } else {
            const qsizetype dash = rangeSeparator(values);
            d.Min_Value = number64(values.first(dash));
            d.Max_Value = number64(values.sliced(dash + 1));
        }
    }

    void checkBitField(int lineNo, QStringView line)
    {
        TExtUserPrmData &d = definition;
        if (d.Data_Type_Value == GsdBit) {
            if (d.StartBit > 7)
                warn(lineNo, line, QStringLiteral("the bit lies outside its byte and is ignored"));
            return;
        }
        if (d.StartBit > 7 || d.StopBit < d.StartBit) {
            warn(lineNo, line, QStringLiteral("the bit area covers no bit of its byte and is ignored"));
        } else if (d.StopBit > 7) {
            d.StopBit = 7;
            warn(lineNo, line, QStringLiteral("the bit area is wider than its byte, bits past 7 are dropped"));
        }
    }

    void extUserPrmDataLine(QStringView line, int lineNo)
    {
        if (line.isEmpty())
            return;
        if (!insideDefinition) {
            if (startsWithKeyword(line, Kw("EXTUSERPRMDATA"))) {
                definition = TExtUserPrmData();
                const qsizetype eq = line.indexOf(u'=');
                if (eq >= 0) {
                    const qsizetype q = line.indexOf(u'"', eq + 1);
                    const QStringView number = q < 0 ? line.sliced(eq + 1) : line.sliced(eq + 1, q - eq - 1);
                    definition.Reference_Number = number32(number);
                }
                definition.Ext_User_Prm_Data_Name = gsdTrimmed(quoted(line, 0)).toString();
                insideDefinition = true;
                definitionLineNo = lineNo;
                definitionLineText = line.toString();
            }
            return;
        }
        TExtUserPrmData &d = definition;
        if (startsWithKeyword(line, Kw("BITAREA"))) {
            d.Data_Type_Value = GsdBitArea;
            qsizetype close = -1;
            const QStringView bits = parenText(line, &close);
            const qsizetype dash = bits.indexOf(u'-');
            d.StartBit = static_cast<std::uint8_t>(number32(dash < 0 ? bits : bits.first(dash)));
            d.StopBit = static_cast<std::uint8_t>(number32(dash < 0 ? QStringView() : bits.sliced(dash + 1)));
            checkBitField(lineNo, line);
            typeValues(close < 0 ? QStringView() : line.sliced(close + 1), lineNo, line);
            return;
        }
        if (startsWithKeyword(line, Kw("BIT"))) {
            d.Data_Type_Value = GsdBit;
            qsizetype close = -1;
            const auto bit = static_cast<std::uint8_t>(number32(parenText(line, &close)));
            d.StartBit = bit;
            d.StopBit = bit;
            checkBitField(lineNo, line);
            typeValues(close < 0 ? QStringView() : line.sliced(close + 1), lineNo, line);
            return;
        }
        for (const auto &t : kByteTypes) {
            if (startsWithKeyword(line, t.text)) {
                d.Data_Type_Value = t.type;
                const qsizetype blank = indexOfBlank(line);
                typeValues(blank < 0 ? QStringView() : line.sliced(blank + 1), lineNo, line);
                return;
            }
        }
        if (startsWithKeyword(line, Kw("PRM_TEXT_REF"))) {
            d.Prm_Text_Ref = gsdToInt32(valueOf(line)).value_or(0);
        } else if (startsWithKeyword(line, Kw("CHANGEABLE"))) {
            d.Changeable = valueOf(line) != QStringView(u"0");
        } else if (startsWithKeyword(line, Kw("VISIBLE"))) {
            d.Visible = valueOf(line) != QStringView(u"0");
        } else if (startsWithKeyword(line, Kw("ENDEXTUSERPRMDATA"))) {
            m.ExtUserPrmData_List.push_back(std::move(definition));
            definition = TExtUserPrmData();
            insideDefinition = false;
        }
    }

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
        definitions.reserve(qsizetype(m.ExtUserPrmData_List.size()));
        for (const TExtUserPrmData &d : m.ExtUserPrmData_List)
            if (!definitions.contains(d.Reference_Number))
                definitions.insert(d.Reference_Number, &d);
    }

    const TExtUserPrmData *find(std::int32_t ref) const { return definitions.value(ref, nullptr); }

    void warnOutside(const TExt_User_Prm_Data_Ref &r, const QString &owner)
    {
        m.addWarning(QStringLiteral("%1%2: the parameter lies outside offsets 0..%3, the bytes outside are dropped")
                         .arg(owner, refText(r))
                         .arg(kGsdPrmBytes - 1));
    }

    void Get_Default_User_Prm_From_ExtUserPrmData()
    {
        for (const TExt_User_Prm_Data_Ref &r : std::as_const(m.List_TExt_User_Prm_Data_Ref)) {
            const TExtUserPrmData *d = find(r.Ref_Prm_Data);
            if (!d)
                continue;
            const std::int64_t p = r.Byte_Start;
            const int width = widthOf(*d);
            if (!fieldInside(p, width))
                warnOutside(r, QString());
            if (p < 0 || p >= kGsdPrmBytes)
                continue;
            auto &bytes = m.Arr_Ext_Prm_Data_Const;
            switch (d->Data_Type_Value) {
            case GsdBit:
                if (d->Default_Value == 1 && d->StartBit <= 7)
                    bytes[static_cast<size_t>(p)] |= static_cast<std::uint8_t>(1u << d->StartBit);
                break;
            case GsdBitArea:
                if (d->Default_Value != 0)
                    bytes[static_cast<size_t>(p)] |= lowByteShifted(d->Default_Value, d->StartBit);
                break;
            case GsdNoType:
                break;
            default:
                writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(d->Default_Value));
                break;
            }
            m.Len_Ext_Prm_Data_Const =
                std::max<std::int32_t>(m.Len_Ext_Prm_Data_Const, std::int32_t(std::min<std::int64_t>(p + width, kGsdPrmBytes)));
        }
    }

    void Set_Module_Prm_Defaults()
    {
        for (TModule &module : m.Modules_List) {
            for (const TExt_User_Prm_Data_Ref &r : std::as_const(module.List_TExt_User_Prm_Data_Ref)) {
                const TExtUserPrmData *d = find(r.Ref_Prm_Data);
                if (d && !writeDefaultMasked(module.Ext_User_Prm_Data_Const, r.Byte_Start, *d))
                    warnOutside(r, QStringLiteral("module \"%1\": ").arg(module.Mod_Name));
            }
        }
    }

    void Init_Module_Prm_Modify()
    {
        for (TModule &module : m.Modules_List)
            std::copy_n(module.Ext_User_Prm_Data_Const.begin(), module.Ext_Module_Prm_Data_Len,
                        module.Ext_User_Prm_Data_Modify.begin());
    }

    void Set_User_Prm_Defaults()
    {
        m.List_TExt_User_Prm_Data_Ref.removeIf(
            [this](const TExt_User_Prm_Data_Ref &r) { return find(r.Ref_Prm_Data) == nullptr; });
        for (const TExt_User_Prm_Data_Ref &r : std::as_const(m.List_TExt_User_Prm_Data_Ref))
            writeDefaultMasked(m.Arr_Ext_Prm_Data_Const, r.Byte_Start, *find(r.Ref_Prm_Data));
    }

    void Init_User_Prm_Modify()
    {
        std::copy_n(m.Arr_Ext_Prm_Data_Const.begin(), m.Len_Ext_Prm_Data_Const, m.Arr_Ext_Prm_Data_Modify.begin());
    }

    TGSD_File &m;
    ByteList list;
    size_t endModuleLines = 0;

    bool insideModuleGeneral = false;

    bool insideModule = false;
    TModule module;
    std::int32_t moduleCounter = 1;
    int moduleLineNo = 0;
    QString moduleLineText;

    bool insidePrmText = false;
    TPrmText prmText;
    int prmTextLineNo = 0;
    QString prmTextLineText;

    bool insideDefinition = false;
    TExtUserPrmData definition;
    int definitionLineNo = 0;
    QString definitionLineText;

    QHash<std::int32_t, const TExtUserPrmData *> definitions;
};

// ---------------------------------------------------------------------------

QStringList TGSD_File::splitLines(QStringView text)
{
    QStringList lines;
    lines.reserve(text.size() / 24 + 1);
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.sliced(start, i - start).toString());
        if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < n)
        lines.append(text.sliced(start).toString());
    return lines;
}

void TGSD_File::resetDecoded()
{
    File_GSD.clear();
    Modules_List.clear();
    PrmList_List.clear();
    ExtUserPrmData_List.clear();
    GSD_Revision = 0;
    Vendor_Name.clear();
    Model_Name.clear();
    Revision.clear();
    Ident_Number = 0;
    Protocol_Ident = 0;
    Station_Type = 0;
    Hardware_Release.clear();
    Software_Release.clear();
    Min_Slave_Intervall = 0;
    Max_Module = 1;
    Max_Input_Len = -1;
    Max_Output_Len = -1;
    Max_User_Prm_Data_Len = 0;
    Revision_Number = 0;
    Max_Data_Len = -1;
    FMS_supp = 0;
    for (bool TGSD_File::*f : {&TGSD_File::supp__9600, &TGSD_File::supp_19200, &TGSD_File::supp_31K25,
                               &TGSD_File::supp_45K45, &TGSD_File::supp_93K75, &TGSD_File::supp_187K5,
                               &TGSD_File::supp__500K, &TGSD_File::supp___1M5, &TGSD_File::supp____3M,
                               &TGSD_File::supp____6M, &TGSD_File::supp___12M, &TGSD_File::Freeze_Mode_supp,
                               &TGSD_File::Sync_Mode_supp, &TGSD_File::Auto_Baud_supp, &TGSD_File::Set_Slave_Add_supp,
                               &TGSD_File::Fail_Safe})
        this->*f = false;
    for (std::uint16_t TGSD_File::*f :
         {&TGSD_File::MaxTsdr__9600, &TGSD_File::MaxTsdr_19200, &TGSD_File::MaxTsdr_31K25, &TGSD_File::MaxTsdr_45K45,
          &TGSD_File::MaxTsdr_93K75, &TGSD_File::MaxTsdr_187K5, &TGSD_File::MaxTsdr__500K, &TGSD_File::MaxTsdr___1M5,
          &TGSD_File::MaxTsdr____3M, &TGSD_File::MaxTsdr____6M, &TGSD_File::MaxTsdr___12M})
        this->*f = 0;
    Start_Ext_Prm_Data_Const = 0;
    Len_Ext_Prm_Data_Const = 0;
    Arr_Ext_Prm_Data_Const.fill(0);
    Arr_Ext_Prm_Data_Modify.fill(0);
    List_TExt_User_Prm_Data_Ref.clear();
    m_error = Error::NoError;
    m_errorString.clear();
    m_warnings.clear();
}

void TGSD_File::decodeLines() { GsdDecoder(*this).run(); }

bool TGSD_File::parse(const QString &fileName)
{
    NameFile_GSD = fileName;
    return Decode_File();
}

bool TGSD_File::parseData(QStringView text)
{
    resetDecoded();
    File_GSD = splitLines(text);
    decodeLines();
    return true;
}

bool TGSD_File::Decode_File()
{
    resetDecoded();
    const QFileInfo info(NameFile_GSD);
    if (NameFile_GSD.isEmpty() || !info.exists()) {
        m_error = Error::FileNotFound;
        m_errorString = QStringLiteral("The GSD file %1 does not exist").arg(NameFile_GSD);
        return false;
    }
    QFile file(NameFile_GSD);
    if (!info.isFile() || !file.open(QIODevice::ReadOnly)) {
        m_error = Error::FileUnreadable;
        m_errorString = QStringLiteral("Cannot read the GSD file %1: %2")
                            .arg(NameFile_GSD, info.isFile() ? file.errorString() : QStringLiteral("not a file"));
        return false;
    }
    const QString text = decodeTextFile(file.readAll());
    File_GSD = splitLines(text);
    decodeLines();
    return true;
}

// ---------------------------------------------------------------------------

std::optional<TModule> TGSD_File::Copy_Module(qsizetype index) const
{
    if (index < 0 || index >= qsizetype(Modules_List.size()))
        return std::nullopt;
    return Modules_List[static_cast<size_t>(index)];
}

int TGSD_File::Get_Index_from_RefNum(std::int32_t RefNum) const
{
    for (size_t i = 0; i < Modules_List.size(); ++i)
        if (Modules_List[i].Module_Reference == RefNum)
            return int(i);
    return -1;
}

const TExtUserPrmData *TGSD_File::Get_ExtUserPrmData(std::int32_t Ref_Num) const
{
    for (const TExtUserPrmData &d : ExtUserPrmData_List)
        if (d.Reference_Number == Ref_Num)
            return &d;
    return nullptr;
}

QString TGSD_File::Get_PrmText(std::int32_t Ref_Num, std::int32_t Value) const
{
    QString text;
    for (const TPrmText &t : PrmList_List) {
        if (t.Reference_Number != Ref_Num)
            continue;
        for (const TPrmText_Value &v : t.ListPrmTextValue)
            if (v.Prm_Data_Value == Value)
                text = v.Prm_Data_Text;
    }
    return text;
}

namespace {

std::int64_t getValue(const GsdPrmBytes &bytes, const TExt_User_Prm_Data_Ref &r, const TExtUserPrmData &d)
{
    const std::int64_t p = r.Byte_Start;
    const int width = widthOf(d);
    if (d.Data_Type_Value == GsdNoType || !fieldInside(p, width))
        return 0;
    switch (d.Data_Type_Value) {
    case GsdBit:
    case GsdBitArea:
        if (d.StartBit > 7)
            return 0;
        return (bytes[static_cast<size_t>(p)] & d.bitMask()) >> d.StartBit;
    default:
        return static_cast<std::int64_t>(readBigEndian(bytes, p, width));
    }
}

void setValue(GsdPrmBytes &bytes, std::int64_t newValue, const TExt_User_Prm_Data_Ref &r, const TExtUserPrmData &d)
{
    const std::int64_t p = r.Byte_Start;
    const int width = widthOf(d);
    if (d.Data_Type_Value == GsdNoType || !fieldInside(p, width))
        return;
    switch (d.Data_Type_Value) {
    case GsdBit:
    case GsdBitArea: {
        const std::uint8_t m = d.bitMask();
        if (m == 0)
            return;
        auto &b = bytes[static_cast<size_t>(p)];
        const auto shifted = static_cast<std::uint8_t>((static_cast<std::uint64_t>(newValue) << d.StartBit) & 0xFF);
        b = static_cast<std::uint8_t>((b & ~m) | (shifted & m));
        break;
    }
    default:
        writeBigEndian(bytes, p, width, static_cast<std::uint64_t>(newValue));
        break;
    }
}

} // namespace

std::int64_t TGSD_File::Get_Value_Prm_Modify(const TModule &Module, const TExt_User_Prm_Data_Ref &EUPDR,
                                             const TExtUserPrmData &EUPD) const
{
    return getValue(Module.Ext_User_Prm_Data_Modify, EUPDR, EUPD);
}

void TGSD_File::Set_Value_Prm_Modify(std::int64_t New_Val, TModule &Module, const TExt_User_Prm_Data_Ref &EUPDR,
                                     const TExtUserPrmData &EUPD) const
{
    setValue(Module.Ext_User_Prm_Data_Modify, New_Val, EUPDR, EUPD);
}

std::int64_t TGSD_File::Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref &EUPDR,
                                                  const TExtUserPrmData &EUPD) const
{
    return getValue(Arr_Ext_Prm_Data_Modify, EUPDR, EUPD);
}

void TGSD_File::Set_Value_User_Prm_Modify(std::int64_t New_Val, const TExt_User_Prm_Data_Ref &EUPDR,
                                          const TExtUserPrmData &EUPD)
{
    setValue(Arr_Ext_Prm_Data_Modify, New_Val, EUPDR, EUPD);
}

void TGSD_File::Move_Module(qsizetype Position, qsizetype NewPosition)
{
    const auto n = qsizetype(Selected_Modules.size());
    if (Position < 0 || Position >= n || NewPosition < 0 || NewPosition >= n || Position == NewPosition)
        return;
    const auto first = Selected_Modules.begin();
    if (NewPosition < Position)
        std::rotate(first + NewPosition, first + Position, first + Position + 1);
    else
        std::rotate(first + Position, first + Position + 1, first + NewPosition + 1);
}

std::int32_t TGSD_File::Byte_In_Used() const
{
    std::int32_t sum = 0;
    for (const TModule &module : Selected_Modules)
        sum += module.Byte_In();
    return sum;
}

std::int32_t TGSD_File::Byte_Out_Used() const
{
    std::int32_t sum = 0;
    for (const TModule &module : Selected_Modules)
        sum += module.Byte_Out();
    return sum;
}

} // namespace gw
