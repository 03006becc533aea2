#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig gsd FILE`: the decoded GSD model as JSON.
int gsdCommand(CommandCall &call);

} // namespace gw::cli
