#pragma once

#include "cli/command.h"

namespace gw::cli {

// `gwconfig compile PROJECT_DIR`: the bank files as Update Device writes them.
int compileCommand(CommandCall &call);

// `gwconfig dump BANK_FILE`: a readable decoding of a bank file.
int dumpCommand(CommandCall &call);

// `gwconfig export-objects PROJECT_DIR OUTPUT.csv`: the BACnet object map.
int exportObjectsCommand(CommandCall &call);

// `gwconfig report PROJECT_DIR OUTPUT.html`: the project's hand-over report.
int reportCommand(CommandCall &call);

} // namespace gw::cli
