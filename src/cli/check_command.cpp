#include "cli/check_command.h"

#include "app/app_context.h"
#include "cli/project_folder.h"
#include "update/project_checks.h"

namespace gw::cli {

int checkCommand(CommandCall &call)
{
    AppContext &context = call.context();
    if (!useProjectArgument(context, call.arguments[0], call.err))
        return 1;
    const ProjectCheck check = checkProject(context, true);
    if (!check.unreadable.isEmpty())
        call.err << check.unreadable << '\n';
    for (const QString &line : check.failures + check.notes)
        call.out << line << '\n';
    return check.passed() ? 0 : 1;
}

} // namespace gw::cli
