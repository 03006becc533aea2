#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

#include "app/variant.h"
#include "compiler/byte_image.h"

namespace gw {

struct ProjectFiles;
class XmlFileCache;

inline constexpr int kStationCount = 128;
inline constexpr qsizetype kStationEntrySize = 20;
inline constexpr qsizetype kStationTableSize = kStationCount * kStationEntrySize; // 2560
inline constexpr std::uint32_t kSlaveDataAddress = 0x69200;                       // bank.bin 0x68800 + 2560
inline constexpr std::uint32_t kSlaveDataAddressV14 = 0x80A00;
inline constexpr qsizetype kProfibusStringMax = 244; // Set_Prm and Chk_Cfg data, output bytes
// The table and, at most, the three strings of every station, each with
// its length byte.
inline constexpr qsizetype kProfibusImageMaxSize = kStationTableSize + kStationCount * 3 * (kProfibusStringMax + 1);

// Station kinds of the table.
enum StationKind : std::uint8_t { NoStation = 0, OwnMaster = 1, ConfiguredSlave = 4, SlaveReadsConfiguration = 5 };

// A configured slave as the offsets and CANopen steps need it, in file order.
struct SlaveData {
    int address = 0;
    int inputs = 0;
    int outputs = 0;
};

struct ProfibusImageResult {
    QByteArray image;
    QList<SlaveData> slaves;
    QStringList warnings; // modules left out because their GSD file no longer has them
};

// The compiled PROFIBUS network: the 128-station table and, behind it, the
// parameter, configuration and output strings of every configured slave.
// Reads Net_Profi.xml, Profi_Opt.xml and the GSD copies in `projectDir`/GSD_File.
// Raises CompileError on a mandatory element missing or not a number.
// `cache` shares the reading of the XML files with other readers.
ProfibusImageResult buildProfibusImage(const Variant &variant, const ProjectFiles &files, const QString &projectDir,
                                       std::uint8_t masterAddress, XmlFileCache *cache = nullptr);

} // namespace gw
