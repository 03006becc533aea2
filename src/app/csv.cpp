/*
 * Turns rows of fields into separated text and back. One character-by-character parser serves both
 * readers: parse takes a separator and hands on the rows alone, while readFileBytes fixes the
 * comma and also refuses text that ends inside quotes. Writing runs from fileBytes through
 * quotedField. Failures travel as text in FileRows::error, which stays empty on success.
 */
#include "app/csv.h"

#include <QDir>
#include <QStringDecoder>

#include "app/xml_file.h"

namespace gw::csv {

namespace {

// The rows of `text` and whether a quoted field was left open at its end.
struct Parsed {
    QList<QStringList> rows;
    bool openQuote = false;
};

Parsed parseText(const QString &text, QChar separator)
{
    Parsed parsed;
    QStringList row;
    QString field;
    bool quoted = false;
    // Tells an empty field that has begun from no field at all: "a," still yields a second, empty
    // field at the end of the text, while "a" with a line end yields no extra row.
    bool fieldStarted = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"'))
                field += text.at(++i);
            else if (c == QLatin1Char('"'))
                quoted = false;
            else
                field += c;
        } else if (c == QLatin1Char('"') && field.isEmpty()) {
            // Quoting opens only while the field is empty; in ab"c the quote is an ordinary
            // character.
            quoted = fieldStarted = true;
        } else if (c == separator) {
            row << field;
            field.clear();
            fieldStarted = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
                ++i;
            parsed.rows << (row << field);
            row.clear();
            field.clear();
            fieldStarted = false;
        } else {
            field += c;
            fieldStarted = true;
        }
    }
    if (fieldStarted || !field.isEmpty() || !row.isEmpty())
        parsed.rows << (row << field);
    parsed.openQuote = quoted;
    return parsed;
}

} // namespace

QString quotedField(const QString &field, QChar separator)
{
    if (!field.contains(separator) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n'))
        && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    // Doubling comes before the outer quotes are added, or those would be doubled too: a"b becomes
    // "a""b".
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QList<QStringList> parse(const QString &text, QChar separator) { return parseText(text, separator).rows; }

QByteArray fileBytes(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        QStringList fields;
        for (const QString &field : row)
            fields << quotedField(field, QLatin1Char(','));
        text += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    return QByteArray("\xEF\xBB\xBF") + text.toUtf8();
}

FileRows readFileBytes(const QByteArray &bytes)
{
    // Stateless makes a character cut off at the end of the bytes an error, not input awaiting a
    // later call.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // Decoding happens on conversion to QString, so the type must stay spelled out: with auto,
    // hasError would be asked too early.
    QString text = decoder(bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes);
    if (decoder.hasError())
        return {{}, QStringLiteral("the file is not UTF-8 text")};
    const Parsed parsed = parseText(text, QLatin1Char(','));
    if (parsed.openQuote)
        return {{}, QStringLiteral("a quoted field is not closed before the end of the file")};
    return {parsed.rows, {}};
}

FileRows readFile(const QString &path)
{
    QByteArray bytes;
    if (const FileResult read = readWholeFile(path, bytes); !read)
        return {{}, read.message};
    FileRows rows = readFileBytes(bytes);
    if (!rows.error.isEmpty())
        rows.error = QDir::toNativeSeparators(path) + QStringLiteral(": ") + rows.error;
    return rows;
}

} // namespace gw::csv
