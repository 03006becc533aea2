#pragma once

#include <QStringList>

namespace gw {

class AppContext;

// The checks of the BACnet dialogs (object access map, broadcast
// distribution table) judged from the open project's saved files, each
// failure worded as the dialog shows it and led by where it stands. Empty
// in variants without BACnet and when everything passes.
QStringList bacnetCheckFailures(const AppContext &context);

} // namespace gw
