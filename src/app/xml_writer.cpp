/*
 * Builds XML bytes front to back, with a stack of open names to produce the end tags. A start tag
 * is left without its ">" until it is known whether content follows, which lets an element without
 * content end as "/>". Calls to startElement and endElement must therefore be paired, with the
 * innermost element ended first.
 */
#include "app/xml_writer.h"

#include <charconv>
#include <iterator>

namespace gw {

void XmlWriter::closeStartTag()
{
    if (m_startTagOpen)
        m_bytes += '>';
    m_startTagOpen = false;
}

void XmlWriter::startElement(QLatin1StringView name)
{
    closeStartTag();
    m_bytes += '<';
    m_bytes.append(name.data(), name.size());
    // The view does not own its characters, so the name must stay alive until endElement writes it
    // again.
    m_open.push_back(name);
    m_startTagOpen = true;
}

void XmlWriter::endElement()
{
    const QLatin1StringView name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        m_bytes += "/>";
        m_startTagOpen = false;
        return;
    }
    m_bytes += "</";
    m_bytes.append(name.data(), name.size());
    m_bytes += '>';
}

void XmlWriter::textElement(QLatin1StringView name, QStringView text)
{
    startElement(name);
    if (!text.isEmpty()) {
        closeStartTag();
        appendEscapedText(text);
    }
    endElement();
}

void XmlWriter::numberElement(QLatin1StringView name, qint64 value)
{
    startElement(name);
    closeStartTag();
    // The longest qint64, -9223372036854775808, takes 20 characters, so the conversion can't run
    // out of room.
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    m_bytes.append(digits, end - digits);
    endElement();
}

void XmlWriter::appendEscapedText(QStringView text)
{
    qsizetype plain = 0; // start of the run not yet written
    const auto flush = [&](qsizetype end) {
        // Writes the run before a special character and skips that character. For "a<b" the first
        // flush writes "a" and sets plain to 2; the last one writes "b".
        m_bytes += text.sliced(plain, end - plain).toUtf8();
        plain = end + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'<':
            flush(i);
            m_bytes += "&lt;";
            break;
        case u'&':
            flush(i);
            m_bytes += "&amp;";
            break;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']') {
                flush(i);
                m_bytes += "&gt;";
            }
            break;
        case u'\r':
            flush(i);
            m_bytes += "&#xd;";
            break;
        default:
            break;
        }
    }
    flush(text.size());
}

} // namespace gw
