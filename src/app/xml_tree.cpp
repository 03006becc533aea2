#include "app/xml_tree.h"

#include <QXmlStreamReader>
#include <algorithm>

namespace gw {

QStringView XmlElement::name() const
{
    return isNull() ? QStringView() : QStringView(m_tree->m_names[size_t(m_tree->m_nodes[size_t(m_index)].name)]);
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
        if (m_tree->m_names[size_t(attributes[size_t(i)].name)] == name)
            return i;
    return -1;
}

QStringView XmlElement::text(QString &scratch) const
{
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
        if (name.isEmpty() || m_tree->m_names[size_t(m_tree->m_nodes[size_t(i)].name)] == name)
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
    m_listItemNames.clear();
    m_names.clear();
    m_nextNames.clear();
    m_lastName = -1;
    m_text.clear();
    // Enough that the arrays never grow on a project file: an element takes
    // 8 bytes or more ("<Prm>1</Prm>" 12), and text and attribute values
    // are less than half of a file. Only what is filled is ever touched.
    m_nodes.reserve(size_t(bytes.size() / 8 + 1));
    m_text.reserve(bytes.size() / 2);
    BufferedXmlReader buffered(bytes);
    QXmlStreamReader &reader = buffered.reader();
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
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
    if (m_names[size_t(m_lastName)] == name)
        return m_lastName;
    // The records of a file repeat one order of elements: what followed an
    // element's name last time is likely to follow it again.
    if (m_nextNames.size() <= size_t(m_lastName))
        m_nextNames.resize(size_t(m_lastName) + 1, -1);
    int &next = m_nextNames[size_t(m_lastName)];
    if (next < 0 || m_names[size_t(next)] != name)
        next = findName(name);
    m_lastName = next;
    return m_lastName;
}

int XmlTree::findName(QStringView name)
{
    // A project file uses a few dozen element names.
    for (size_t i = m_names.size(); i-- > 0;)
        if (m_names[i] == name)
            return int(i);
    m_names.push_back(name.toString());
    return int(m_names.size() - 1);
}

bool XmlTree::isListItemName(int name)
{
    if (m_listItemNames.size() <= size_t(name))
        m_listItemNames.resize(size_t(name) + 1, -1);
    signed char &known = m_listItemNames[size_t(name)];
    if (known < 0)
        known = isListItemElement(m_names[size_t(name)]) ? 1 : 0;
    return known == 1;
}

bool XmlTree::startElement(QXmlStreamReader &reader)
{
    const int index = int(m_nodes.size());
    Node node;
    node.name = internName(reader.qualifiedName()); // the tag as written, prefix included
    if (!m_open.empty() && !isListItemName(node.name)) {
        const auto siblings = m_childNames.begin() + qsizetype(m_open.back().firstChildName);
        if (std::find(siblings, m_childNames.end(), node.name) != m_childNames.end()) {
            refuseRepeatedElement(reader, m_names[size_t(node.name)],
                                  m_names[size_t(m_nodes[size_t(m_open.back().node)].name)]);
            return false;
        }
        m_childNames.push_back(node.name);
    }
    const QXmlStreamAttributes &attributes = reader.attributes();
    if (!attributes.isEmpty())
        node.firstAttribute = int(m_attributes.size());
    for (const QXmlStreamAttribute &a : attributes) {
        m_attributes.push_back({index, findName(a.qualifiedName()), m_text.size(), a.value().size()});
        m_text += a.value();
    }
    node.textStart = m_text.size();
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
    if (n.textStart + n.textLength != m_text.size()) {
        const QString before = m_text.mid(n.textStart, n.textLength);
        n.textStart = m_text.size();
        m_text += before;
    }
    m_text += text;
    n.textLength += text.size();
}

void XmlTree::appendAllText(int index, QString &out) const
{
    // Own text comes first, then the children's: the order of the document
    // for elements that hold either text or children, as project files do.
    const Node &n = m_nodes[size_t(index)];
    out += QStringView(m_text).mid(n.textStart, n.textLength);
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
