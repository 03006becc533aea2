#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig diff OLD [NEW]`: what differs between two projects, one line per
// change; 0 the same, 1 different, 2 a project that cannot be read.
int diffCommand(CommandCall &call);

} // namespace gw::cli
