#pragma once

#include <QList>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

#include "app/comon.h"
#include "app/variant.h"
#include "app/xml_file.h"
#include "profibus/bacnet_set_access.h"
#include "profibus/gsd_file.h"

class QDomDocument;
class QDomElement;

namespace gw {

inline constexpr int kCanFramesMax = 50;
inline constexpr int kCanFrameDefBytes = 8;

// One selected module of a slave: a catalogue module by reference, or a
// module defined by hand (reference 268435455) with its own name and
// identifier bytes.
struct TModulo {
    std::int32_t Riferimanto = 0;
    QString Desc_Mod;
    std::int32_t Len_Conf_Mod = 0;
    GsdConfigBytes Data_Conf_Mod{};

    bool isManual() const { return Riferimanto >= kManualModuleReference; }
    bool operator==(const TModulo &) const = default;
};

// The parameter bytes of one selected module.
struct Modulo_Prm_Data {
    std::int32_t Len_User_Prm_Data = 0;
    GsdPrmBytes User_Prm_Data{};
    bool operator==(const Modulo_Prm_Data &) const = default;
};

struct TCAN_Rec_Frame {
    QString Cob_ID;
    QString Type_Cob;
    QString Dimension;
    QString TimeOut;
    QString Menmonic;
    std::array<QString, kCanFrameDefBytes> Def_Byte;
    bool operator==(const TCAN_Rec_Frame &) const = default;
};

struct TCAN_Send_Frame {
    QString Cob_ID;
    QString Type_Cob;
    QString Dimension;
    QString TypeSend;
    QString SendFrame;
    QString Menmonic;
    std::array<QString, kCanFrameDefBytes> Def_Byte;
    bool operator==(const TCAN_Send_Frame &) const = default;
};

// One slave of the PROFIBUS network with everything configured for it.
struct Device {
    std::int32_t ID = 0;
    std::int32_t ID_Modbus = 0;
    QString Nome_GDS;
    QString Model_N;
    QString Vendor_N;
    std::int32_t Index_N = 0;
    std::int32_t Prm_Data_Len = 0;
    QList<std::int32_t> Prm_Data;
    QList<std::int32_t> Prm_Data_Modify;
    std::int32_t Num_Inp = 0;
    std::int32_t Num_Out = 0;
    QList<TModulo> Mod_Sel;
    QList<Modulo_Prm_Data> Prm_Data_Module;
    std::int32_t Min_Slave_Intervall = 0;
    bool Mod_Conf_readed_from_Slave = false;
    std::int32_t Ena_Sync = 0;
    std::int32_t Ena_Freeze = 0;
    bool Use_Usr_PRM_Manually = false;
    std::int32_t Len_Usr_PRM_Manually = 0;
    GsdPrmBytes Data_Usr_PRM_Manually{};
    std::uint8_t Reset_Data_PROFI = 0;
    std::uint8_t Reset_Data_Modbus = 0;
    std::int32_t TO_Modbus = 1000;
    bool Send_in_Broadcast = false;
    QList<TBACnet_Rule> BACnet_Object_Read_List;
    QList<TBACnet_Rule> BACnet_Object_Write_List;
    std::int32_t Num_Rec_Frames_CAN = 0;
    std::array<TCAN_Rec_Frame, kCanFramesMax> Def_Rec_Frame_CAN;
    std::int32_t Num_Send_Frames_CAN = 0;
    std::array<TCAN_Send_Frame, kCanFramesMax> Def_Send_Frame_CAN;

    // The <Device> element of Net_Profi.xml. The CAN frames are written in
    // the variants that have them only.
    QDomElement serialize(QDomDocument &doc, const Variant &variant) const;
    // Fills the record from a <Device> element; on failure `problem` names
    // the element and what is wrong with it.
    bool fromElement(const QDomElement &element, const Variant &variant, QString *problem);
    // Why the record cannot be written without losing data (a count beyond
    // its array), or empty.
    QString outOfBounds() const;

    bool operator==(const Device &) const = default;
};

// The CAN frame lists exist in the CAN variants only.
bool hasCanFrames(const Variant &variant);

// The PROFIBUS network of a project: the slaves in file order and the
// master's watchdog factors, moved between memory and Net_Profi.xml,
// Profi_Opt.xml and (variant 7) BACnet_SetAccess.xml.
//
// A load that fails leaves a partly filled model that must never be written
// over the files: Salva_XML refuses until a later load succeeds.
class ProfibusNetwork {
public:
    static QString defaultWdFact1() { return QStringLiteral("0x1E"); }
    static QString defaultWdFact2() { return QStringLiteral("0x0A"); }

    // Empties the slaves and sets the watchdog factors to their defaults.
    void clear();

    // Loads Net_Profi.xml, Profi_Opt.xml and, in variant 7,
    // BACnet_SetAccess.xml. The slaves are appended to Devices, so the
    // caller empties the model first (clear()). A missing file leaves its
    // part of the model as it was; a file that cannot be read stops the load
    // with a message naming the file, the slave and the element.
    FileResult Carica_XML(const ProjectFiles &files, const Variant &variant);
    // Rebuilds and overwrites the files of Carica_XML. Refused, with nothing
    // written, after a failed load or when a count exceeds its array.
    FileResult Salva_XML(const ProjectFiles &files, const Variant &variant) const;
    int Find_PROFIBUS_Slave(std::int32_t address) const;

    // True after a load that failed; the reason is loadError().
    bool saveBlocked() const { return m_saveBlocked; }
    QString loadError() const { return m_loadError; }

    std::vector<Device> Devices;
    QString WD_Fact1 = defaultWdFact1();
    QString WD_Fact2 = defaultWdFact2();

private:
    bool m_saveBlocked = false;
    QString m_loadError;
};

// Net_Profi.xml alone, for the readers that need the slaves only. Reading
// appends to `devices` and stops at the first slave that cannot be read.
FileResult readNetProfi(const QString &path, const Variant &variant, std::vector<Device> &devices);
FileResult writeNetProfi(const QString &path, const Variant &variant, const std::vector<Device> &devices);

} // namespace gw
