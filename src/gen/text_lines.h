#pragma once

#include <QString>
#include <QStringList>
#include <initializer_list>

namespace gw {

// The lines of a generated text file, each ended by CR LF when joined.
class TextLines {
public:
    TextLines &operator<<(const QString &line)
    {
        m_lines << line;
        return *this;
    }
    TextLines &operator<<(QLatin1Char c) { return *this << QString(c); }
    TextLines &operator<<(QLatin1String line) { return *this << QString(line); }
    void add(std::initializer_list<const char *> lines)
    {
        for (const char *line : lines)
            m_lines << QLatin1String(line);
    }
    QString text() const
    {
        QString all;
        for (const QString &line : m_lines)
            all += line + QStringLiteral("\r\n");
        return all;
    }

private:
    QStringList m_lines;
};

// `value` as `digits` upper-case hexadecimal digits, zeros in front.
inline QString hex(qint64 value, int digits)
{
    return QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

} // namespace gw
