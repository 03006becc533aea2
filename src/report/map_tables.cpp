/*
 * Streams a map file once and turns its `row` elements into tables, adding a column when an
 * attribute name first turns up. The list of open element names gives both the depth to check and
 * the parent that titles a table. Tables build up in a local list and reach the caller's only
 * after the whole file has parsed, so a failed file adds none.
 */
#include "report/map_tables.h"

#include <QFileInfo>
#include <QXmlStreamReader>

namespace gw::report {

namespace {

constexpr int kMaxCellLength = 60;

// A long cell (a certificate) is shown by its start and its length.
QString shownCell(const QString &text)
{
    if (text.size() <= kMaxCellLength)
        return text;
    // The count is that of the full text, taken before simplified() folds the line breaks of the
    // part shown.
    return text.left(kMaxCellLength).simplified() + QStringLiteral("… (%1 characters)").arg(text.size());
}

void addRow(MapTable &table, const QXmlStreamAttributes &attributes)
{
    QStringList row(table.headings.size());
    for (const QXmlStreamAttribute &a : attributes) {
        qsizetype column = table.headings.indexOf(a.name().toString());
        if (column < 0) {
            table.headings << a.name().toString();
            // Rows stay as long as the headings: a new third column gives each earlier row an
            // empty third cell.
            for (QStringList &earlier : table.rows)
                earlier << QString();
            row << QString();
            column = table.headings.size() - 1;
        }
        row[column] = shownCell(a.value().toString());
    }
    table.rows << row;
}

} // namespace

FileResult readMapTables(const QString &path, QList<MapTable> &tables)
{
    QByteArray bytes;
    if (const FileResult read = readWholeFile(path, bytes); !read)
        return read;
    const QString name = QFileInfo(path).fileName();
    QXmlStreamReader reader(bytes);
    QList<MapTable> found;
    QStringList open; // element names from the root down
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement()) {
            open << reader.name().toString();
            if (!acceptXmlDepth(reader, int(open.size())))
                break;
            if (open.last() != QStringLiteral("row") || open.size() < 2)
                continue;
            const QString title = open.size() == 2 ? name : name + QStringLiteral(": ") + open[open.size() - 2];
            // Only neighbouring rows with equal titles share a table; a parent name that returns
            // after another one starts a second table.
            if (found.isEmpty() || found.last().title != title)
                found << MapTable{title, {}, {}};
            addRow(found.last(), reader.attributes());
        } else if (reader.isEndElement()) {
            open.removeLast();
        }
    }
    if (reader.hasError())
        return invalidXmlFile(path, int(reader.lineNumber()), int(reader.columnNumber()), reader.errorString());
    tables << found;
    return {};
}

} // namespace gw::report
