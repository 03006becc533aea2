#pragma once

#include <QStringList>

namespace gw {

class AppContext;

// The checks of the BACnet dialogs (object access map, broadcast
// distribution table) judged from the open project's saved files, each
// failure worded as the dialog shows it and led by where it stands. Empty
// in variants without BACnet and when everything passes.
// Objects of one list that share data are only noted.
struct BacnetCheck {
    QStringList failures;
    QStringList notes;
};
BacnetCheck bacnetChecks(const AppContext &context);
QStringList bacnetCheckFailures(const AppContext &context);

} // namespace gw
