#pragma once

#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

#include "comm/comm_parameters_file.h"

namespace gw {

// The values of pargen.xml (read by CommParametersFile) as the compiler
// converts them: with the compiler's own defaults and its mandatory
// elements.
class CommParametersReader {
public:
    // A file that exists but cannot be read or parsed raises CompileError.
    explicit CommParametersReader(const CommParametersFile &file);
    explicit CommParametersReader(const QString &path);

    bool exists() const { return m_file.exists(); }
    std::optional<QString> text(const QString &name) const;
    // A decimal integer (see decimalNumber); raises CompileError when
    // missing, not a number or out of the 32-bit range.
    qint32 mandatory(const QString &name) const;
    // A decimal integer in low..high for a field of that range; raises
    // CompileError when missing, not a number or out of range.
    qint64 mandatory(const QString &name, qint64 low, qint64 high) const;
    // A code that is looked up, not stored: `fallback` when missing; a text
    // that is no number raises CompileError.
    qint32 number(const QString &name, qint32 fallback) const;
    // A stored field of range low..high: `fallback` when missing; a text
    // that is no number, or a number out of range, raises CompileError,
    // since the device would get another value than the file says.
    qint64 number(const QString &name, qint64 fallback, qint64 low, qint64 high) const;
    // The text, or `fallback` when the element is missing.
    QString string(const QString &name, const QString &fallback) const;
    // True when the element is there and on (isFlagOn).
    bool isOne(const QString &name) const;

private:
    std::optional<qint64> inRange(const QString &name, const QString &text, qint64 low, qint64 high) const;
    QString fileName() const;

    CommParametersFile m_file;
};

} // namespace gw
