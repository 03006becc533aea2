/*
 * Builds the table that says which slave byte is copied to each position of the other side. The
 * slaves start unmapped, applyFile enters the offsets of DefOffset.xml, and placeSide then turns
 * them round, from offset per byte to byte per position.
 */
#include "compiler/offset_block.h"

#include "compiler/compile_error.h"
#include "profibus/data_offsets.h"

namespace gw {

namespace {

using data_offsets::Side;

void placeSide(ByteImage &block, qsizetype start, int range, const data_offsets::SlaveOffsets &slave, Side side)
{
    const QList<data_offsets::ByteOffset> &bytes = slave.bytes(side);
    for (int j = 0; j < bytes.size(); ++j) {
        const int o = data_offsets::positionOf(bytes[j].offset);
        if (o < 0 || o >= range)
            continue;
        // Byte 3 of slave 5 at position 10 writes 5 at offset 20 and 3 at 21, or at 1044 and 1045
        // for the output side.
        block.u8(start + 2 * o, static_cast<std::uint32_t>(slave.address));
        block.u8(start + 2 * o + 1, static_cast<std::uint32_t>(j));
    }
}

} // namespace

ByteImage buildOffsetBlock(const Variant &variant, const QList<SlaveData> &slaves, const QString &dataOffsetsPath)
{
    QList<data_offsets::SlaveOffsets> offsets;
    // The PROFIBUS image has bounded the byte counts to 0..244.
    for (const SlaveData &s : slaves)
        offsets << data_offsets::SlaveOffsets::unmapped(s.address, s.inputs, s.outputs);
    if (const FileResult applied = data_offsets::applyFile(dataOffsetsPath, offsets); !applied)
        throw CompileError(applied.message);

    ByteImage block(kBlockSize);
    // Has to come before placing. 255 cannot be mistaken for an entry: slave addresses end at 126
    // and byte indexes at 243.
    block.fill(0, kBlockSize, 255);
    const int range = data_offsets::positionCount(variant);
    for (const data_offsets::SlaveOffsets &slave : offsets) {
        placeSide(block, 0, range, slave, Side::Input);
        placeSide(block, kOutputOffsetsStart, range, slave, Side::Output);
    }
    return block;
}

} // namespace gw
