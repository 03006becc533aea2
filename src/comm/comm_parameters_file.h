#pragma once

#include <QDomDocument>
#include <QString>
#include <optional>

#include "app/xml_file.h"

namespace gw {

// pargen.xml as it lies on disk: the one reader of the file. The editor,
// the checks, the compiler, the report and the readers of a single value
// all take the elements of its root from here.
class CommParametersFile {
public:
    // Reads the file at `path`; a missing file is no failure.
    explicit CommParametersFile(const QString &path);

    const QString &path() const { return m_path; }
    bool exists() const { return m_exists; }
    // The failure to read or parse a file that exists, naming the file.
    const FileResult &result() const { return m_result; }
    bool readable() const { return m_exists && m_result; }
    // The text of the root's first child named `name`; nothing when the
    // element, or a readable file, is missing.
    std::optional<QString> text(const QString &name) const;
    const QDomDocument &document() const { return m_doc; }

private:
    QString m_path;
    bool m_exists = false;
    FileResult m_result;
    QDomDocument m_doc;
};

} // namespace gw
