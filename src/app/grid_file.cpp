/*
 * Moves lists between XML and a GridTable, with grid row r as the r-th child element and column c
 * as the attribute at index c - 1. Reading and writing therefore need the same attribute order as
 * the grid's columns.
 */
#include "app/grid_file.h"

#include <QDomElement>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace gw {

FileResult readGridRows(const QString &path, const QDomElement &list, GridTable &grid, const QStringList &attributes,
                        const QHash<QString, QString> &missing)
{
    int r = 1;
    for (QDomElement row = list.firstChildElement(); !row.isNull(); row = row.nextSiblingElement(), ++r) {
        // Checked before the row is stored: a grid with rowCount 65 takes 64 rows and fails on the
        // 65th element. The rows read so far stay in the grid.
        if (!grid.isDataRow(r))
            return FileResult::failure(QStringLiteral("%1 holds more than %2 rows in %3; the list has room for %2.")
                                           .arg(QFileInfo(path).fileName())
                                           .arg(grid.rowCount() - 1)
                                           .arg(list.tagName()));
        for (int c = 1; c <= attributes.size(); ++c)
            grid.setText(r, c, row.attribute(attributes[c - 1], missing.value(attributes[c - 1])));
    }
    // Rows beyond the last element keep their old content.
    return {};
}

void writeGridRows(QXmlStreamWriter &writer, const QString &element, const GridTable &grid, int rowCount,
                   const QStringList &attributes)
{
    writer.writeStartElement(element);
    for (int r = 1; r <= rowCount; ++r) {
        // QXmlStreamWriter keeps the attributes in the order written.
        writer.writeEmptyElement(QStringLiteral("row"));
        for (int c = 1; c <= attributes.size(); ++c)
            writer.writeAttribute(attributes[c - 1], grid.text(r, c));
    }
    writer.writeEndElement();
}

} // namespace gw
