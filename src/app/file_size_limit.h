#pragma once

#include <QtGlobal>

namespace gw {

// The largest file of a kind that is read whole: far above any real one,
// far below what reading and decoding it in memory would exhaust.
struct FileSizeLimit {
    qint64 bytes;
    const char *kind; // "a project file", as the refusal says it
};

inline constexpr qint64 kMebibyte = 1024 * 1024;
inline constexpr FileSizeLimit kProjectFileLimit{64 * kMebibyte, "a project file"};

} // namespace gw
