#include "app/xml_tree.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace gw {

namespace {

// Names are short and most lookups miss on the length: compared in place.
bool sameText(QStringView a, QStringView b)
{
    return a.size() == b.size() && std::equal(a.utf16(), a.utf16() + a.size(), b.utf16());
}

} // namespace

QStringView XmlElement::name() const
{
    return isNull() ? QStringView() : QStringView(m_tree->nameText(m_tree->m_nodes[size_t(m_index)].name));
}

QStringView XmlElement::ownText() const
{
    if (isNull())
        return {};
    const XmlTree::Node &n = m_tree->m_nodes[size_t(m_index)];
    return m_tree->textAt(n.textStart, n.textLength);
}

QString XmlElement::text() const
{
    QString out;
    if (!isNull())
        m_tree->appendAllText(m_index, out);
    return out;
}

int XmlElement::findAttribute(QStringView name) const
{
    if (isNull())
        return -1;
    const std::vector<XmlTree::Attribute> &attributes = m_tree->m_attributes;
    const int first = m_tree->m_nodes[size_t(m_index)].firstAttribute;
    for (int i = first; first >= 0 && size_t(i) < attributes.size() && attributes[size_t(i)].owner == m_index; ++i)
        if (sameText(m_tree->nameText(attributes[size_t(i)].name), name))
            return i;
    return -1;
}

QStringView XmlElement::text(QString &scratch) const
{
    // Without children the own text is all the text, so a view into the tree is enough. Otherwise
    // the result points into scratch, which must outlive it and stay unchanged.
    if (isNull() || m_tree->m_nodes[size_t(m_index)].firstChild < 0)
        return ownText();
    scratch = text();
    return scratch;
}

QStringView XmlElement::attribute(QStringView name) const
{
    const int i = findAttribute(name);
    if (i < 0)
        return {};
    const XmlTree::Attribute &a = m_tree->m_attributes[size_t(i)];
    return m_tree->textAt(a.valueStart, a.valueLength);
}

bool XmlElement::hasAttribute(QStringView name) const { return findAttribute(name) >= 0; }

XmlElement XmlElement::nextNamed(int from, QStringView name) const
{
    for (int i = from; i >= 0; i = m_tree->m_nodes[size_t(i)].next)
        if (name.isEmpty() || sameText(m_tree->nameText(m_tree->m_nodes[size_t(i)].name), name))
            return XmlElement(m_tree, i);
    return {};
}

XmlElement XmlElement::firstChildElement(QStringView name) const
{
    return isNull() ? XmlElement() : nextNamed(m_tree->m_nodes[size_t(m_index)].firstChild, name);
}

XmlElement XmlElement::nextSiblingElement(QStringView name) const
{
    return isNull() ? XmlElement() : nextNamed(m_tree->m_nodes[size_t(m_index)].next, name);
}

FileResult XmlTree::load(const QString &path)
{
    QByteArray bytes;
    if (FileResult read = readWholeFile(path, bytes); !read)
        return read;
    QString error;
    int line = 0, column = 0;
    if (!parse(bytes, &error, &line, &column))
        return invalidXmlFile(path, line, column, error);
    return {};
}

bool XmlTree::parse(const QByteArray &bytes, QString *error, int *line, int *column)
{
    m_nodes.clear();
    m_attributes.clear();
    m_open.clear();
    m_childNames.clear();
    m_names.clear();
    m_lastName = -1;
    m_text.clear();
    // Enough that the arrays never grow on a project file: an element takes
    // 8 bytes or more ("<Prm>1</Prm>" 12), and text and attribute values
    // are less than half of a file. Only what is filled is ever touched.
    m_nodes.reserve(size_t(bytes.size() / 8 + 1));
    m_text.reserve(size_t(bytes.size() / 2));
    BufferedXmlReader buffered(bytes);
    QXmlStreamReader &reader = buffered.reader();
    QXmlStreamReader::TokenType token;
    while (readNextToken(reader, token)) {
        switch (token) {
        case QXmlStreamReader::StartElement:
            if (acceptXmlDepth(reader, int(m_open.size()) + 1))
                startElement(reader);
            break;
        case QXmlStreamReader::EndElement:
            m_childNames.resize(m_open.back().firstChildName);
            m_open.pop_back();
            break;
        case QXmlStreamReader::Characters:
            if (!m_open.empty() && (reader.isCDATA() || !reader.isWhitespace()))
                appendText(m_open.back().node, reader.text());
            break;
        default:
            break;
        }
    }
    if (!reader.hasError())
        return true;
    if (error)
        *error = reader.errorString();
    if (line)
        *line = int(reader.lineNumber());
    if (column)
        *column = int(reader.columnNumber());
    m_nodes.clear();
    return false;
}

int XmlTree::internName(QStringView name)
{
    if (m_lastName < 0) {
        m_lastName = findName(name);
        return m_lastName;
    }
    if (sameText(nameText(m_lastName), name))
        return m_lastName;
    // The records of a file repeat one order of elements: what followed an
    // element's name last time is likely to follow it again.
    int next = m_names[size_t(m_lastName)].next;
    if (next < 0 || !sameText(nameText(next), name)) {
        next = findName(name);
        m_names[size_t(m_lastName)].next = next;
    }
    m_lastName = next;
    return m_lastName;
}

int XmlTree::findName(QStringView name)
{
    // A project file uses a few dozen element names.
    for (size_t i = m_names.size(); i-- > 0;)
        if (sameText(m_names[i].text, name))
            return int(i);
    m_names.push_back({name.toString(), -1, isListItemElement(name)});
    return int(m_names.size() - 1);
}

bool XmlTree::startElement(QXmlStreamReader &reader)
{
    const int index = int(m_nodes.size());
    Node node;
    node.name = internName(reader.qualifiedName()); // the tag as written, prefix included
    if (!m_open.empty() && !m_names[size_t(node.name)].listItem) {
        const auto siblings = m_childNames.begin() + qsizetype(m_open.back().firstChildName);
        if (std::find(siblings, m_childNames.end(), node.name) != m_childNames.end()) {
            refuseRepeatedElement(reader, nameText(node.name), nameText(m_nodes[size_t(m_open.back().node)].name));
            return false;
        }
        m_childNames.push_back(node.name);
    }
    const QXmlStreamAttributes &attributes = reader.attributes();
    if (!attributes.isEmpty())
        node.firstAttribute = int(m_attributes.size());
    for (const QXmlStreamAttribute &a : attributes) {
        m_attributes.push_back({index, findName(a.qualifiedName()), qsizetype(m_text.size()), a.value().size()});
        appendChars(a.value());
    }
    node.textStart = qsizetype(m_text.size());
    m_nodes.push_back(node);
    if (!m_open.empty()) {
        OpenElement &parent = m_open.back();
        if (parent.lastChild >= 0)
            m_nodes[size_t(parent.lastChild)].next = index;
        else
            m_nodes[size_t(parent.node)].firstChild = index;
        parent.lastChild = index;
    }
    m_open.push_back({index, -1, m_childNames.size()});
    return true;
}

void XmlTree::appendText(int index, QStringView text)
{
    Node &n = m_nodes[size_t(index)];
    // Text on both sides of a child element: move the first part to the end
    // so that the element's own text stays one piece.
    if (size_t(n.textStart + n.textLength) != m_text.size()) {
        const QString before = textAt(n.textStart, n.textLength).toString();
        n.textStart = qsizetype(m_text.size());
        appendChars(before);
    }
    appendChars(text);
    n.textLength += text.size();
}

void XmlTree::appendChars(QStringView text) { m_text.insert(m_text.end(), text.utf16(), text.utf16() + text.size()); }

void XmlTree::appendAllText(int index, QString &out) const
{
    // Own text comes first, then the children's: the order of the document
    // for elements that hold either text or children, as project files do.
    const Node &n = m_nodes[size_t(index)];
    out += textAt(n.textStart, n.textLength);
    for (int c = n.firstChild; c >= 0; c = m_nodes[size_t(c)].next)
        appendAllText(c, out);
}

const XmlTree &XmlFileCache::tree(const QString &path, FileResult &result)
{
    auto it = m_files.find(path);
    if (it == m_files.end()) {
        auto entry = std::make_unique<Entry>();
        entry->result = entry->tree.load(path);
        it = m_files.emplace(path, std::move(entry)).first;
    }
    result = it->second->result;
    return it->second->tree;
}

void XmlFileCache::addStreamReader(const QString &path, ElementReader reader)
{
    m_streams[path].readers.push_back(std::move(reader));
}

FileResult XmlFileCache::stream(const QString &path, const ElementReader &element)
{
    const auto added = m_streams.find(path);
    if (added == m_streams.end() || added->second.result)
        return streamXmlFile(path, element);
    Stream &s = added->second;
    s.result = streamXmlFile(path, [&](const QXmlStreamReader &reader, int depth) {
        element(reader, depth);
        for (const ElementReader &r : s.readers)
            r(reader, depth);
    });
    return *s.result;
}

FileResult XmlFileCache::streamToAddedReaders(const QString &path)
{
    const auto added = m_streams.find(path);
    if (added == m_streams.end())
        return {};
    if (!added->second.result)
        stream(path, [](const QXmlStreamReader &, int) {});
    return *added->second.result;
}

FileResult streamXmlFile(const QString &path, const XmlFileCache::ElementReader &element, XmlFileCache *cache)
{
    return cache ? cache->stream(path, element) : streamXmlFile(path, element);
}

const XmlTree &loadXmlTree(const QString &path, XmlFileCache *cache, XmlTree &own, FileResult &result)
{
    if (cache)
        return cache->tree(path, result);
    result = own.load(path);
    return own;
}

} // namespace gw
