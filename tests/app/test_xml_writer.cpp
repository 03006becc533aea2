#include <gtest/gtest.h>

#include <QBuffer>
#include <QDomDocument>
#include <QXmlStreamWriter>

#include "app/xml_file.h"
#include "app/xml_writer.h"
#include "support/qt_printers.h"

namespace {

using L = QLatin1StringView;

// The bytes saveXmlFile writes for the same document built as a DOM.
QByteArray domBytes(const QString &text)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Root"));
    doc.appendChild(root);
    QDomElement list = doc.createElement(QStringLiteral("List"));
    root.appendChild(list);
    gw::appendTextElement(doc, list, QStringLiteral("Text"), text);
    gw::appendTextElement(doc, list, QStringLiteral("Number"), QStringLiteral("-42"));
    root.appendChild(doc.createElement(QStringLiteral("Empty")));
    QByteArray bytes = doc.toByteArray(-1);
    if (bytes.endsWith('\n'))
        bytes.chop(1);
    return bytes;
}

QByteArray writerBytes(const QString &text)
{
    gw::XmlWriter w;
    w.startElement(L("Root"));
    w.startElement(L("List"));
    w.textElement(L("Text"), text);
    w.numberElement(L("Number"), -42);
    w.endElement();
    w.startElement(L("Empty"));
    w.endElement();
    w.endElement();
    return w.bytes();
}

// The writer replaces the DOM for the network files, whose bytes must not
// change: whatever a text holds, both write the same bytes.
TEST(XmlWriter, WritesTheBytesOfTheDom)
{
    const QString texts[] = {
        QString(),
        QStringLiteral("plain"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("a < b > c & d"),
        QStringLiteral("]]> and ]> and ]]]>"),
        QStringLiteral("line\r\nbreak\ttab\rreturn"),
        QStringLiteral(u"M\u00FCller \u20AC \U0001F600"),
        QStringLiteral("  blanks kept  "),
        QStringLiteral("&amp; already escaped"),
        // Plain ASCII is copied as it stands; a character that needs its
        // escape, first, last or right beside the plain range, is not.
        QStringLiteral(" !~\x7F"),
        QStringLiteral("<"),
        QStringLiteral("ends with &"),
        QStringLiteral(u"\u0080 after the plain range"),
        QStringLiteral("before the plain range \x1F"),
        QStringLiteral("a quote \" in a text stays"),
        QString(300, u'x') + u'&' + QString(300, u'y'),
    };
    for (const QString &text : texts)
        EXPECT_EQ(writerBytes(text), domBytes(text)) << text.toStdString();
}

// The same for the BACnet map, which QXmlStreamWriter wrote before:
// attributes in their order, a list without rows, the comment at the end.
TEST(XmlWriter, WritesAttributesAndCommentsAsQXmlStreamWriter)
{
    const QString values[] = {
        QString(),
        QStringLiteral("Analog Input"),
        QStringLiteral("\"quoted\" and 'single'"),
        QStringLiteral("a < b > c & d ]]>"),
        QStringLiteral("tab\there\nline\r\nreturn\vform\ffeed"),
        QStringLiteral(u"M\u00FCller \u20AC \U0001F600 \u00A0\u0085"),
        QStringLiteral("&amp; already escaped"),
        QStringLiteral(u"control \u0001\u001F end \uFFFE\uFFFF"),
        QStringLiteral(" !~\x7F"),
        QStringLiteral("\""),
        QStringLiteral("ends with a quote\""),
        QStringLiteral(u"\u0080 after the plain range"),
        QString(300, u'x') + u'<' + QString(300, u'y'),
    };
    for (const QString &value : values) {
        QByteArray expected;
        QXmlStreamWriter stream(&expected);
        stream.writeStartElement(QStringLiteral("Root"));
        stream.writeStartElement(QStringLiteral("List"));
        stream.writeEmptyElement(QStringLiteral("row"));
        stream.writeAttribute(QStringLiteral("A"), value);
        stream.writeAttribute(QStringLiteral("B"), QStringLiteral("2"));
        stream.writeEmptyElement(QStringLiteral("row"));
        stream.writeAttribute(QStringLiteral("A"), QString());
        stream.writeEndElement();
        stream.writeStartElement(QStringLiteral("Empty"));
        stream.writeEndElement();
        stream.writeEndElement();
        stream.writeComment(QStringLiteral("SW_VERSION = ") + value);

        gw::XmlWriter w;
        w.startElement(L("Root"));
        w.startElement(L("List"));
        w.startElement(L("row"));
        w.attribute(L("A"), value);
        w.attribute(L("B"), u"2");
        w.endElement();
        w.startElement(L("row"));
        w.attribute(L("A"), QString());
        w.endElement();
        w.endElement();
        w.startElement(L("Empty"));
        w.endElement();
        w.endElement();
        w.comment(QStringLiteral("SW_VERSION = ") + value);
        EXPECT_EQ(w.bytes(), expected) << value.toStdString();
    }
}

// A writer with a sink hands over the document in pieces: the same bytes as
// in memory, past the size of a piece too; a sink that refuses a write
// makes finish() fail.
TEST(XmlWriter, WritesIntoASinkInPieces)
{
    const auto document = [](gw::XmlWriter &w) {
        w.startElement(L("Root"));
        for (int i = 0; i < 40000; ++i) {
            w.startElement(L("Item"));
            w.numberElement(L("Number"), i);
            w.textElement(L("Text"), u"a & b");
            w.endElement();
        }
        w.endElement();
        w.comment(u"end");
    };
    gw::XmlWriter inMemory;
    document(inMemory);
    ASSERT_GT(inMemory.bytes().size(), 1024 * 1024);

    QByteArray written;
    QBuffer buffer(&written);
    buffer.open(QIODevice::WriteOnly);
    gw::XmlWriter toSink(buffer);
    document(toSink);
    EXPECT_TRUE(toSink.finish());
    EXPECT_EQ(written, inMemory.bytes());

    QByteArray nothing;
    QBuffer readOnly(&nothing);
    readOnly.open(QIODevice::ReadOnly);
    gw::XmlWriter refused(readOnly);
    document(refused);
    EXPECT_FALSE(refused.finish());
}

} // namespace
