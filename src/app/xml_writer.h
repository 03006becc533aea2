#pragma once

#include <QByteArray>
#include <QIODevice>
#include <QLatin1StringView>
#include <QStringView>
#include <string>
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
    void startElement(QLatin1StringView name);
    void endElement();
    // <name>text</name>, or <name/> for an empty text.
    void textElement(QLatin1StringView name, QStringView text);
    void numberElement(QLatin1StringView name, qint64 value);
    // An attribute of the element just started, escaped as QXmlStreamWriter
    // escapes one (quotes, "<", ">", "&", tab, line feed and carriage return
    // as references, characters XML cannot hold left out); in the order
    // written.
    void attribute(QLatin1StringView name, QStringView value);
    // <!--text-->, the text as it stands.
    void comment(QStringView text);

    // Without a sink, the document is kept in memory for bytes(). With one,
    // it goes into the sink a piece at a time as elements end, so a large
    // file never lies in memory whole.
    XmlWriter() = default;
    explicit XmlWriter(QIODevice &sink) : m_sink(&sink) {}

    // The document written so far; every element must be ended.
    QByteArray bytes() const { return QByteArray(m_bytes.data(), qsizetype(m_bytes.size())); }
    // With a sink: writes what is left. False when a write into the sink
    // failed; the device then says why.
    bool finish();

private:
    void closeStartTag();
    void closeElement(QLatin1StringView name); // </name>
    void appendEscapedText(QStringView text);
    void appendEscapedAttribute(QStringView value);
    void writeFullPiece();
    void appendName(QLatin1StringView name) { m_bytes.append(name.data(), size_t(name.size())); }

    // A plain buffer: a file is written in a few hundred thousand small
    // pieces, and the appends of a std::string cost the least per piece.
    std::string m_bytes;
    QIODevice *m_sink = nullptr;
    bool m_sinkFailed = false;
    std::vector<QLatin1StringView> m_open;
    bool m_startTagOpen = false;
};

// Saves the document `write` makes into `path` through a writer with the
// file as its sink, as saveFileAtomically saves bytes.
FileResult saveXmlAtomically(const QString &path, const std::function<void(XmlWriter &)> &write);

} // namespace gw
