/*
 * Reads the slaves of a network file into two parallel vectors, full records and short summaries,
 * both in address order, so that one index serves both. Each load replaces what the last one left.
 */
#include "report/network_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/xml_tree.h"
#include "profibus/gsd_number.h"

namespace gw::report {

NetworkFile::NetworkFile() = default;
NetworkFile::~NetworkFile() = default;

FileResult NetworkFile::load(const QString &path, const Variant &variant, XmlFileCache *cache)
{
    m_slaves.clear();
    m_summaries.clear();
    if (!QFileInfo::exists(path))
        return {};
    FileResult loaded;
    XmlTree own;
    const XmlTree &tree = loadXmlTree(path, cache, own, loaded);
    if (!loaded)
        return loaded;
    int place = 0;
    for (XmlElement e = tree.documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        ++place;
        // The new element stays in the list only if the whole file reads; one bad slave empties it
        // again.
        Slave &s = m_slaves.emplace_back();
        QString problem;
        if (!s.fromElement(e, variant, &problem)) {
            m_slaves.clear();
            return FileResult::failure(
                QStringLiteral("Cannot read %1: slave %2: %3").arg(QDir::toNativeSeparators(path)).arg(place).arg(problem));
        }
    }
    // Sorted before the summaries are made, or summary(i) and slave(i) would be different slaves.
    // Slaves with equal addresses keep their order in the file.
    std::stable_sort(m_slaves.begin(), m_slaves.end(),
                     [](const Slave &a, const Slave &b) { return a.address < b.address; });
    for (const Slave &s : m_slaves)
        m_summaries.push_back(SlaveSummary{s.address, s.gsdFileName, shownGsdText(s.modelName),
                                           shownGsdText(s.vendorName), s.inputLength, s.outputLength});
    return {};
}

} // namespace gw::report
