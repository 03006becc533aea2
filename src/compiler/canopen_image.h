#pragma once

#include <QList>
#include <QStringList>
#include <array>

#include "compiler/byte_image.h"
#include "compiler/profibus_image.h"

namespace gw {

struct ProjectFiles;

// The CANopen tables of bank2.bin: six tables of 32-byte records, always
// at full size, at fixed device addresses: the SDO server's read and write
// entries, the SDO client's reads and writes, the receive and the transmit
// PDOs.
inline constexpr int kCanopenTableCount = 6;
inline constexpr qsizetype kCanopenRecordSize = 32;
inline constexpr std::array<int, kCanopenTableCount> kCanopenTableRecords{512, 512, 256, 256, 128, 128};
inline constexpr std::array<std::uint32_t, kCanopenTableCount> kCanopenTableAddresses{0x56000, 0x5A000, 0x5E000,
                                                                                      0x60000, 0x62000, 0x63000};
inline constexpr qsizetype kCanopenImageSize = 1792 * kCanopenRecordSize; // 57344

struct CanopenImageResult {
    ByteImage image{kCanopenImageSize};
    std::array<std::uint32_t, kCanopenTableCount> counts{};
    QStringList warnings; // rows left out, byte addresses outside a slave's data
};

// Builds the tables from the three CANopen map files of the project for
// the configured slaves (address and data sizes, file order). A map row
// whose slave is not in the network is left out; a byte address outside the
// slave's data is stored as 0xFFFF. Both are reported as warnings.
// Raises CompileError on a map file that cannot be read or holds more rows
// than its table.
CanopenImageResult buildCanopenImage(const ProjectFiles &files, const QList<SlaveData> &slaves);

// The offset of a table in the image.
qsizetype canopenTableOffset(int table);

} // namespace gw
