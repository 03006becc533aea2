#pragma once

#include <QString>
#include <memory>
#include <vector>

#include "app/variant.h"
#include "app/xml_file.h"
#include "app/xml_tree.h"
#include "profibus/network.h"

namespace gw {

namespace report {

// What the drawing and the matching of slaves need of a slave.
struct SlaveSummary {
    int address = 0;
    QString gsdFileName;
    QString modelName; // as shown (GSD text escapes resolved)
    QString vendorName;
    int inputLength = 0;
    int outputLength = 0;
};

// Net_Profi.xml read once, its slaves in address order. A record is read
// once, at load; a network has 126 slaves at most.
class NetworkFile {
public:
    NetworkFile();
    ~NetworkFile();
    NetworkFile(const NetworkFile &) = delete;
    NetworkFile &operator=(const NetworkFile &) = delete;

    // A missing file is an empty network; a slave that cannot be read fails
    // the load, naming the file and the slave. With `cache` the parsed file
    // is shared with the page's other readers (its compilation).
    FileResult load(const QString &path, const Variant &variant, XmlFileCache *cache = nullptr);
    qsizetype size() const { return qsizetype(m_summaries.size()); }
    const SlaveSummary &summary(qsizetype i) const { return m_summaries[size_t(i)]; }
    // The record of the i-th slave by address.
    const Slave &slave(qsizetype i) const { return m_slaves[size_t(i)]; }

private:
    std::vector<Slave> m_slaves; // by address
    std::vector<SlaveSummary> m_summaries;
};

} // namespace report

} // namespace gw
