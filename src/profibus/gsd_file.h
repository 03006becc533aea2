#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <array>
#include <cstdint>
#include <optional>
#include <vector>

namespace gw {

// Sizes of the model's arrays; everything a file holds beyond them is
// dropped with a warning.
inline constexpr int kGsdConfigBytes = 21;       // identifier bytes of a module
inline constexpr int kGsdPrmBytes = 245;         // parameter bytes, offsets 0..244
inline constexpr int kGsdByteListMax = 256;      // bytes of one byte list
inline constexpr int kGsdAllowedValuesMax = 16;  // allowed values of one definition
inline constexpr int kGsdManualPrmBytesMax = 237; // hand-entered user parameter bytes

// `Module_Reference` of a module defined by hand in the slave editor.
inline constexpr std::int32_t kManualModuleReference = 268435455; // 0x0FFFFFFF

// `Data_Type_Value` codes of a parameter definition.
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
using GsdConfigBytes = std::array<std::uint8_t, kGsdConfigBytes>;

// Input and output byte counts of a list of PROFIBUS-DP identifier bytes.
struct GsdIoCount {
    std::int32_t Byte_In = 0;
    std::int32_t Byte_Out = 0;
    bool operator==(const GsdIoCount &) const = default;
};

// Decodes identifier bytes 0..len-1 of `config` (general identifiers and
// special identifiers with their length bytes); bytes past `len` read as 0.
GsdIoCount Count_IO(const GsdConfigBytes &config, std::int32_t len);

// One Ext_User_Prm_Data_Ref line: a parameter definition placed at a byte
// offset of the parameter bytes it belongs to.
struct TExt_User_Prm_Data_Ref {
    std::int32_t Byte_Start = 0;
    std::int32_t Ref_Prm_Data = 0;
    bool operator==(const TExt_User_Prm_Data_Ref &) const = default;
};

// One module of the catalogue, or one configured module of a slot.
struct TModule {
    QString Mod_Name;
    std::int32_t Module_Reference = -1;
    std::int32_t Len_Config = 0;
    GsdConfigBytes Config{};
    std::int32_t Ext_Module_Prm_Data_Len = 0;
    GsdPrmBytes Ext_User_Prm_Data_Const{};
    GsdPrmBytes Ext_User_Prm_Data_Modify{};
    QList<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

    std::int32_t Byte_In() const { return Count_IO(Config, Len_Config).Byte_In; }
    std::int32_t Byte_Out() const { return Count_IO(Config, Len_Config).Byte_Out; }
    bool operator==(const TModule &) const = default;
};

struct TPrmText_Value {
    std::int32_t Prm_Data_Value = 0;
    QString Prm_Data_Text;
    bool operator==(const TPrmText_Value &) const = default;
};

// One PrmText block: the names of the values of a parameter.
struct TPrmText {
    std::int32_t Reference_Number = 0;
    QList<TPrmText_Value> ListPrmTextValue;
    bool operator==(const TPrmText &) const = default;
};

// One ExtUserPrmData block: the definition of a user parameter.
struct TExtUserPrmData {
    std::int32_t Reference_Number = 0;
    QString Ext_User_Prm_Data_Name;
    std::int32_t Data_Type_Value = GsdNoType;
    std::int64_t Default_Value = 0;
    std::int64_t Min_Value = 0;
    std::int64_t Max_Value = 0;
    std::uint8_t Len_Allowed_Values = 0;
    std::array<std::int32_t, kGsdAllowedValuesMax> Allowed_Values{};
    std::int32_t Prm_Text_Ref = 0;
    bool Changeable = false;
    bool Visible = false;
    std::uint8_t StartBit = 0;
    std::uint8_t StopBit = 0;

    // The bits of its byte that a Bit or BitArea definition covers; 0 for a
    // bit field that lies outside the byte.
    std::uint8_t bitMask() const;
    bool operator==(const TExtUserPrmData &) const = default;
};

// The GSD description of one PROFIBUS-DP slave, read from its GSD file,
// together with the configuration the user builds for that slave (selected
// modules, current parameter values, hand-entered parameter bytes).
//
// Decoding never fails on content: unknown keywords and malformed lines are
// ignored and values that do not convert take their defaults. Data the
// arrays cannot hold is dropped and reported in warnings(), each quoting
// the line it comes from.
class TGSD_File {
public:
    enum class Error { NoError, FileNotFound, FileUnreadable };

    TGSD_File() = default;
    TGSD_File(const TGSD_File &) = delete;
    TGSD_File &operator=(const TGSD_File &) = delete;

    // Sets NameFile_GSD and decodes that file. False when the file does not
    // exist or cannot be read; the model then keeps its defaults.
    bool parse(const QString &fileName);
    // Decodes GSD text (tests, files already in memory).
    bool parseData(QStringView text);
    // Decodes the file NameFile_GSD.
    bool Decode_File();

    Error error() const { return m_error; }
    QString errorString() const { return m_errorString; }
    const QStringList &warnings() const { return m_warnings; }

    // Splits file text into lines at CR LF, LF or CR; a final line without
    // end counts, a final line end adds no empty line.
    static QStringList splitLines(QStringView text);

    std::optional<TModule> Copy_Module(qsizetype index) const;
    int Get_Index_from_RefNum(std::int32_t RefNum) const;
    const TExtUserPrmData *Get_ExtUserPrmData(std::int32_t Ref_Num) const;
    QString Get_PrmText(std::int32_t Ref_Num, std::int32_t Value) const;

    std::int64_t Get_Value_Prm_Modify(const TModule &Module, const TExt_User_Prm_Data_Ref &EUPDR,
                                      const TExtUserPrmData &EUPD) const;
    void Set_Value_Prm_Modify(std::int64_t New_Val, TModule &Module, const TExt_User_Prm_Data_Ref &EUPDR,
                              const TExtUserPrmData &EUPD) const;
    std::int64_t Get_Value_User_Prm_Modify(const TExt_User_Prm_Data_Ref &EUPDR, const TExtUserPrmData &EUPD) const;
    void Set_Value_User_Prm_Modify(std::int64_t New_Val, const TExt_User_Prm_Data_Ref &EUPDR,
                                   const TExtUserPrmData &EUPD);

    // Moves the selected module at Position to NewPosition (both 0-based);
    // invalid indexes leave the list unchanged.
    void Move_Module(qsizetype Position, qsizetype NewPosition);

    std::int32_t Byte_In_Used() const;
    std::int32_t Byte_Out_Used() const;

    QStringList File_GSD;
    std::vector<TModule> Modules_List;
    std::vector<TModule> Selected_Modules;
    std::vector<TPrmText> PrmList_List;
    std::vector<TExtUserPrmData> ExtUserPrmData_List;
    QString NameFile_GSD;

    std::uint8_t GSD_Revision = 0;
    QString Vendor_Name;
    QString Model_Name;
    QString Revision;
    std::uint16_t Ident_Number = 0;
    std::uint8_t Protocol_Ident = 0;
    std::uint8_t Station_Type = 0;
    QString Hardware_Release;
    QString Software_Release;
    std::uint16_t Min_Slave_Intervall = 0;
    std::uint8_t Max_Module = 1;
    std::int32_t Max_Input_Len = -1;
    std::int32_t Max_Output_Len = -1;
    std::uint8_t Max_User_Prm_Data_Len = 0;
    std::uint8_t Revision_Number = 0;
    std::int32_t Max_Data_Len = -1;
    std::uint8_t FMS_supp = 0;

    bool supp__9600 = false;
    bool supp_19200 = false;
    bool supp_31K25 = false;
    bool supp_45K45 = false;
    bool supp_93K75 = false;
    bool supp_187K5 = false;
    bool supp__500K = false;
    bool supp___1M5 = false;
    bool supp____3M = false;
    bool supp____6M = false;
    bool supp___12M = false;

    std::uint16_t MaxTsdr__9600 = 0;
    std::uint16_t MaxTsdr_19200 = 0;
    std::uint16_t MaxTsdr_31K25 = 0;
    std::uint16_t MaxTsdr_45K45 = 0;
    std::uint16_t MaxTsdr_93K75 = 0;
    std::uint16_t MaxTsdr_187K5 = 0;
    std::uint16_t MaxTsdr__500K = 0;
    std::uint16_t MaxTsdr___1M5 = 0;
    std::uint16_t MaxTsdr____3M = 0;
    std::uint16_t MaxTsdr____6M = 0;
    std::uint16_t MaxTsdr___12M = 0;

    bool Freeze_Mode_supp = false;
    bool Sync_Mode_supp = false;
    bool Auto_Baud_supp = false;
    bool Set_Slave_Add_supp = false;
    bool Fail_Safe = false;

    std::int32_t Start_Ext_Prm_Data_Const = 0;
    std::int32_t Len_Ext_Prm_Data_Const = 0;
    GsdPrmBytes Arr_Ext_Prm_Data_Const{};
    GsdPrmBytes Arr_Ext_Prm_Data_Modify{};
    QList<TExt_User_Prm_Data_Ref> List_TExt_User_Prm_Data_Ref;

    bool Use_Usr_PRM_Manually = false;
    std::int32_t Len_Usr_PRM_Manually = 0;
    GsdPrmBytes Data_Usr_PRM_Manually{};

private:
    friend class GsdDecoder;

    void resetDecoded();
    void decodeLines();
    void addWarning(QString text) { m_warnings << std::move(text); }

    Error m_error = Error::NoError;
    QString m_errorString;
    QStringList m_warnings;
};

} // namespace gw
