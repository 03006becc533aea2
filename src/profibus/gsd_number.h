#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace gw {

// The number conversion of GSD values, also used for the watchdog factors:
// leading blanks, one optional "+" or "-", then either decimal digits or
// hexadecimal digits after "0x", "0X", "x", "X" or "$"; the digits must run
// to the end of the text. A decimal number must fit the signed range of the
// result; a hexadecimal one may use the full unsigned width and is taken as
// two's complement ("0xFFFFFFFF" is -1 as a 32-bit value). Anything else
// gives no value, and the caller applies the default of its place.
std::optional<std::int32_t> gsdToInt32(QStringView text);
std::optional<std::int64_t> gsdToInt64(QStringView text);

// Removes blanks and control characters (code points up to 0x20, and 0x7F)
// at both ends.
QStringView gsdTrimmed(QStringView text);

// A GSD text as the user sees it: a vendor, model or module name keeps its
// quotes and padding blanks in the files (`Model_N` holds "\"ET 200S  \""),
// but is shown trimmed and without the enclosing quotes.
QString shownGsdText(const QString &stored);

// `gsdWithoutComment`: trimmed, then cut before the first ";" and trimmed again.
QStringView gsdWithoutComment(QStringView text);

} // namespace gw
