#pragma once

#include <array>

namespace gw {

inline constexpr int kLanguageTextCount = 1700;

// The English text of every index of the language table (UTF-8).
const std::array<const char *, kLanguageTextCount> &defaultTexts();

} // namespace gw
