#pragma once

#include <QDomDocument>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>

namespace gw {

// pargen.xml as the compiler reads it: single elements of the root, with
// the compiler's own defaults and its mandatory elements.
class CommParametersReader {
public:
    // A file that exists but cannot be read or parsed raises CompileError.
    explicit CommParametersReader(const QString &path);

    bool exists() const { return m_exists; }
    std::optional<QString> text(const QString &name) const;
    // A decimal integer; raises CompileError when missing or not a number.
    qint32 mandatory(const QString &name) const;
    // A decimal integer, or `fallback` when missing or not a number.
    qint32 number(const QString &name, qint32 fallback) const;
    // The same for values up to 4294967295 (stored as 32 unsigned bits).
    std::uint32_t unsignedNumber(const QString &name, std::uint32_t fallback) const;
    // The text, or `fallback` when the element is missing.
    QString string(const QString &name, const QString &fallback) const;
    // True when the element's text is exactly "1".
    bool isOne(const QString &name) const { return text(name) == QStringLiteral("1"); }

private:
    QString m_path;
    bool m_exists = false;
    QDomDocument m_doc;
};

// A 32-bit decimal integer as the compiler reads numbers: an optional sign
// and digits.
std::optional<qint32> decimal(QStringView text);

} // namespace gw
