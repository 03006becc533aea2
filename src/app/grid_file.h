#pragma once

#include <QHash>
#include <QStringList>

#include "app/grid_ops.h"
#include "app/xml_file.h"

class QDomElement;
class QXmlStreamWriter;

namespace gw {

// The lists of the map files: one <row> per grid row, one attribute per
// grid column from column 1, the values as typed.

// Fills grid rows 1, 2, ... from the <row> children of `list`; an attribute
// that is missing gives its entry in `missing`, else an empty cell. More
// rows than the grid holds is a failure naming the file and the list.
FileResult readGridRows(const QString &path, const QDomElement &list, GridTable &grid, const QStringList &attributes,
                        const QHash<QString, QString> &missing = {});

// Writes <element> with rows 1..rowCount of the grid; every attribute is
// written, empty ones included, in the order given.
void writeGridRows(QXmlStreamWriter &writer, const QString &element, const GridTable &grid, int rowCount,
                   const QStringList &attributes);

} // namespace gw
