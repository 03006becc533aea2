#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw {
class AppContext;
}

namespace gw::cli {

// `gwconfig check PROJECT_DIR`: every check the dialogs run on OK, against
// the saved files; each failure printed as the dialog shows it.
int checkCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
