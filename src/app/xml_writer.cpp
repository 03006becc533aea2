#include "app/xml_writer.h"

#include <algorithm>
#include <charconv>
#include <iterator>

namespace gw {

namespace {

// Most texts of a project are ASCII: those are copied as they are.
void appendUtf8(std::string &out, QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray utf8 = text.toUtf8();
        out.append(utf8.constData(), size_t(utf8.size()));
        return;
    }
    const size_t start = out.size();
    out.resize(start + size_t(text.size()));
    std::transform(text.begin(), text.end(), out.begin() + qsizetype(start), [](QChar c) { return char(c.unicode()); });
}

} // namespace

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
    appendName(name);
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
    } else {
        closeElement(name);
    }
    writeFullPiece();
}

// Large enough that the writes cost little, small enough to stay in cache.
constexpr size_t kSinkPiece = 256 * 1024;

void XmlWriter::writeFullPiece()
{
    if (m_sink && m_bytes.size() >= kSinkPiece)
        finish();
}

bool XmlWriter::finish()
{
    if (!m_sink)
        return true;
    if (!m_sinkFailed && !m_bytes.empty())
        m_sinkFailed = !writeAll(*m_sink, QByteArrayView(m_bytes.data(), qsizetype(m_bytes.size())));
    m_bytes.clear();
    return !m_sinkFailed;
}

FileResult saveXmlAtomically(const QString &path, const std::function<void(XmlWriter &)> &write)
{
    const FileToSave file{path, {}, {}, AtLink::Replace, [&](QIODevice &out) {
                              XmlWriter w(out);
                              write(w);
                              return w.finish();
                          }};
    return saveFilesAtomically({file});
}

// The two below write a whole element at once: the common case of a
// network file, without the bookkeeping of an open element.
void XmlWriter::textElement(QLatin1StringView name, QStringView text)
{
    closeStartTag();
    m_bytes += '<';
    appendName(name);
    if (text.isEmpty()) {
        m_bytes += "/>";
        return;
    }
    m_bytes += '>';
    appendEscapedText(text);
    closeElement(name);
}

void XmlWriter::numberElement(QLatin1StringView name, qint64 value)
{
    closeStartTag();
    m_bytes += '<';
    appendName(name);
    m_bytes += '>';
    char digits[24];
    const auto end = std::to_chars(std::begin(digits), std::end(digits), value).ptr;
    m_bytes.append(digits, size_t(end - digits));
    closeElement(name);
}

void XmlWriter::closeElement(QLatin1StringView name)
{
    m_bytes += "</";
    appendName(name);
    m_bytes += '>';
}

void XmlWriter::attribute(QLatin1StringView name, QStringView value)
{
    m_bytes += ' ';
    appendName(name);
    m_bytes += "=\"";
    appendEscapedAttribute(value);
    m_bytes += '"';
}

void XmlWriter::comment(QStringView text)
{
    closeStartTag();
    m_bytes += "<!--";
    appendUtf8(m_bytes, text);
    m_bytes += "-->";
}

void XmlWriter::appendEscapedAttribute(QStringView value)
{
    qsizetype plain = 0; // start of the run not yet written
    const auto replace = [&](qsizetype i, const char *reference) {
        appendUtf8(m_bytes, value.sliced(plain, i - plain));
        m_bytes += reference;
        plain = i + 1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        switch (value[i].unicode()) {
        case u'<':
            replace(i, "&lt;");
            break;
        case u'>':
            replace(i, "&gt;");
            break;
        case u'&':
            replace(i, "&amp;");
            break;
        case u'"':
            replace(i, "&quot;");
            break;
        case u'\t':
            replace(i, "&#9;");
            break;
        case u'\n':
            replace(i, "&#10;");
            break;
        case u'\r':
            replace(i, "&#13;");
            break;
        default:
            // Characters XML cannot hold are left out.
            if (value[i].unicode() < 0x20 || value[i].unicode() >= 0xFFFE)
                replace(i, "");
            break;
        }
    }
    appendUtf8(m_bytes, value.sliced(plain));
}

void XmlWriter::appendEscapedText(QStringView text)
{
    qsizetype plain = 0; // start of the run not yet written
    const auto flush = [&](qsizetype end) {
        appendUtf8(m_bytes, text.sliced(plain, end - plain));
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
