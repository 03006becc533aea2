#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "app/xml_file.h"

namespace gw {

class XmlTree;

// One element of an XmlTree; a null element stands for "not there" as
// QDomElement's does, so lookups can be chained.
class XmlElement {
public:
    XmlElement() = default;

    bool isNull() const { return m_tree == nullptr; }
    QStringView name() const;
    // The text directly inside the element, without that of its children.
    QStringView ownText() const;
    // All text inside the element, its children's included (QDomElement::text).
    QString text() const;
    // The same without a copy for an element that holds text only, as the
    // elements of project files do; `scratch` keeps the text of one with
    // child elements.
    QStringView text(QString &scratch) const;
    // An attribute's value; empty when the element does not have it.
    QStringView attribute(QStringView name) const;
    bool hasAttribute(QStringView name) const;

    // The first child element (with that name, when one is given).
    XmlElement firstChildElement(QStringView name = {}) const;
    // The next sibling element (with that name, when one is given).
    XmlElement nextSiblingElement(QStringView name = {}) const;

private:
    friend class XmlTree;
    XmlElement(const XmlTree *tree, int index) : m_tree(tree), m_index(index) {}
    XmlElement nextNamed(int from, QStringView name) const;
    // The index of the attribute in the tree; -1 when the element lacks it.
    int findAttribute(QStringView name) const;

    const XmlTree *m_tree = nullptr;
    int m_index = -1;
};

// A read-only XML document for the large project files the compiler reads:
// elements, attributes and text in one flat array, built with
// QXmlStreamReader. Whitespace-only text is dropped, comments and processing
// instructions are skipped, as QDomDocument does by default.
class XmlTree {
public:
    // Reads and parses a file; failures name the file as loadXmlFile does.
    FileResult load(const QString &path);
    // Parses bytes; on failure the parser's message, line and column. Elements
    // nested deeper than kXmlDepthMax are refused.
    bool parse(const QByteArray &bytes, QString *error = nullptr, int *line = nullptr, int *column = nullptr);

    XmlElement documentElement() const { return m_nodes.empty() ? XmlElement() : XmlElement(this, 0); }

private:
    friend class XmlElement;
    // Small, so that a large file's nodes fit in few pages.
    struct Node {
        int name = -1;
        int firstChild = -1;
        int next = -1;
        int firstAttribute = -1; // index into m_attributes: this one and those after it that it owns
        qsizetype textStart = 0;
        qsizetype textLength = 0;
    };
    // Attributes in one array, their values in m_text: the reader's own list
    // is not kept, so it can reuse its buffers element after element.
    struct Attribute {
        int owner = -1; // node index
        int name = -1;
        qsizetype valueStart = 0;
        qsizetype valueLength = 0;
    };
    // An element not yet closed, its last child so far, and where the names
    // of its children that may appear only once start in m_childNames.
    struct OpenElement {
        int node = -1;
        int lastChild = -1;
        size_t firstChildName = 0;
    };

    // A name of an element or attribute.
    struct Name {
        QString text;
        int next = -1;         // the name of the element that followed it last
        bool listItem = false; // isListItemElement
    };

    int internName(QStringView name);
    int findName(QStringView name);
    const QString &nameText(int name) const { return m_names[size_t(name)].text; }
    // False when it stopped the reader (an element repeated).
    bool startElement(QXmlStreamReader &reader);
    void appendText(int node, QStringView text);
    void appendChars(QStringView text);
    void appendAllText(int node, QString &out) const;
    QStringView textAt(qsizetype start, qsizetype length) const { return {m_text.data() + start, length}; }

    std::vector<Node> m_nodes;
    std::vector<Attribute> m_attributes;
    std::vector<OpenElement> m_open;
    std::vector<int> m_childNames; // see OpenElement
    std::vector<Name> m_names;
    int m_lastName = -1;          // elements repeat their predecessor's name often
    std::vector<char16_t> m_text; // every element's own text and attribute values, one after the other
};

// The XML files of one piece of work that reads a project more than once
// (the checks, then the compilation they run): each file read and parsed
// once, on the first request, and handed to every later reader as it was
// read then, its failure included. The readers that take one read the file
// themselves when given none.
class XmlFileCache {
public:
    // The parsed file; `result` says whether it could be read.
    const XmlTree &tree(const QString &path, FileResult &result);

    // The files too large to hold parsed are streamed instead
    // (streamXmlFile): a reader added here for a path is handed the
    // elements of the next stream of that file through the cache, beside
    // the reader that asked for it, so that one reading serves both.
    using ElementReader = std::function<void(const QXmlStreamReader &, int)>;
    void addStreamReader(const QString &path, ElementReader reader);
    // Streams the file to `element` and to the readers added for it.
    FileResult stream(const QString &path, const ElementReader &element);
    // Whether the readers added for the file were handed a whole stream,
    // its result, streaming the file to them now when nobody asked for it.
    FileResult streamToAddedReaders(const QString &path);

private:
    struct Entry {
        XmlTree tree;
        FileResult result;
    };
    std::map<QString, std::unique_ptr<Entry>> m_files;
    struct Stream {
        std::vector<ElementReader> readers;
        std::optional<FileResult> result; // once the readers had their stream
    };
    std::map<QString, Stream> m_streams;
};

// streamXmlFile through `cache` when one is given.
FileResult streamXmlFile(const QString &path, const XmlFileCache::ElementReader &element, XmlFileCache *cache);

// The parsed file from `cache`, or read into `own` without one.
const XmlTree &loadXmlTree(const QString &path, XmlFileCache *cache, XmlTree &own, FileResult &result);

} // namespace gw
