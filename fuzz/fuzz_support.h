#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

#include "app/variant.h"

namespace gw::fuzz {

// The input as bytes, without copying.
inline QByteArray bytesOf(const std::uint8_t *data, std::size_t size)
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A scratch folder that lives as long as the process.
QString scratchFolder();

// Writes `bytes` to `name` in the scratch folder; returns its path.
QString writeScratchFile(const QString &name, const QByteArray &bytes);

// Takes the first byte of the input as a choice among `count` (0 for an
// empty input) and leaves the rest.
int takeChoice(const std::uint8_t *&data, std::size_t &size, int count);

// Takes the first byte as a product variant.
inline Variant takeVariant(const std::uint8_t *&data, std::size_t &size)
{
    return Variant::lookup(takeChoice(data, size, Variant::kCount));
}

} // namespace gw::fuzz
