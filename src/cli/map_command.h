#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw {
class AppContext;
}

namespace gw::cli {

// gwconfig map list PROJECT_DIR
// gwconfig map export PROJECT_DIR LIST OUT.csv
// gwconfig map import PROJECT_DIR LIST IN.csv
// The map lists of the project's variant as CSV files a spreadsheet opens.
int mapCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
