#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLatin1StringView>
#include <QStringView>
#include <charconv>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

#include "app/xml_file.h"

namespace gw {

// Writes an XML document straight into bytes, exactly as saveXmlFile writes
// a QDomDocument: no declaration, no indentation, an element without
// content as <name/>, and the DOM's escapes of text ("<" and "&", ">" after
// "]]", a carriage return as a character reference; quotes stay). For the
// files large enough that building a DOM before writing them shows.
class XmlWriter {
public:
    void startElement(QLatin1StringView name)
    {
        char *p = closeStartTag(room(size_t(name.size()) + 2));
        *p++ = '<';
        setEnd(copyName(p, name));
        m_open.push_back(name);
        m_startTagOpen = true;
    }
    void endElement();
    // <name>text</name>, or <name/> for an empty text.
    void textElement(QLatin1StringView name, QStringView text)
    {
        char *p = openElement(room(elementBytes(name, text.size())), name, !text.isEmpty());
        if (text.isEmpty())
            return setEnd(p);
        char *const end = copyPlainText(p, text, true);
        if (!end) {
            setEnd(p);
            appendEscapedText(text);
            p = room(size_t(name.size()) + 3);
        }
        setEnd(closeElement(end ? end : p, name));
    }
    void numberElement(QLatin1StringView name, qint64 value)
    {
        char *p = openElement(room(elementBytes(name, kNumberBytes)), name, true);
        p = std::to_chars(p, p + kNumberBytes, value).ptr;
        setEnd(closeElement(p, name));
    }
    // An attribute of the element just started, escaped as QXmlStreamWriter
    // escapes one (quotes, "<", ">", "&", tab, line feed and carriage return
    // as references, characters XML cannot hold left out); in the order
    // written.
    void attribute(QLatin1StringView name, QStringView value)
    {
        char *p = room(size_t(name.size()) + size_t(value.size()) + 4);
        *p++ = ' ';
        p = copyName(p, name);
        *p++ = '=';
        *p++ = '"';
        char *const end = copyPlainText(p, value, false);
        if (!end) {
            setEnd(p);
            appendEscapedAttribute(value);
            p = room(1);
        }
        *(end ? end : p) = '"';
        setEnd((end ? end : p) + 1);
    }
    // <!--text-->, the text as it stands.
    void comment(QStringView text);

    // Without a sink, the document is kept in memory for bytes(). With one,
    // it goes into the sink a piece at a time as elements end, so a large
    // file never lies in memory whole.
    XmlWriter() = default;
    explicit XmlWriter(QIODevice &sink);

    // The document written so far; every element must be ended.
    QByteArray bytes() const { return QByteArray(m_buffer.get(), qsizetype(m_end - m_buffer.get())); }
    // With a sink: writes what is left. False when a write into the sink
    // failed; the device then says why.
    bool finish();

private:
    // The longest decimal number of a qint64, its sign included.
    static constexpr qsizetype kNumberBytes = 20;

    // A file is written in a few hundred thousand small pieces: each piece
    // asks for room for its longest form once, is written through a
    // pointer, and then says where it ended.
    char *room(size_t count)
    {
        if (size_t(m_limit - m_end) < count)
            grow(count);
        return m_end;
    }
    void grow(size_t count);
    void setEnd(char *end) { m_end = end; }
    void append(const char *bytes, size_t count)
    {
        if (count == 0)
            return;
        std::memcpy(room(count), bytes, count);
        m_end += count;
    }
    // Room for <name>, its plain content of `contentBytes` and </name>.
    static size_t elementBytes(QLatin1StringView name, qsizetype contentBytes)
    {
        return 2 * size_t(name.size()) + size_t(contentBytes) + 6;
    }
    static char *copyName(char *p, QLatin1StringView name)
    {
        std::memcpy(p, name.data(), size_t(name.size()));
        return p + name.size();
    }
    char *closeStartTag(char *p)
    {
        if (m_startTagOpen)
            *p++ = '>';
        m_startTagOpen = false;
        return p;
    }
    // "<name>", or "<name/>" for an element without content.
    char *openElement(char *p, QLatin1StringView name, bool withContent)
    {
        p = closeStartTag(p);
        *p++ = '<';
        p = copyName(p, name);
        if (!withContent)
            *p++ = '/';
        *p++ = '>';
        return p;
    }
    static char *closeElement(char *p, QLatin1StringView name) // </name>
    {
        *p++ = '<';
        *p++ = '/';
        p = copyName(p, name);
        *p++ = '>';
        return p;
    }
    // Copies a text that its escape leaves as it stands, one byte a
    // character: ASCII from the blank on, without "<", ">" or "&", nor a
    // quote unless `quoteIsPlain`. Returns the end, or nullptr for any
    // other text, which the escape then writes.
    static char *copyPlainText(char *p, QStringView text, bool quoteIsPlain)
    {
        for (const QChar c : text) {
            const char16_t u = c.unicode();
            if (u < 0x20 || u > 0x7F || u == u'<' || u == u'>' || u == u'&' || (u == u'"' && !quoteIsPlain))
                return nullptr;
            *p++ = char(u);
        }
        return p;
    }
    void appendEscapedText(QStringView text);
    void appendEscapedAttribute(QStringView value);
    // `text` with each character that `reference` names a replacement for
    // replaced by it.
    void appendReplacing(QStringView text, const char *(*reference)(QStringView text, qsizetype i));
    void appendUtf8(QStringView text);
    void writeFullPiece();

    // The document's bytes run from the start of the buffer to m_end; from
    // there to m_limit is room for the pieces to come.
    std::unique_ptr<char[]> m_buffer;
    char *m_end = nullptr;
    char *m_limit = nullptr;
    QIODevice *m_sink = nullptr;
    bool m_sinkFailed = false;
    std::vector<QLatin1StringView> m_open;
    bool m_startTagOpen = false;
};

// Saves the document `write` makes into `path` through a writer with the
// file as its sink, as saveFileAtomically saves bytes.
FileResult saveXmlAtomically(const QString &path, const std::function<void(XmlWriter &)> &write);

} // namespace gw
