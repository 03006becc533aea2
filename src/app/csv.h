#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace gw::csv {

// Tables as text, the way spreadsheets write and read them (RFC 4180): one
// line per row, fields separated by `separator`; a field that holds the
// separator, a quote or a line end is written in quotes with its quotes
// doubled.

QString quotedField(const QString &field, QChar separator);
// The rows of a text; a last line end ends the last row, and CR LF, LF and
// CR all end a line outside quotes.
QList<QStringList> parse(const QString &text, QChar separator);

// A CSV file: UTF-8 with a byte-order mark (which spreadsheets take as the
// sign of UTF-8), comma-separated, CR LF line ends.
QByteArray fileBytes(const QList<QStringList> &rows);
// The rows of a CSV file; a byte-order mark is skipped. A field left open
// by a quote at the end is an error.
struct FileRows {
    QList<QStringList> rows;
    QString error;
};
FileRows readFileBytes(const QByteArray &bytes);
// The rows of the CSV file at `path`; the error names the file.
FileRows readFile(const QString &path);

} // namespace gw::csv
