/*
 * Reads the XML file once, on construction, and answers lookups from the document kept in memory,
 * so later changes on disk go unseen.
 */
#include "comm/comm_parameters_file.h"

#include <QFileInfo>

#include "comm/comm_parameters.h"

namespace gw {

CommParametersFile::CommParametersFile(const QString &path) : m_path(path), m_exists(QFileInfo::exists(path))
{
    if (m_exists)
        m_result = loadXmlFile(path, m_doc);
}

std::optional<QString> CommParametersFile::text(const QString &name) const
{
    return readable() ? rootChildText(m_doc, name) : std::nullopt;
}

} // namespace gw
