#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>

namespace gw {

// A memory image of the gateway: little-endian fields at explicit offsets.
// Writes past the end are a programming error (asserted), never silent.
class ByteImage {
public:
    explicit ByteImage(qsizetype size = 0) : m_bytes(size, '\0') {}

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    void clear() { m_bytes.fill('\0'); }

    void u8(qsizetype offset, std::uint32_t value);
    void u16(qsizetype offset, std::uint32_t value);
    void u32(qsizetype offset, std::uint32_t value);
    void put(qsizetype offset, const QByteArray &bytes);
    void fill(qsizetype offset, qsizetype count, std::uint8_t value);
    // The low byte of each character, then zeros, `width` bytes in all.
    void text(qsizetype offset, QStringView text, qsizetype width);

    // Reads are checked like writes: an offset outside the image throws
    // std::out_of_range (offsets read from a file may point anywhere).
    std::uint8_t at(qsizetype offset) const
    {
        check(offset, 1);
        return static_cast<std::uint8_t>(m_bytes.at(offset));
    }
    std::uint16_t u16At(qsizetype offset) const;
    std::uint32_t u32At(qsizetype offset) const;

    // Sum of the bytes [from, to) as unsigned numbers, modulo 2^32.
    std::uint32_t byteSum(qsizetype from, qsizetype to) const;

private:
    void check(qsizetype offset, qsizetype count) const;
    QByteArray m_bytes;
};

inline constexpr qsizetype kBlockSize = 2048;
inline constexpr qsizetype kChecksumOffset = 2044;

// Stores the block checksum: the byte sum of bytes 0..2043 in bytes 2044..2047.
void storeBlockChecksum(ByteImage &block);

} // namespace gw
