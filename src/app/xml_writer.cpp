#include "app/xml_writer.h"

#include <algorithm>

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

void XmlWriter::appendEscapedAttribute(QStringView value)
{
    qsizetype plain = 0; // start of the run not yet written
    const auto replace = [&](qsizetype i, QLatin1StringView reference) {
        appendUtf8(value.sliced(plain, i - plain));
        append(reference.data(), size_t(reference.size()));
        plain = i + 1;
    };
    for (qsizetype i = 0; i < value.size(); ++i) {
        switch (value[i].unicode()) {
        case u'<':
            replace(i, QLatin1StringView("&lt;"));
            break;
        case u'>':
            replace(i, QLatin1StringView("&gt;"));
            break;
        case u'&':
            replace(i, QLatin1StringView("&amp;"));
            break;
        case u'"':
            replace(i, QLatin1StringView("&quot;"));
            break;
        case u'\t':
            replace(i, QLatin1StringView("&#9;"));
            break;
        case u'\n':
            replace(i, QLatin1StringView("&#10;"));
            break;
        case u'\r':
            replace(i, QLatin1StringView("&#13;"));
            break;
        default:
            // Characters XML cannot hold are left out.
            if (value[i].unicode() < 0x20 || value[i].unicode() >= 0xFFFE)
                replace(i, QLatin1StringView(""));
            break;
        }
    }
    appendUtf8(value.sliced(plain));
}

void XmlWriter::appendEscapedText(QStringView text)
{
    qsizetype plain = 0; // start of the run not yet written
    const auto replace = [&](qsizetype i, QLatin1StringView reference) {
        appendUtf8(text.sliced(plain, i - plain));
        append(reference.data(), size_t(reference.size()));
        plain = i + 1;
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        switch (text[i].unicode()) {
        case u'<':
            replace(i, QLatin1StringView("&lt;"));
            break;
        case u'&':
            replace(i, QLatin1StringView("&amp;"));
            break;
        case u'>':
            if (i >= 2 && text[i - 1] == u']' && text[i - 2] == u']')
                replace(i, QLatin1StringView("&gt;"));
            break;
        case u'\r':
            replace(i, QLatin1StringView("&#xd;"));
            break;
        default:
            break;
        }
    }
    appendUtf8(text.sliced(plain));
}

} // namespace gw
