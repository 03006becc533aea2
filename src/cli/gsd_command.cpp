#include "cli/gsd_command.h"

namespace gw::cli {

int gsdCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    Q_UNUSED(arguments);
    Q_UNUSED(out);
    err << "gwconfig: gsd is not available yet\n";
    return 1;
}

} // namespace gw::cli
