#pragma once

#include <QString>
#include <optional>

namespace gw {

class LanguageTable;

// The master's watchdog: time = 10 ms x watchdogFactor1 x watchdogFactor2, each factor
// 1..255 as decimal or hexadecimal text. The time in ms, or nothing for an
// invalid pair (a factor out of range or not a number, or a time below 19 ms).
std::optional<int> watchdogTime(const QString &fact1, const QString &fact2);

// The result label of the master options dialog: the time followed by
// text 201, or text 202.
QString watchdogLabel(const QString &fact1, const QString &fact2, const LanguageTable &texts);

} // namespace gw
