#pragma once

#include <QList>

#include "app/xml_file.h"
#include "report/project_report.h"

namespace gw::report {

// The lists of a map file as stored: a table per element that holds `row`
// elements (the root itself for files without lists), the row attributes
// as columns in the order they first appear. A file that is not
// well-formed, or nested deeper than kXmlDepthMax, is a failure naming it.
FileResult readMapTables(const QString &path, QList<MapTable> &tables);

} // namespace gw::report
