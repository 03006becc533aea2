#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig ping ADDRESS`: one echo request, the outcome as the ping dialog
// words it; found on stdout, not found or an error on stderr.
int pingCommand(CommandCall &call);

} // namespace gw::cli
