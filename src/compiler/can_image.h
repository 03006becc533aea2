#pragma once

#include <vector>

#include "app/variant.h"
#include "compiler/byte_image.h"

namespace gw {

class CommParametersReader;
struct Slave;

// The CAN frames of bank_can.bin: 1024 records of 32 bytes, always at full
// size; for each slave in network order its received frames, then its sent
// frames.
inline constexpr int kCanImageRecords = 1024;
inline constexpr qsizetype kCanRecordSize = 32;
inline constexpr qsizetype kCanImageSize = kCanImageRecords * kCanRecordSize; // 32768

struct CanImageResult {
    ByteImage image{kCanImageSize};
    int frameCount = 0;
};

// Raises CompileError, naming the slave and the frame, on a frame whose
// CobID, Dimension, TimeOut or send timer is not a number, and on more
// frames than the image holds.
CanImageResult buildCanImage(const std::vector<Slave> &slaves);

// Raises CompileError when pargen.xml is missing: the CAN gateways have no
// configuration without it.
void requireCommParameters(const CommParametersReader &commParameters);

// The general block of the CAN gateways: bit rates, frame count, address,
// PROFIBUS master and bit rate, checksum. Raises CompileError when
// pargen.xml is missing or a mandatory element is missing or not a number.
ByteImage buildCanGeneralBlock(const Variant &variant, const CommParametersReader &commParameters, int frameCount,
                               std::uint8_t &masterAddress);

} // namespace gw
