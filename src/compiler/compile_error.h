#pragma once

#include <QString>
#include <stdexcept>

#include "app/xml_tree.h"

namespace gw {

// A project file that stops the compilation: a mandatory element missing or
// not a number. The message names the file and the element.
class CompileError : public std::runtime_error {
public:
    explicit CompileError(const QString &message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

// Reads a project file the compiler needs; a file that cannot be read or
// parsed stops the compilation with the loader's message.
inline void loadOrRaise(XmlTree &tree, const QString &path)
{
    if (const FileResult loaded = tree.load(path); !loaded)
        throw CompileError(loaded.message);
}

// The same through the reading the compilation shares with others, when
// it has one (XmlFileCache); else into `own`.
inline const XmlTree &loadOrRaise(const QString &path, XmlFileCache *cache, XmlTree &own)
{
    FileResult loaded;
    const XmlTree &tree = loadXmlTree(path, cache, own, loaded);
    if (!loaded)
        throw CompileError(loaded.message);
    return tree;
}

} // namespace gw
