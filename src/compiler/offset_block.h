#pragma once

#include <QList>
#include <QString>

#include "app/variant.h"
#include "compiler/byte_image.h"
#include "compiler/profibus_image.h"

namespace gw {

// The offset block of bank2.bin (EtherNet/IP and DeviceNet gateways): for
// every position o of the other side's input array, bytes 2o and 2o + 1 name
// the slave address and the index of the slave's input byte copied there;
// bytes 1024 + 2o and 1025 + 2o do the same for the output array. Unused
// positions hold 255.
inline constexpr qsizetype kOutputOffsetsStart = 1024;

// Builds the block from DefOffset.xml for the configured slaves of the
// PROFIBUS image, in file order. Offsets that are not a position of the
// variant are skipped; a later entry for the same position wins. Raises
// CompileError on a DefOffset.xml that cannot be read.
ByteImage buildOffsetBlock(const Variant &variant, const QList<SlaveData> &slaves, const QString &dataOffsetsPath);

} // namespace gw
