#include "report/network_file.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/xml_tree.h"
#include "profibus/gsd_number.h"

namespace gw::report {

NetworkFile::NetworkFile() : m_own(std::make_unique<XmlTree>()) {}
NetworkFile::~NetworkFile() = default;

FileResult NetworkFile::load(const QString &path, const Variant &variant, XmlFileCache *cache)
{
    m_variant = variant;
    m_elements.clear();
    m_summaries.clear();
    if (!QFileInfo::exists(path))
        return {};
    FileResult loaded;
    m_tree = &loadXmlTree(path, cache, *m_own, loaded);
    if (!loaded)
        return loaded;
    std::vector<std::pair<SlaveSummary, XmlElement>> found;
    int place = 0;
    for (XmlElement e = m_tree->documentElement().firstChildElement(); !e.isNull(); e = e.nextSiblingElement()) {
        ++place;
        Slave s;
        QString problem;
        if (!s.fromElement(e, variant, &problem))
            return FileResult::failure(
                QStringLiteral("Cannot read %1: slave %2: %3").arg(QDir::toNativeSeparators(path)).arg(place).arg(problem));
        found.push_back({SlaveSummary{s.address, s.gsdFileName, shownGsdText(s.modelName), shownGsdText(s.vendorName),
                                      s.inputLength, s.outputLength},
                         e});
    }
    std::stable_sort(found.begin(), found.end(),
                     [](const auto &a, const auto &b) { return a.first.address < b.first.address; });
    for (auto &[summary, at] : found) {
        m_summaries.push_back(std::move(summary));
        m_elements.push_back(at);
    }
    return {};
}

Slave NetworkFile::slave(qsizetype i) const
{
    Slave s;
    s.fromElement(m_elements[size_t(i)], m_variant, nullptr);
    return s;
}

} // namespace gw::report
