/*
 * Tests the XML tree and the streaming reader against each other and against the QDom loader. The
 * first tests walk small documents through XmlElement and pin the difference between text() and
 * ownText(). The next ones feed the same files to two readers and demand the same outcome and
 * message, so that callers can switch between them. The last ones follow the callbacks of
 * streamXmlFile(), alone and shared through an XmlFileCache.
 */
#include <gtest/gtest.h>

#include <QDomDocument>

#include "app/xml_file.h"
#include "app/xml_tree.h"
#include "support/temp_home.h"

using gw::XmlElement;
using gw::XmlTree;

namespace {

// Uses EXPECT_TRUE because the ASSERT macros need a function that returns void; a failed parse is
// recorded and the caller goes on with the tree as it is.
XmlTree parsed(const QByteArray &bytes)
{
    XmlTree tree;
    EXPECT_TRUE(tree.parse(bytes)) << bytes.constData();
    return tree;
}

TEST(XmlTree, WalksElementsAttributesAndText)
{
    const XmlTree tree = parsed("<NET><!--c--><Device a=\"1\" b=\"x &amp; y\"><Prm>3</Prm><Prm>4</Prm></Device>"
                                "<Other/><Device><ID> 7 </ID><Name><![CDATA[<raw>]]></Name></Device></NET>");
    const XmlElement root = tree.documentElement();
    EXPECT_EQ(root.name(), u"NET");

    const XmlElement first = root.firstChildElement(u"Device");
    EXPECT_EQ(first.attribute(u"a"), u"1");
    EXPECT_EQ(first.attribute(u"b"), u"x & y");
    EXPECT_TRUE(first.attribute(u"missing").isEmpty());
    EXPECT_EQ(first.firstChildElement(u"Prm").text(), "3");
    EXPECT_EQ(first.firstChildElement(u"Prm").nextSiblingElement(u"Prm").ownText(), u"4");
    // text() joins the text of all descendants, here "3" and "4" of the two Prm elements, while
    // ownText() takes only what stands directly in the element.
    EXPECT_EQ(first.text(), "34");
    EXPECT_TRUE(first.ownText().isEmpty());

    // Without a name the next element of any name is taken; with one, as below, Other is skipped.
    EXPECT_EQ(first.nextSiblingElement().name(), u"Other");
    const XmlElement second = first.nextSiblingElement(u"Device");
    // Blanks around real text are kept; only text that is nothing but blanks is dropped, as the
    // next test shows for indentation.
    EXPECT_EQ(second.firstChildElement(u"ID").text(), " 7 ");
    EXPECT_EQ(second.firstChildElement(u"Name").text(), "<raw>");
    EXPECT_TRUE(second.nextSiblingElement(u"Device").isNull());

    // A missing element chains to null, as QDomElement does.
    const XmlElement none = root.firstChildElement(u"Nope").firstChildElement(u"ID");
    EXPECT_TRUE(none.isNull());
    EXPECT_TRUE(none.text().isEmpty());
    EXPECT_TRUE(none.attribute(u"a").isEmpty());
}

TEST(XmlTree, OwnTextStaysWholeAroundChildrenAndDropsIndentation)
{
    const XmlTree tree = parsed("<Mod_Sel>\n  <Module n=\"m\">12<Refer k=\"v\" n=\"r\">5</Refer>34</Module>\n"
                                "  <Module><Refer>6</Refer></Module>\n</Mod_Sel>");
    const XmlElement older = tree.documentElement().firstChildElement();
    // The Refer child splits the text into "12" and "34"; ownText() joins both pieces and leaves
    // out the child's "5".
    EXPECT_EQ(older.ownText(), u"1234");
    EXPECT_EQ(older.firstChildElement(u"Refer").ownText(), u"5");
    // Each element has its own attributes only, whatever its children have.
    EXPECT_EQ(older.attribute(u"n"), u"m");
    EXPECT_FALSE(older.hasAttribute(u"k"));
    EXPECT_EQ(older.firstChildElement(u"Refer").attribute(u"n"), u"r");
    EXPECT_FALSE(older.nextSiblingElement().hasAttribute(u"n"));
    // The second Refer has no attributes, so those of the Refer before it must not show up here.
    EXPECT_FALSE(older.nextSiblingElement().firstChildElement().hasAttribute(u"k"));
    // Between the Module elements stand only line ends and blanks, which do not count as text.
    EXPECT_TRUE(tree.documentElement().ownText().isEmpty());
    EXPECT_TRUE(older.nextSiblingElement().ownText().isEmpty());
    EXPECT_EQ(older.nextSiblingElement().text(), "6");
}

// A file that cannot be read gives the same message as the QDom loader.
TEST(XmlTree, FailuresReadAsTheDomLoaderSaysThem)
{
    gw::test::TempHome home;
    // Among these are crossed tags, two root elements, a repeated attribute, an undeclared entity
    // and text without markup.
    const QList<QByteArray> broken = {"", "<a><b></a>", "<a/><b/>", "<a x=\"1\" x=\"2\"/>", "<a>&nope;</a>", "no xml"};
    for (const QByteArray &bytes : broken) {
        home.write("f.xml", bytes);
        XmlTree tree;
        QDomDocument doc;
        // Both loaders read the same path, so the messages can be compared whole, with the file
        // name in them.
        const gw::FileResult streamed = tree.load(home.file("f.xml"));
        const gw::FileResult dom = gw::loadXmlFile(home.file("f.xml"), doc);
        EXPECT_FALSE(streamed.ok) << bytes.constData();
        EXPECT_EQ(streamed.message, dom.message) << bytes.constData();
        // A failed load must not leave the elements read before the error, which a caller could
        // take for a complete document.
        EXPECT_TRUE(tree.documentElement().isNull());
    }
    XmlTree tree;
    const gw::FileResult missing = tree.load(home.file("missing.xml"));
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.message.startsWith("Cannot read ")) << missing.message.toStdString();
}

TEST(XmlTree, StreamedFileFailsAsTheTreeDoes)
{
    gw::test::TempHome home;
    // Well-formed, but nested one level deeper than kXmlDepthMax, so nothing except the depth
    // limit can refuse it.
    const QByteArray deep = QByteArray("<a>").repeated(gw::kXmlDepthMax + 1)
                            + QByteArray("</a>").repeated(gw::kXmlDepthMax + 1);
    // Good and broken files are mixed, so agreement on success is tested too. In the one that ends
    // after <c/>, the root is never closed, and the error comes only after several elements were
    // handed out.
    const QList<QByteArray> files = {"",
                                     "<a><b></a>",
                                     "<a/><b/>",
                                     "<a x=\"1\" x=\"2\"/>",
                                     "<a>&nope;</a>",
                                     "no xml",
                                     "<a><b/><b/></a>",
                                     "<a><row/><row/></a>",
                                     "<a><b><row x=\"1\"/><row x=\"2\"/></b><c/>",
                                     deep,
                                     "<a><b x=\"1\"/><c><d/></c></a><!--end-->"};
    for (const QByteArray &bytes : files) {
        home.write("f.xml", bytes);
        XmlTree tree;
        const gw::FileResult parsed = tree.load(home.file("f.xml"));
        const gw::FileResult streamed = gw::streamXmlFile(home.file("f.xml"), [](const QXmlStreamReader &, int) {});
        EXPECT_EQ(streamed.ok, parsed.ok) << bytes.constData();
        EXPECT_EQ(streamed.message, parsed.message) << bytes.constData();
    }
    EXPECT_FALSE(gw::streamXmlFile(home.file("missing.xml"), [](const QXmlStreamReader &, int) {}).ok);
}

TEST(XmlTree, StreamedFileHandsEachElementWithItsDepth)
{
    gw::test::TempHome home;
    home.write("f.xml", "<a><b x=\"1\">text<c/></b><row y=\"2\"/></a>");
    QStringList seen;
    const gw::FileResult streamed = gw::streamXmlFile(home.file("f.xml"),
                                                      [&seen](const QXmlStreamReader &reader, int depth) {
        // Writes depth, colon and name, with a star if the element has attributes: the element b,
        // a child of the root, gives "2:b*".
        seen << QStringLiteral("%1:%2%3").arg(depth).arg(
            reader.qualifiedName(), reader.attributes().isEmpty() ? QString() : QStringLiteral("*"));
    });
    EXPECT_TRUE(streamed.ok) << streamed.message.toStdString();
    // The order is that of the start tags, the root has depth 1, and the text inside b causes no
    // call.
    EXPECT_EQ(seen, QStringList({"1:a", "2:b*", "3:c", "2:row*"}));
}

// A reader added to the cache shares the next stream of its file, once,
// and learns how that stream ended; nobody streaming it, the cache does.
TEST(XmlTree, CachedStreamServesTheAddedReadersOnce)
{
    gw::test::TempHome home;
    home.write("good.xml", "<a><b/><c/></a>");
    home.write("bad.xml", "<a><b/></c>");
    gw::XmlFileCache cache;
    int added = 0, own = 0;
    // Makes a callback that adds one to the given counter for each element; it holds a reference,
    // so the counter must outlive its use.
    const auto count = [](int &n) { return [&n](const QXmlStreamReader &, int) { ++n; }; };
    cache.addStreamReader(home.file("good.xml"), count(added));
    // Passing the cache lets the added reader share this stream, so the file's three elements
    // reach both callbacks.
    EXPECT_TRUE(gw::streamXmlFile(home.file("good.xml"), count(own), &cache));
    EXPECT_TRUE(gw::streamXmlFile(home.file("good.xml"), count(own), &cache));
    // The added reader was already served by the first stream, so this reports success without
    // calling it again.
    EXPECT_TRUE(cache.streamToAddedReaders(home.file("good.xml")));
    EXPECT_EQ(added, 3);
    // Two streams of three elements each; the reader passed directly is called every time, the
    // added one only in the first.
    EXPECT_EQ(own, 6);

    int bad = 0;
    cache.addStreamReader(home.file("bad.xml"), count(bad));
    const gw::FileResult unread = cache.streamToAddedReaders(home.file("bad.xml"));
    EXPECT_FALSE(unread);
    EXPECT_TRUE(unread.message.contains("bad.xml")) << unread.message.toStdString();
    // The second call repeats the failure of the first, message included, without handing out
    // elements again.
    EXPECT_EQ(cache.streamToAddedReaders(home.file("bad.xml")).message, unread.message);
    // The elements a and b are handed out before the wrong end tag is met, so a reader must
    // discard what it collected when the result is a failure.
    EXPECT_EQ(bad, 2);
}
} // namespace
