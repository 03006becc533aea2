#pragma once

#include <QByteArray>
#include <QLatin1StringView>
#include <QStringView>
#include <vector>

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

    // The document written so far; every element must be ended.
    const QByteArray &bytes() const { return m_bytes; }

private:
    void closeStartTag();
    void appendEscapedText(QStringView text);

    QByteArray m_bytes;
    std::vector<QLatin1StringView> m_open;
    bool m_startTagOpen = false;
};

} // namespace gw
