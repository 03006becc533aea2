#pragma once

#include <QHash>
#include <QStringList>
#include <QXmlStreamReader>
#include <array>
#include <vector>

#include "maps/bacnet_access.h"

namespace gw {

class AppContext;
class LanguageTable;
class XmlFileCache;
struct Slave;

// The checks of the BACnet object access map on the rows of
// BACnet_SetAccess.xml, made as the file is streamed: a map of full lists
// holds half a million rows, and of a row only its messages are kept. The
// rows go to the slaves they name as the network editor's load hands them
// out, and each slave's lists are checked as the dialog checks them on OK.
class BacnetMapCheck {
public:
    BacnetMapCheck(const std::vector<Slave> &slaves, const LanguageTable &texts);
    // Each start element of the file, with its depth (the root is 1).
    void element(const QXmlStreamReader &reader, int depth);
    // The failures of each slave's lists, the rows that name no slave, and
    // the objects that share data (notes).
    void report(QStringList &failures, QStringList &notes) const;
    // The rows of a known object type: what the compiler stores.
    int storedObjects() const { return m_storedObjects; }

private:
    struct SlaveLists {
        SlaveLists(const Slave &slave, const LanguageTable &texts);
        qint32 address;
        std::array<bacnet_access::ListCheck, 2> lists; // read, write
        std::array<int, 2> rows{};                     // the rows each list holds so far
    };
    struct Orphan {
        int row = 0; // its place in its section, from 1
        QString id;  // ID_PROFIBUS as written
    };
    void row(const QXmlStreamAttributes &attributes);
    int slaveIndex(QStringView id);

    const LanguageTable *m_texts;
    std::vector<SlaveLists> m_lists; // in network order
    QHash<qint32, int> m_slaveOfAddress;
    int m_section = -1; // 0 read, 1 write, -1 none
    int m_sectionRow = 0;
    std::array<std::vector<Orphan>, 2> m_orphans;
    int m_storedObjects = 0;
    QString m_lastId;
    int m_lastSlave = -1;
};

// The checks of the BACnet dialogs (object access map, broadcast
// distribution table) judged from the open project's saved files, each
// failure worded as the dialog shows it and led by where it stands. Empty
// in variants without BACnet and when everything passes; objects of one
// list that share data are only noted. `cache` shares the reading of the
// files with the caller's other readers; `streamed`, when given, has been
// handed the whole map already, with the slaves of the saved network, and
// neither file is read again.
struct BacnetCheck {
    QStringList failures;
    QStringList notes;
};
BacnetCheck bacnetChecks(const AppContext &context, XmlFileCache *cache = nullptr,
                         const BacnetMapCheck *streamed = nullptr);
QStringList bacnetCheckFailures(const AppContext &context, XmlFileCache *cache = nullptr,
                                const BacnetMapCheck *streamed = nullptr);

} // namespace gw
