/*
 * Looks up the elements of pargen.xml by name and converts them to numbers, flags or text. The
 * numeric getters all go through inRange, which either returns a number within the limits or
 * throws, so callers can narrow the result to the field's width.
 */
#include "compiler/comm_parameters_reader.h"

#include <QFileInfo>
#include <limits>

#include "app/value_text.h"
#include "comm/comm_parameters.h"
#include "compiler/compile_error.h"

namespace gw {

CommParametersReader::CommParametersReader(const QString &path) : CommParametersReader(CommParametersFile(path)) {}

CommParametersReader::CommParametersReader(const CommParametersFile &file) : m_file(file)
{
    // Checked on construction, so the getters never work on a file whose reading failed.
    if (!file.result())
        throw CompileError(file.result().message);
}

std::optional<QString> CommParametersReader::text(const QString &name) const { return m_file.text(name); }

qint32 CommParametersReader::mandatory(const QString &name) const
{
    // The limits passed on are those of qint32, so the cast loses nothing.
    return static_cast<qint32>(mandatory(name, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 CommParametersReader::mandatory(const QString &name, qint64 low, qint64 high) const
{
    const std::optional<QString> t = text(name);
    if (!t)
        throw CompileError(QStringLiteral("%1: the element %2 is missing").arg(fileName(), name));
    // inRange throws rather than returning an empty optional, so value_or never falls back to low
    // here.
    return inRange(name, *t, low, high).value_or(low);
}

qint32 CommParametersReader::number(const QString &name, qint32 fallback) const
{
    return static_cast<qint32>(
        number(name, fallback, std::numeric_limits<qint32>::min(), std::numeric_limits<qint32>::max()));
}

qint64 CommParametersReader::number(const QString &name, qint64 fallback, qint64 low, qint64 high) const
{
    const std::optional<QString> t = text(name);
    // Only text from the file is checked; the fallback is returned as given, even outside
    // low..high.
    return t ? *inRange(name, *t, low, high) : fallback;
}

bool CommParametersReader::isOne(const QString &name) const
{
    // A missing element counts as off and raises no error.
    const std::optional<QString> t = text(name);
    return t && isFlagOn(*t);
}

// The number of a field whose range is low..high; raises CompileError for
// a text that is no number and for a number outside the range.
std::optional<qint64> CommParametersReader::inRange(const QString &name, const QString &text, qint64 low, qint64 high) const
{
    // Text that is no number and a number out of range get separate messages, both with the value
    // as written.
    const std::optional<qint64> n = decimalNumber(text);
    if (!n)
        throw CompileError(
            QStringLiteral("%1: the element %2 holds %3, which is not a number").arg(fileName(), name, quotedValue(text)));
    if (*n < low || *n > high)
        throw CompileError(QStringLiteral("%1: the element %2 holds %3, which is out of range (%4..%5)")
                               .arg(fileName(), name, quotedValue(text))
                               .arg(low)
                               .arg(high));
    return n;
}

QString CommParametersReader::fileName() const { return QFileInfo(m_file.path()).fileName(); }

QString CommParametersReader::string(const QString &name, const QString &fallback) const
{
    return text(name).value_or(fallback);
}

} // namespace gw
