#pragma once

#include <algorithm>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "app/file_size_limit.h"

namespace gw {

// Identifier (configuration) bytes of one slave, all its modules together,
// and so the most one module can have: a module with more is left out of
// the catalogue with a warning.
inline constexpr int kConfigBytesMax = 244;

// Sizes of the model's arrays; everything a file holds beyond them is
// dropped with a warning.
inline constexpr int kGsdPrmBytes = 245;          // parameter bytes, offsets 0..244
inline constexpr int kGsdByteListMax = 256;       // bytes of one byte list
inline constexpr int kGsdAllowedValuesMax = 16;   // allowed values of one definition
inline constexpr int kGsdManualPrmBytesMax = 237; // hand-entered user parameter bytes

// `moduleReference` of a module defined by hand in the slave editor.
inline constexpr std::int32_t kManualModuleReference = 268435455; // 0x0FFFFFFF

// `dataType` codes of a parameter definition.
enum GsdDataType : std::int32_t {
    GsdNoType = 0,
    GsdBit = 1,
    GsdBitArea = 2,
    GsdSigned8 = 3,
    GsdUnsigned8 = 4,
    GsdSigned16 = 5,
    GsdUnsigned16 = 6,
    GsdSigned32 = 7,
    GsdUnsigned32 = 8,
};

using GsdPrmBytes = std::array<std::uint8_t, kGsdPrmBytes>;
// The identifier bytes a module holds. Its length says how many of them
// count; counted bytes past those held read as 0.
using GsdConfigBytes = std::vector<std::uint8_t>;

// Input and output byte counts of a list of PROFIBUS-DP identifier bytes.
struct GsdIoCount {
    std::int32_t inputBytes = 0;
    std::int32_t outputBytes = 0;
    bool operator==(const GsdIoCount &) const = default;
};

// Decodes identifier bytes 0..len-1 of `config` (general identifiers and
// special identifiers with their length bytes); a length byte past `len`
// is still read from `config`, and bytes past those held read as 0.
GsdIoCount countIoBytes(const GsdConfigBytes &config, std::int32_t len);

// Bytes 0..len-1 of `config`, len bounded to 0..kConfigBytesMax, those
// past the held bytes 0: what a module puts into its slave's configuration.
GsdConfigBytes countedConfigBytes(const GsdConfigBytes &config, std::int32_t len);
// Byte i of those, read in place.
inline std::uint8_t countedConfigByte(const GsdConfigBytes &config, size_t i)
{
    return i < config.size() ? config[i] : 0;
}
inline size_t countedConfigSize(std::int32_t len) { return size_t(std::clamp<std::int32_t>(len, 0, kConfigBytesMax)); }

// One Ext_User_Prm_Data_Ref line: a parameter definition placed at a byte
// offset of the parameter bytes it belongs to.
struct ParameterReference {
    std::int32_t byteStart = 0;
    std::int32_t definitionNumber = 0;
    bool operator==(const ParameterReference &) const = default;
};

// The lines of a decoded GSD file, split at CR LF, LF or CR: views of the
// one text they come from, so a file is not copied line by line. A final
// line without end counts, a final line end adds no empty line.
class GsdLines {
public:
    void assign(QString text);
    void clear();

    qsizetype size() const { return qsizetype(m_lines.size()); }
    bool isEmpty() const { return m_lines.empty(); }
    QStringView operator[](qsizetype i) const
    {
        const Span &s = m_lines[size_t(i)];
        return QStringView(m_text).sliced(s.start, s.length);
    }
    QString last() const { return (*this)[size() - 1].toString(); }

private:
    struct Span {
        qsizetype start;
        qsizetype length;
    };
    QString m_text;
    std::vector<Span> m_lines;
};

// One module of the catalogue, or one configured module of a slot.
struct GsdModule {
    QString name;
    std::int32_t moduleReference = -1;
    std::int32_t configLength = 0;
    GsdConfigBytes config{};
    std::int32_t prmLength = 0;
    GsdPrmBytes defaultPrmBytes{};
    GsdPrmBytes prmBytes{};
    QList<ParameterReference> prmReferences;

    GsdConfigBytes configBytes() const { return countedConfigBytes(config, configLength); }
    std::int32_t inputBytes() const { return countIoBytes(config, configLength).inputBytes; }
    std::int32_t outputBytes() const { return countIoBytes(config, configLength).outputBytes; }
    bool operator==(const GsdModule &) const = default;
};

struct ParameterText {
    std::int32_t value = 0;
    QString text;
    bool operator==(const ParameterText &) const = default;
};

// One PrmText block: the names of the values of a parameter.
struct ParameterTextList {
    std::int32_t number = 0;
    QList<ParameterText> texts;
    bool operator==(const ParameterTextList &) const = default;
};

// One ExtUserPrmData block: the definition of a user parameter.
struct ParameterDefinition {
    std::int32_t number = 0;
    QString name;
    std::int32_t dataType = GsdNoType;
    std::int64_t defaultValue = 0;
    std::int64_t minValue = 0;
    std::int64_t maxValue = 0;
    std::uint8_t allowedValueCount = 0;
    std::array<std::int32_t, kGsdAllowedValuesMax> allowedValues{};
    std::int32_t textListNumber = 0;
    bool changeable = false;
    bool visible = false;
    std::uint8_t startBit = 0;
    std::uint8_t stopBit = 0;

    // The bits of its byte that a Bit or BitArea definition covers; 0 for a
    // bit field that lies outside the byte.
    std::uint8_t bitMask() const;
    bool operator==(const ParameterDefinition &) const = default;
};

// The GSD description of one PROFIBUS-DP slave, read from its GSD file,
// together with the configuration the user builds for that slave (selected
// modules, current parameter values, hand-entered parameter bytes).
//
// Decoding never fails on content: unknown keywords and malformed lines are
// ignored and values that do not convert take their defaults. Data the
// arrays cannot hold, and a module with more identifier bytes than a
// slave's configuration holds, are dropped and reported in warnings(),
// each quoting the line it comes from.
// Real GSD files stay well below a megabyte; decoding takes memory many
// times a file's size, so a file above this is refused before it is read.
inline constexpr FileSizeLimit kGsdFileLimit{16 * kMebibyte, "a GSD file"};

class GsdFile {
public:
    enum class Error { NoError, FileNotFound, FileUnreadable, FileTooLarge };

    GsdFile() = default;
    GsdFile &operator=(const GsdFile &) = delete;

    // A copy of the whole model, for work that changes it (an editor's
    // showing) while the parsed file serves others.
    std::unique_ptr<GsdFile> clone() const;

    // Sets filePath and decodes that file. False when the file does not
    // exist, cannot be read or is larger than kGsdFileLimit; the model then
    // keeps its defaults.
    bool parse(const QString &fileName);
    // Decodes GSD text (tests, files already in memory).
    bool parseData(QStringView text);
    // Decodes the file filePath.
    bool decodeFile();

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    const QStringList &warnings() const { return m_warnings; }

    std::optional<GsdModule> copyModule(qsizetype index) const;
    int indexOfModule(std::int32_t moduleReference) const;
    const ParameterDefinition *findDefinition(std::int32_t number) const;
    QString valueText(std::int32_t number, std::int32_t value) const;

    std::int64_t modulePrmValue(const GsdModule &module, const ParameterReference &reference,
                                const ParameterDefinition &definition) const;
    void setModulePrmValue(std::int64_t newValue, GsdModule &module, const ParameterReference &reference,
                           const ParameterDefinition &definition) const;
    std::int64_t userPrmValue(const ParameterReference &reference, const ParameterDefinition &definition) const;
    void setUserPrmValue(std::int64_t newValue, const ParameterReference &reference,
                         const ParameterDefinition &definition);

    // Moves the selected module at position to newPosition (both 0-based);
    // invalid indexes leave the list unchanged.
    void moveModule(qsizetype position, qsizetype newPosition);

    std::int32_t usedInputBytes() const;
    std::int32_t usedOutputBytes() const;

    GsdLines fileLines;
    std::vector<GsdModule> modules;
    std::vector<GsdModule> selectedModules;
    std::vector<ParameterTextList> textLists;
    std::vector<ParameterDefinition> definitions;
    QString filePath;

    std::uint8_t gsdRevision = 0;
    QString vendorName;
    QString modelName;
    QString revision;
    std::uint16_t identNumber = 0;
    std::uint8_t protocolIdent = 0;
    std::uint8_t stationType = 0;
    QString hardwareRelease;
    QString softwareRelease;
    std::uint16_t minSlaveInterval = 0;
    std::uint8_t maxModules = 1;
    std::int32_t maxInputLen = -1;
    std::int32_t maxOutputLen = -1;
    std::uint8_t maxUserPrmDataLen = 0;
    std::uint8_t revisionNumber = 0;
    std::int32_t maxDataLen = -1;
    std::uint8_t fmsSupported = 0;

    bool supports9600 = false;
    bool supports19200 = false;
    bool supports31K25 = false;
    bool supports45K45 = false;
    bool supports93K75 = false;
    bool supports187K5 = false;
    bool supports500K = false;
    bool supports1M5 = false;
    bool supports3M = false;
    bool supports6M = false;
    bool supports12M = false;

    std::uint16_t maxTsdr9600 = 0;
    std::uint16_t maxTsdr19200 = 0;
    std::uint16_t maxTsdr31K25 = 0;
    std::uint16_t maxTsdr45K45 = 0;
    std::uint16_t maxTsdr93K75 = 0;
    std::uint16_t maxTsdr187K5 = 0;
    std::uint16_t maxTsdr500K = 0;
    std::uint16_t maxTsdr1M5 = 0;
    std::uint16_t maxTsdr3M = 0;
    std::uint16_t maxTsdr6M = 0;
    std::uint16_t maxTsdr12M = 0;

    bool freezeModeSupported = false;
    bool syncModeSupported = false;
    bool autoBaudSupported = false;
    bool setSlaveAddressSupported = false;
    bool failSafe = false;

    std::int32_t userPrmConstStart = 0;
    std::int32_t userPrmLength = 0;
    GsdPrmBytes defaultUserPrmBytes{};
    GsdPrmBytes userPrmBytes{};
    QList<ParameterReference> prmReferences;

    bool useManualPrm = false;
    std::int32_t manualPrmLength = 0;
    GsdPrmBytes manualPrmBytes{};

private:
    friend class GsdDecoder;
    // Copies are made by clone() alone, never by accident.
    GsdFile(const GsdFile &) = default;

    void resetDecoded();
    void decodeLines();
    void addWarning(QString text) { m_warnings << std::move(text); }

    bool fail(Error error, const QString &message);
    Error m_error = Error::NoError;
    QString m_errorString;
    QStringList m_warnings;
};

// The eleven PROFIBUS bit rates in GSD order, 9.6 kbit/s to 12 Mbit/s:
// whether the slave supports each one, and its MaxTsdr there.
inline constexpr bool GsdFile::*kGsdBaudRateSupport[] = {
    &GsdFile::supports9600,  &GsdFile::supports19200, &GsdFile::supports31K25, &GsdFile::supports45K45,
    &GsdFile::supports93K75, &GsdFile::supports187K5, &GsdFile::supports500K,  &GsdFile::supports1M5,
    &GsdFile::supports3M,    &GsdFile::supports6M,    &GsdFile::supports12M,
};
inline constexpr std::uint16_t GsdFile::*kGsdMaxTsdr[] = {
    &GsdFile::maxTsdr9600,  &GsdFile::maxTsdr19200, &GsdFile::maxTsdr31K25, &GsdFile::maxTsdr45K45,
    &GsdFile::maxTsdr93K75, &GsdFile::maxTsdr187K5, &GsdFile::maxTsdr500K,  &GsdFile::maxTsdr1M5,
    &GsdFile::maxTsdr3M,    &GsdFile::maxTsdr6M,    &GsdFile::maxTsdr12M,
};
// The slave's yes/no features, in the order of their GSD keywords.
inline constexpr bool GsdFile::*kGsdFeatureFlags[] = {
    &GsdFile::freezeModeSupported,      &GsdFile::syncModeSupported, &GsdFile::autoBaudSupported,
    &GsdFile::setSlaveAddressSupported, &GsdFile::failSafe,
};

} // namespace gw
