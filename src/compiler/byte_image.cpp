/*
 * Provides checked little-endian access to a memory image. Reads and writes of fields all come
 * down to check, which throws std::out_of_range unless the range lies wholly inside; the wider
 * ones are built from single bytes and need no test of their own. storeBlockChecksum has to follow
 * the last change to a block.
 */
#include "compiler/byte_image.h"

#include <stdexcept>
#include <string>

namespace gw {

void ByteImage::check(qsizetype offset, qsizetype count) const
{
    // Also in release builds: a field outside its image is a fault of the
    // layout code and must stop the compilation, not write past the buffer.
    if (offset < 0 || count < 0 || offset + count > m_bytes.size())
        throw std::out_of_range("field at offset " + std::to_string(offset) + " (" + std::to_string(count)
                                + " bytes) is outside an image of " + std::to_string(m_bytes.size()) + " bytes");
}

void ByteImage::u8(qsizetype offset, std::uint32_t value)
{
    check(offset, 1);
    m_bytes[offset] = static_cast<char>(value & 0xFF);
}

void ByteImage::u16(qsizetype offset, std::uint32_t value)
{
    // Low byte first: 0x1234 is stored as 34 12. Bits above the field's width are dropped without
    // an error.
    u8(offset, value);
    u8(offset + 1, value >> 8);
}

void ByteImage::u32(qsizetype offset, std::uint32_t value)
{
    u16(offset, value);
    u16(offset + 2, value >> 16);
}

void ByteImage::put(qsizetype offset, const QByteArray &bytes)
{
    check(offset, bytes.size());
    std::copy(bytes.begin(), bytes.end(), m_bytes.begin() + offset);
}

void ByteImage::fill(qsizetype offset, qsizetype count, std::uint8_t value)
{
    check(offset, count);
    std::fill_n(m_bytes.begin() + offset, count, static_cast<char>(value));
}

void ByteImage::text(qsizetype offset, QStringView text, qsizetype width)
{
    // fill also makes the range check for the raw pointer below, and its zeros pad a short text. A
    // text of width characters or more leaves no closing zero.
    fill(offset, width, 0);
    char *field = m_bytes.data() + offset;
    for (qsizetype i = 0; i < text.size() && i < width; ++i)
        field[i] = static_cast<char>(text[i].unicode() & 0xFF);
}

std::uint16_t ByteImage::u16At(qsizetype offset) const
{
    return static_cast<std::uint16_t>(at(offset) | (at(offset + 1) << 8));
}

std::uint32_t ByteImage::u32At(qsizetype offset) const
{
    // The cast keeps the shift unsigned; as an int, a high half of 0x8000 or more would reach the
    // sign bit.
    return u16At(offset) | (static_cast<std::uint32_t>(u16At(offset + 2)) << 16);
}

std::uint32_t ByteImage::byteSum(qsizetype from, qsizetype to) const
{
    std::uint32_t sum = 0;
    for (qsizetype i = from; i < to; ++i)
        sum += at(i);
    return sum;
}

void storeBlockChecksum(ByteImage &block) { block.u32(kChecksumOffset, block.byteSum(0, kChecksumOffset)); }

} // namespace gw
