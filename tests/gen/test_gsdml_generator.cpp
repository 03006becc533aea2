#include <gtest/gtest.h>

#include <QDomDocument>

#include "gen/generator_test_support.h"
#include "gen/gsdml_generator.h"

namespace gw {
namespace {

using gsdml_generator::Project;
using gsdml_generator::SlaveModule;

QDomDocument parsed(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes, true));
    return doc;
}

// The attribute `name` of every `tag` element, in document order.
QStringList attributes(const QDomDocument &doc, const QString &tag, const QString &name)
{
    QStringList out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement().attribute(name);
    return out;
}

TEST(GsdmlGenerator, ModulesFollowTheSlavesByAddress)
{
    Project p;
    p.slaves = {{3, 10, 0}, {5, 2, 4}, {7, 0, 6}};
    const QByteArray bytes = gsdml_generator::fileBytes(p, test::testSettings());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<!-- A fieldbus integration example. -->\r\n"));
    const QDomDocument doc = parsed(bytes);
    EXPECT_EQ(doc.documentElement().namespaceURI(), QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile"));
    EXPECT_EQ(attributes(doc, QStringLiteral("ModuleItem"), QStringLiteral("ID")),
              (QStringList{"IDM_3", "IDM_5", "IDM_7"}));
    EXPECT_EQ(attributes(doc, QStringLiteral("ModuleItem"), QStringLiteral("ModuleIdentNumber")),
              (QStringList{"0x00000001", "0x00000002", "0x00000003"}));
    EXPECT_EQ(attributes(doc, QStringLiteral("ModuleItemRef"), QStringLiteral("FixedInSlots")),
              (QStringList{"3", "5", "7"}));
    EXPECT_EQ(attributes(doc, QStringLiteral("DeviceIdentity"), QStringLiteral("VendorID")), QStringList{"0x01AB"});
    EXPECT_EQ(attributes(doc, QStringLiteral("DeviceIdentity"), QStringLiteral("DeviceID")), QStringList{"0x0CDE"});
    // Module 3: an input of 10 bytes and no output.
    const QDomElement first = doc.elementsByTagName(QStringLiteral("ModuleItem")).at(0).toElement();
    EXPECT_EQ(first.elementsByTagName(QStringLiteral("Input")).size(), 1);
    EXPECT_EQ(first.elementsByTagName(QStringLiteral("Output")).size(), 0);
    EXPECT_EQ(first.elementsByTagName(QStringLiteral("DataItem")).at(0).toElement().attribute(QStringLiteral("Length")),
              QStringLiteral("10"));
    EXPECT_TRUE(bytes.contains("<Text TextId=\"IDT_INFO_M7\" Value=\"device PROFIBUSSlave7\"/>\r\n"));
    EXPECT_TRUE(bytes.contains("<Text Value=\"Continue operation\" TextId=\"IDT_ASSIGN_do_continue_counting\"/>\r\n"));
    EXPECT_FALSE(bytes.contains("IDM_D"));
}

TEST(GsdmlGenerator, DiagnosticModuleLength)
{
    struct Case {
        int slaves;
        bool extended;
        const char *length;
    };
    for (const Case &c : {Case{9, false, "2"}, Case{9, true, "9"}, Case{0, false, "0"}}) {
        Project p;
        p.diagnostic = true;
        p.extendedDiagnostic = c.extended;
        for (int i = 0; i < c.slaves; ++i)
            p.slaves << SlaveModule{i + 1, 1, 1};
        const QDomDocument doc = parsed(gsdml_generator::fileBytes(p, test::testSettings()));
        const QDomNodeList modules = doc.elementsByTagName(QStringLiteral("ModuleItem"));
        const QDomElement diagnostic = modules.at(modules.size() - 1).toElement();
        EXPECT_EQ(diagnostic.attribute(QStringLiteral("ID")), QStringLiteral("IDM_D"));
        EXPECT_EQ(diagnostic.attribute(QStringLiteral("ModuleIdentNumber")),
                  QStringLiteral("0x") + QStringLiteral("%1").arg(c.slaves + 1, 8, 16, QLatin1Char('0')).toUpper());
        EXPECT_EQ(diagnostic.elementsByTagName(QStringLiteral("DataItem")).at(0).toElement().attribute(QStringLiteral("Length")),
                  QLatin1String(c.length));
        EXPECT_EQ(attributes(doc, QStringLiteral("ModuleItemRef"), QStringLiteral("FixedInSlots")).last(), QStringLiteral("127"));
    }
}

TEST(GsdmlGenerator, FileNameFromTheUserPart)
{
    const QDate date(2024, 5, 9);
    EXPECT_EQ(gsdml_generator::fileName(QString(), date), QStringLiteral("GSDML-V2.31-Veltra-GWM407-20240509.xml"));
    EXPECT_EQ(gsdml_generator::fileName(QStringLiteral("_A"), date), QStringLiteral("GSDML-V2.31-Veltra-GWM407_A-20240509.xml"));
    EXPECT_EQ(gsdml_generator::fileName(QStringLiteral("A"), date), QStringLiteral("GSDML-V2.31-Veltra-GWM407_A-20240509.xml"));
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("a b")), 116);
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("a-b")), 117);
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("ab_1")), std::nullopt);
    EXPECT_TRUE(gsdml_generator::hasPathCharacters(QStringLiteral("..\\x")));
    EXPECT_EQ(gsdml_generator::createdMessage(QStringLiteral("f.xml"), QStringLiteral("/p")),
              QStringLiteral("The file \"f.xml\" is created in folder\n\r/p"));
}

} // namespace
} // namespace gw
