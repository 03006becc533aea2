#pragma once

#include <QList>
#include <optional>

namespace gw {

class CommParameters;

// The checks the Set Communication dialog runs on OK, in their fixed order.
// Each failure is the index of its message in the language table.
QList<int> commCheckFailures(const CommParameters &parameters);

// The first failure, as the dialog shows it; none when every check passes.
std::optional<int> validate(const CommParameters &parameters);

} // namespace gw
