#pragma once

#include "cli/command.h"

namespace gw::cli {

// The map lists of the project's variant as CSV files a spreadsheet opens:
// `gwconfig map list PROJECT_DIR` names them, `map export PROJECT_DIR LIST
// OUT.csv [--slave ID]` writes one, `map import PROJECT_DIR LIST IN.csv
// [--slave ID]` writes the list only when every row passes the dialog's
// checks, else names each failing row.
int mapListCommand(CommandCall &call);
int mapExportCommand(CommandCall &call);
int mapImportCommand(CommandCall &call);

} // namespace gw::cli
