#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig update PROJECT_DIR --ip A.B.C.D [--firmware] [--read-firmware]
// [--configuration] [--read-configuration] [--ping]`: the Update Device road
// without dialogs, as the Ethernet update dialog runs it.
int updateCommand(CommandCall &call);

} // namespace gw::cli
