/*
 * Runs the project checks on one folder, printing failures and then notes to out, and what could
 * not be read to err. It returns 2 for a wrong argument count, 1 when the folder is refused or the
 * checks don't pass, and 0 otherwise.
 */
#include "cli/check_command.h"

#include "app/app_context.h"
#include "cli/project_folder.h"
#include "update/project_checks.h"

namespace gw::cli {

int checkCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1) {
        err << "usage: gwconfig check PROJECT_DIR\n";
        return 2;
    }
    if (!useProjectArgument(context, arguments[0], err))
        return 1;
    const ProjectCheck check = checkProject(context, true);
    if (!check.unreadable.isEmpty())
        err << check.unreadable << '\n';
    for (const QString &line : check.failures + check.notes)
        out << line << '\n';
    return check.passed() ? 0 : 1;
}

} // namespace gw::cli
