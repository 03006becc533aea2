#include "app/xml_writer.h"

#include <algorithm>
#include <cstring>

namespace gw {

// Large enough that the writes cost little, small enough to stay in cache.
constexpr size_t kSinkPiece = 256 * 1024;

// A writer into a sink has room for a whole piece from the start: a buffer
// that grew while the piece is written would be copied and its new pages
// faulted in, on every save.
XmlWriter::XmlWriter(QIODevice &sink) : m_sink(&sink) { grow(kSinkPiece + kSinkPiece / 8); }

void XmlWriter::grow(size_t count)
{
    const size_t used = size_t(m_end - m_buffer.get());
    const size_t capacity = std::max(2 * size_t(m_limit - m_buffer.get()), used + std::max<size_t>(count, 4096));
    std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(capacity);
    if (used > 0)
        std::memcpy(buffer.get(), m_buffer.get(), used);
    m_buffer = std::move(buffer);
    m_end = m_buffer.get() + used;
    m_limit = m_buffer.get() + capacity;
}

// Most texts of a project are ASCII: those are copied as they are.
void XmlWriter::appendUtf8(QStringView text)
{
    const bool ascii = std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 0x80; });
    if (!ascii) {
        const QByteArray utf8 = text.toUtf8();
        append(utf8.constData(), size_t(utf8.size()));
        return;
    }
    char *p = room(size_t(text.size()));
    setEnd(std::transform(text.begin(), text.end(), p, [](QChar c) { return char(c.unicode()); }));
}

void XmlWriter::endElement()
{
    const QLatin1StringView name = m_open.back();
    m_open.pop_back();
    if (m_startTagOpen) {
        append("/>", 2);
        m_startTagOpen = false;
    } else {
        setEnd(closeElement(room(size_t(name.size()) + 3), name));
    }
    writeFullPiece();
}

void XmlWriter::writeFullPiece()
{
    if (m_sink && size_t(m_end - m_buffer.get()) >= kSinkPiece)
        finish();
}

bool XmlWriter::finish()
{
    if (!m_sink)
        return true;
    if (!m_sinkFailed && m_end != m_buffer.get())
        m_sinkFailed = !writeAll(*m_sink, QByteArrayView(m_buffer.get(), m_end));
    m_end = m_buffer.get();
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

void XmlWriter::comment(QStringView text)
{
    setEnd(closeStartTag(room(1)));
    append("<!--", 4);
    appendUtf8(text);
    append("-->", 3);
}

namespace {

// The reference that stands for character i of an attribute value; "" for
// a character XML cannot hold, left out; nullptr for one written as it is.
const char *attributeReference(QStringView value, qsizetype i)
{
    const char16_t c = value[i].unicode();
    switch (c) {
    case u'<':
        return "&lt;";
    case u'>':
        return "&gt;";
    case u'&':
        return "&amp;";
    case u'"':
        return "&quot;";
    case u'\t':
        return "&#9;";
    case u'\n':
        return "&#10;";
    case u'\r':
        return "&#13;";
    default:
        return c < 0x20 || c >= 0xFFFE ? "" : nullptr;
    }
}

// The same for text, where ">" needs a reference only after "]]".
const char *textReference(QStringView text, qsizetype i)
{
    switch (text[i].unicode()) {
    case u'<':
        return "&lt;";
    case u'&':
        return "&amp;";
    case u'>':
        return i >= 2 && text[i - 1] == u']' && text[i - 2] == u']' ? "&gt;" : nullptr;
    case u'\r':
        return "&#xd;";
    default:
        return nullptr;
    }
}

} // namespace

void XmlWriter::appendEscapedAttribute(QStringView value) { appendReplacing(value, attributeReference); }

void XmlWriter::appendEscapedText(QStringView text) { appendReplacing(text, textReference); }

void XmlWriter::appendReplacing(QStringView text, const char *(*reference)(QStringView, qsizetype))
{
    qsizetype plain = 0; // start of the run not yet written
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (const char *replacement = reference(text, i)) {
            appendUtf8(text.sliced(plain, i - plain));
            append(replacement, std::strlen(replacement));
            plain = i + 1;
        }
    }
    appendUtf8(text.sliced(plain));
}

} // namespace gw
