#pragma once

#include <QStringList>
#include <vector>

#include "profibus/bacnet_set_access.h"

namespace gw {

class AppContext;
class XmlFileCache;

// The checks of the BACnet dialogs (object access map, broadcast
// distribution table) judged from the open project's saved files, each
// failure worded as the dialog shows it and led by where it stands. Empty
// in variants without BACnet and when everything passes; objects of one
// list that share data are only noted. `cache` shares the reading of the
// files with the caller's other readers; `saved.slaves`, when given, are the
// slaves with their BACnet lists as the network editor loads them from the
// same files, which then are not read again; with `saved.droppedRows` too,
// the rows that load left out, neither is the map itself.
struct BacnetCheck {
    QStringList failures;
    QStringList notes;
};
struct SavedNetwork {
    const std::vector<Slave> *slaves = nullptr;
    const std::vector<bacnet_set_access::DroppedRow> *droppedRows = nullptr;
};
BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache = nullptr, const SavedNetwork &saved = {});
QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache = nullptr, const SavedNetwork &saved = {});

} // namespace gw
