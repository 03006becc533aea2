#pragma once

#include <array>

#include <cstdint>

#include "app/variant.h"
#include "compiler/byte_image.h"

namespace gw {

class CommParametersReader;

// Offsets of the variant-7 general block that other compiler steps fill.
namespace v7 {
inline constexpr std::uint32_t kFormatConstant = 125000; // at offset 0
inline constexpr qsizetype kCountsTypes0To8 = 132;
inline constexpr qsizetype kCountsTypes9To17 = 288;
inline constexpr qsizetype kBacnetFlags = 604;
inline constexpr qsizetype kBank2LoadAddress = 608;
inline constexpr std::uint32_t kBank2Address = 0x4F700;
} // namespace v7

inline constexpr std::uint8_t kNoMaster = 255;

// Bit rates in bit/s of the choice codes of pargen.xml.
std::uint32_t profibusBitRate(qint32 code);
std::uint32_t serialBitRate(qint32 code);
std::uint32_t deviceNetBitRate(qint32 code);
std::uint32_t canopenBitRate(qint32 code);
std::uint32_t deviceParity(qint32 modbusParityCode);

// The variant-7 block with its initial values (a new compilation).
ByteImage initialGeneralBlockV7();
// Fills the variant-7 block from pargen.xml; returns the PROFIBUS master
// address, or kNoMaster without a file. Raises CompileError.
std::uint8_t buildGeneralBlockV7(ByteImage &block, const CommParametersReader &commParameters);

// The stream-form block of variants 0 to 6, 8, 9, 10 and 13, checksum
// included. `netProfiPath` feeds the Modbus address map of variants 0 and 1.
// Without pargen.xml the block is all zero (checksum 0) and the master kNoMaster.
ByteImage buildStreamGeneralBlock(const Variant &variant, const CommParametersReader &commParameters,
                                  const QString &netProfiPath, std::uint8_t &masterAddress);

// Stores the record counts of the six CANopen tables at 420..440 and the
// checksum again.
void storeCanopenCounts(ByteImage &block, const std::array<std::uint32_t, 6> &counts);

} // namespace gw
