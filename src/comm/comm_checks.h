#pragma once

#include <QList>
#include <QString>
#include <optional>

namespace gw {

class CommParameters;
class LanguageTable;

// Failures of checks whose messages have no index in the language table.
inline constexpr int kProfibusInputBytesFailure = -1;
inline constexpr int kProfibusOutputBytesFailure = -2;

// The checks the Set Communication dialog runs on OK, in their fixed order.
// Each failure is the index of its message in the language table.
QList<int> commCheckFailures(const CommParameters &parameters);

// The first failure, as the dialog shows it; none when every check passes.
std::optional<int> validate(const CommParameters &parameters);

// The message of a failure as the dialog shows it.
QString commCheckMessage(int failure, const LanguageTable &texts);

} // namespace gw
