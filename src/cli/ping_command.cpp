/*
 * Pings the address once and prints the title and message of the outcome.
 */
#include "cli/ping_command.h"

#include "app/app_context.h"
#include "update/ping.h"

namespace gw::cli {

int pingCommand(CommandCall &call)
{
    const AppContext &context = call.context();
    const PingOutcome outcome = pingOnce(call.arguments[0]);
    QTextStream &said = outcome.kind == PingOutcome::Kind::Found ? call.out : call.err;
    said << outcome.title(context) << '\n' << outcome.message(context) << '\n';
    // The enumerator's number is the exit code, so reordering PingOutcome::Kind would change it.
    return static_cast<int>(outcome.kind);
}

} // namespace gw::cli
