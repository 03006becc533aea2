#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw {
class AppContext;
}

namespace gw::cli {

// `gwconfig update PROJECT_DIR --ip A.B.C.D [--firmware] [--read-firmware]
// [--configuration] [--read-configuration] [--ping]`: the Update Device road
// without dialogs, as the Ethernet update dialog runs it.
int updateCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
