#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig generate gsd|eds|gsdml PROJECT_DIR OUTPUT [--user-part TEXT]
// [--date YYYY-MM-DD] [--time HH:MM]`: the device description file the
// dialogs write, without a window. For gsdml OUTPUT is the folder that
// receives the file of the computed name.
int generateCommand(CommandCall &call);

} // namespace gw::cli
