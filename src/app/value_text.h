#pragma once

#include <QChar>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <optional>

namespace gw {

// The four parts of a dotted IPv4 address as typed, each trimmed; parts the
// split did not reach stay empty. `valid` when there are exactly four parts,
// each a decimal integer from 0 to 255.
struct IpParts {
    std::array<QString, 4> parts;
    bool valid = false;
};

IpParts splitIp(const QString &text);

struct IpBytes {
    std::array<std::uint8_t, 4> bytes{};
    bool error = false;
};

// Reads a dotted address into four bytes without any trimming. A part that
// is missing, not a decimal integer or above 255 gives byte 0 and sets
// `error`; the other parts are still read. An empty text sets `error` and
// returns `previous` unchanged.
IpBytes ipToBytes(const QString &text, const std::array<std::uint8_t, 4> &previous = {});

// The user's decimal separator: '.' or ','; anything else gives ','.
QChar decimalSeparator();

struct FloatResult {
    float value = 1.0f;
    bool ok = false;
};

// Reads a decimal number written with either ',' or '.' as the decimal
// separator (both are taken as `separator`); no group separators. A text
// that is not a finite single-precision number gives 1.0 and false.
FloatResult textToFloat(const QString &text, QChar separator);

// A name used as one file or folder name inside a folder of the tool
// (projects, languages): not empty, no path separator, drive, "." or "..",
// no blanks at either end, no control or invisible formatting characters
// (such as the right-to-left override).
bool isSafeFileName(const QString &name);

// The one reading of a decimal field in the project files, shared by every
// reader (the dialogs, the checks, the compiler): blanks and line breaks
// around the text are ignored (files edited by hand or re-indented keep
// working), then an optional "+" or "-" and 1 to 18 ASCII digits, nothing
// else (no hexadecimal, no other digits). Every caller applies the range of
// its own field.
std::optional<qint64> decimalNumber(QStringView text);
// The same for a field that fits 32 bits.
std::optional<qint32> decimalInt(QStringView text);

// A value quoted in a message: at most 60 characters, a longer one cut with
// "…" and its length, so that a huge value never floods a message.
QString quotedValue(QStringView text);

// The first `shown` lines, and "… and N more" for the rest: what a message
// box lists of a long list.
QStringList firstLines(const QStringList &lines, qsizetype shown = 10);

// A number cell of the maps: decimal, or hexadecimal after "$" or "0x",
// blanks around allowed; -1 for any other text.
qint64 decimalOrHexNumber(const QString &text);

} // namespace gw
