#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig check PROJECT_DIR`: every check the dialogs run on OK, against
// the saved files; each failure printed as the dialog shows it.
int checkCommand(CommandCall &call);

} // namespace gw::cli
