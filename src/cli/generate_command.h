#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw {
class AppContext;
}

namespace gw::cli {

// `gwconfig generate gsd|eds|gsdml PROJECT_DIR OUTPUT [--user-part TEXT]
// [--date YYYY-MM-DD] [--time HH:MM]`: the device description file the
// dialogs write, without a window. For gsdml OUTPUT is the folder that
// receives the file of the computed name.
int generateCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
