#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace gw {

class CommParameters;
struct CommLoad;
class LanguageTable;

// Failures of checks whose messages have no index in the language table.
inline constexpr int kProfibusInputBytesFailure = -1;
inline constexpr int kProfibusOutputBytesFailure = -2;

// The checks the Set Communication dialog runs on OK, in their fixed order.
// Each failure is the index of its message in the language table.
QList<int> commCheckFailures(const CommParameters &parameters);

// The first failure, as the dialog shows it; none when every check passes.
std::optional<int> validate(const CommParameters &parameters);

// What stops pargen.xml from compiling, as `check` lists it and the
// compiler refuses it, each line led by "Set Communication: ": the file
// missing or unreadable, a value the editor cannot show as the file holds
// it, then the failures of the dialog's checks.
QStringList commFileFailures(const CommLoad &load, const LanguageTable &texts);

// TLS enabled without the server key or a certificate: saved as it is,
// but the gateway cannot accept a TLS connection so. One line per empty
// field; none when TLS is off or the variant has none.
QStringList tlsWarnings(const CommParameters &parameters);

// The message of a failure as the dialog shows it.
QString commCheckMessage(int failure, const LanguageTable &texts);

} // namespace gw
