#pragma once

#include <QStringList>
#include <vector>

namespace gw {

class AppContext;
class XmlFileCache;
struct Slave;

// The checks of the BACnet dialogs (object access map, broadcast
// distribution table) judged from the open project's saved files, each
// failure worded as the dialog shows it and led by where it stands. Empty
// in variants without BACnet and when everything passes; objects of one
// list that share data are only noted. `cache` shares the reading of the
// files with the caller's other readers; `savedSlaves`, when given, are the
// slaves with their BACnet lists as the network editor loads them from the
// same files, which then are not read again.
struct BacnetCheck {
    QStringList failures;
    QStringList notes;
};
BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache = nullptr,
                         const std::vector<Slave> *savedSlaves = nullptr);
QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache = nullptr,
                                const std::vector<Slave> *savedSlaves = nullptr);

} // namespace gw
