#include "app/value_text.h"

#include <QDir>
#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

namespace gw {

namespace {

// A byte written as plain decimal digits. QString::toInt alone would also
// take a sign and surrounding blanks, which an address part may not have.
// Digits only: an address part takes no sign.
bool readByte(QStringView part, int &value)
{
    if (part.isEmpty() || !std::all_of(part.begin(), part.end(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; }))
        return false;
    bool ok = false;
    value = part.toInt(&ok, 10);
    return ok && value <= 255;
}

} // namespace

IpParts splitIp(const QString &text)
{
    IpParts result;
    QString rest = text.trimmed();
    for (int k = 0; k < 3; ++k) {
        const qsizetype dot = rest.indexOf(u'.');
        if (dot < 0)
            return result;
        result.parts[k] = rest.left(dot).trimmed();
        rest = rest.mid(dot + 1).trimmed();
    }
    result.parts[3] = rest;
    int value = 0;
    result.valid = std::all_of(result.parts.begin(), result.parts.end(),
                               [&value](const QString &part) { return readByte(part, value); });
    return result;
}

IpBytes ipToBytes(const QString &text, const std::array<std::uint8_t, 4> &previous)
{
    IpBytes result{previous, false};
    if (text.isEmpty()) {
        result.error = true;
        return result;
    }
    QStringView rest(text);
    for (int k = 0; k < 4; ++k) {
        const qsizetype dot = rest.indexOf(u'.');
        // Without a dot, a middle part is empty; the last part is the whole rest.
        const QStringView part = k == 3 ? rest : (dot < 0 ? QStringView() : rest.left(dot));
        int value = 0;
        if (readByte(part, value)) {
            result.bytes[k] = static_cast<std::uint8_t>(value);
        } else {
            result.bytes[k] = 0;
            result.error = true;
        }
        if (dot >= 0)
            rest = rest.mid(dot + 1);
    }
    return result;
}

QChar decimalSeparator()
{
    const QString point = QLocale::system().decimalPoint();
    if (!point.isEmpty() && (point.front() == u'.' || point.front() == u','))
        return point.front();
    return u',';
}

FloatResult textToFloat(const QString &text, QChar separator)
{
    // Both marks are taken as the separator; the number is then read in the
    // C format, whose decimal point is '.', so no group separator is taken.
    const QChar mark = separator == u'.' ? u'.' : u',';
    QString normalized = text;
    normalized.replace(mark == u'.' ? u',' : u'.', mark);
    normalized.replace(mark, u'.');
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::RejectGroupSeparator);
    bool ok = false;
    const float value = c.toFloat(normalized, &ok);
    if (!ok || !std::isfinite(value))
        return {};
    return {value, true};
}

bool isSafeFileName(const QString &name)
{
    if (name.isEmpty() || name != name.trimmed() || name == QStringLiteral(".") || name == QStringLiteral(".."))
        return false;
    for (QChar c : name) {
        const QChar::Category category = c.category();
        if (c == u'/' || c == u'\\' || c == u':' || category == QChar::Other_Control || category == QChar::Other_Format)
            return false;
    }
    return !QDir::isAbsolutePath(name);
}

std::optional<qint64> decimalNumber(QStringView text)
{
    text = text.trimmed();
    QStringView digits = text;
    if (!digits.isEmpty() && (digits.front() == u'+' || digits.front() == u'-'))
        digits = digits.mid(1);
    if (digits.isEmpty() || digits.size() > 18)
        return std::nullopt;
    // At most 18 digits: the value fits before the sign is applied.
    qint64 value = 0;
    for (const QChar c : digits) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return text.front() == u'-' ? -value : value;
}

std::optional<qint32> decimalInt(QStringView text)
{
    const std::optional<qint64> n = decimalNumber(text);
    if (!n || *n < std::numeric_limits<qint32>::min() || *n > std::numeric_limits<qint32>::max())
        return std::nullopt;
    return static_cast<qint32>(*n);
}

QString quotedValue(QStringView text)
{
    constexpr qsizetype kShown = 60;
    if (text.size() <= kShown)
        return u'"' + text.toString() + u'"';
    return QStringLiteral("\"%1…\" (%2 characters)").arg(text.left(kShown)).arg(text.size());
}

qint64 decimalOrHexNumber(const QString &text)
{
    static const QRegularExpression hexadecimal(QStringLiteral("^(?:\\$|0[xX])([0-9A-Fa-f]{1,15})$"));
    const QString t = text.trimmed();
    if (const std::optional<qint64> n = decimalNumber(t))
        return *n;
    if (const QRegularExpressionMatch m = hexadecimal.match(t); m.hasMatch())
        return m.captured(1).toLongLong(nullptr, 16);
    return -1;
}

QStringList firstLines(const QStringList &lines, qsizetype shown)
{
    QStringList first = lines.mid(0, shown);
    if (lines.size() > shown)
        first << QStringLiteral("\u2026 and %1 more").arg(lines.size() - shown);
    return first;
}

} // namespace gw
