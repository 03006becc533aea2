/*
 * Checks the GSDML file that describes the gateway to a PROFINET controller, with one module per
 * PROFIBUS slave and an optional diagnostic module at the end. Most tests fill a Project by hand,
 * generate the bytes and look at them as a DOM tree, as raw text or against a stored file. Others
 * cover the file name with its user part and the reading of a Project from pargen.xml and
 * Net_Profi.xml. The last test validates a range of projects with an external schema checker and
 * is skipped where that is absent.
 */
#include <gtest/gtest.h>

#include <QDomDocument>

#include "gen/generator_test_support.h"
#include "support/device_file_checks.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"
#include "gen/gsdml_generator.h"

namespace gw {
namespace {

using gsdml_generator::Project;
using gsdml_generator::ProjectLoad;
using gsdml_generator::SlaveModule;

// Namespace processing is switched on, since namespaceURI() would otherwise stay empty. A parse
// error is recorded, and the test goes on with the document as it is.
QDomDocument parsed(const QByteArray &bytes)
{
    QDomDocument doc;
    EXPECT_TRUE(doc.setContent(bytes, true));
    return doc;
}

// The attribute `name` of every `tag` element, in document order.
QStringList attributes(const QDomDocument &doc, const QString &tag, const QString &name)
{
    // An element without the attribute adds an empty string, so it shows up as a wrong entry and
    // does not shorten the list.
    QStringList out;
    const QDomNodeList nodes = doc.elementsByTagName(tag);
    for (int i = 0; i < nodes.size(); ++i)
        out << nodes.at(i).toElement().attribute(name);
    return out;
}

TEST(GsdmlGenerator, ModulesFollowTheSlavesByAddress)
{
    Project p;
    // Each slave is address, input bytes, output bytes. The address gives the module ID and the
    // fixed slot, while the ident number counts positions: slave 5 is second and gets 0x00000002.
    p.slaves = {{3, 10, 0}, {5, 2, 4}, {7, 0, 6}};
    const QByteArray bytes = gsdml_generator::fileBytes(p, test::testSettings());
    EXPECT_TRUE(bytes.startsWith(
        "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<!-- A fieldbus integration example. -->\r\n"));
    const QDomDocument doc = parsed(bytes);
    EXPECT_EQ(doc.documentElement().namespaceURI(),
              QStringLiteral("http://www.profibus.com/GSDML/2003/11/DeviceProfile"));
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
    // These look at the raw bytes, so the order of the attributes counts, which a DOM comparison
    // would not show: TextId comes first in one line and Value in the other.
    EXPECT_TRUE(bytes.contains("<Text TextId=\"IDT_INFO_M7\" Value=\"device PROFIBUSSlave7\"/>\r\n"));
    EXPECT_TRUE(bytes.contains("<Text Value=\"Continue operation\" TextId=\"IDT_ASSIGN_do_continue_counting\"/>\r\n"));
    // Without the diagnostic flag, no trace of the diagnostic module may remain.
    EXPECT_FALSE(bytes.contains("IDM_D"));
}

TEST(GsdmlGenerator, DiagnosticModuleLength)
{
    struct Case {
        int slaves;
        bool extended;
        const char *length;
    };
    // The plain lengths fit one bit per slave, rounded up to whole bytes: 1 and 8 slaves need 1
    // byte, 9 need 2. The extended form grows to one byte per slave, so 9 slaves give 9.
    for (const Case &c : {Case{9, false, "2"}, Case{9, true, "9"}, Case{1, false, "1"}, Case{8, false, "1"}}) {
        Project p;
        p.diagnostic = true;
        p.extendedDiagnostic = c.extended;
        for (int i = 0; i < c.slaves; ++i)
            p.slaves << SlaveModule{i + 1, 1, 1};
        const QDomDocument doc = parsed(gsdml_generator::fileBytes(p, test::testSettings()));
        const QDomNodeList modules = doc.elementsByTagName(QStringLiteral("ModuleItem"));
        // The diagnostic module comes after those of the slaves, so it is the last item.
        const QDomElement diagnostic = modules.at(modules.size() - 1).toElement();
        EXPECT_EQ(diagnostic.attribute(QStringLiteral("ID")), QStringLiteral("IDM_D"));
        // The ident number continues the count: after 9 slaves it is 10, written 0x0000000A.
        // toUpper() applies to the digits alone, so the x of the prefix stays lower case.
        EXPECT_EQ(diagnostic.attribute(QStringLiteral("ModuleIdentNumber")),
                  QStringLiteral("0x") + QStringLiteral("%1").arg(c.slaves + 1, 8, 16, QLatin1Char('0')).toUpper());
        EXPECT_EQ(
            diagnostic.elementsByTagName(QStringLiteral("DataItem")).at(0).toElement().attribute(QStringLiteral("Length")),
            QLatin1String(c.length));
        // Slaves use their address as slot, so the diagnostic module sits apart from them in slot
        // 127.
        EXPECT_EQ(attributes(doc, QStringLiteral("ModuleItemRef"), QStringLiteral("FixedInSlots")).last(),
                  QStringLiteral("127"));
    }
}

TEST(GsdmlGenerator, FileNameFromTheUserPart)
{
    const QDate date(2024, 5, 9);
    // An empty user part adds nothing. "_A" and "A" give the same name, because a missing
    // underscore is put in front.
    EXPECT_EQ(gsdml_generator::fileName(QString(), date), QStringLiteral("GSDML-V2.35-Veltra-GWM407-20240509.xml"));
    EXPECT_EQ(gsdml_generator::fileName(QStringLiteral("_A"), date),
              QStringLiteral("GSDML-V2.35-Veltra-GWM407_A-20240509.xml"));
    EXPECT_EQ(gsdml_generator::fileName(QStringLiteral("A"), date),
              QStringLiteral("GSDML-V2.35-Veltra-GWM407_A-20240509.xml"));
    // The results are numbers of message texts: 116 for a space and 117 for a minus, which already
    // separates the parts of the file name. An accepted part gives nullopt.
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("a b")), 116);
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("a-b")), 117);
    EXPECT_EQ(gsdml_generator::userPartFailure(QStringLiteral("ab_1")), std::nullopt);
    EXPECT_TRUE(gsdml_generator::hasPathCharacters(QStringLiteral("..\\x")));
    EXPECT_EQ(gsdml_generator::createdMessage(QStringLiteral("f.xml"), QStringLiteral("/p")),
              QStringLiteral("The file \"f.xml\" is created in folder\n\r/p"));
}

TEST(GsdmlGenerator, WholeFileMatchesTheFileWrittenDown)
{
    Project p;
    p.slaves = {{3, 10, 0}, {5, 2, 4}};
    p.diagnostic = true;
    const QByteArray expected = test::expectedFile(QStringLiteral("profinet_two_slaves_diagnostic.xml"));
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(gsdml_generator::fileBytes(p, test::testSettings()), expected);
}

TEST(GsdmlGenerator, ReadsTheSlavesByAddressAndTheDiagnosticFlags)
{
    test::TempHome home;
    const Variant &variant = Variant::lookup(6);
    // Reads the files as they are at the time of the call, so the test can rewrite them and call
    // again.
    const auto read = [&] {
        return gsdml_generator::readProject(home.file("pargen.xml"), home.file("Net_Profi.xml"), variant);
    };
    // Without slaves the file would describe no module.
    const QString noSlave = "The PROFIBUS network has no slave: add at least one slave. A GSDML file without modules "
                            "is of no use to a controller.";
    EXPECT_EQ(read().result.message, noSlave); // neither file
    home.write("Net_Profi.xml", "<NETWORK_PROFIBUS/>");
    EXPECT_EQ(read().result.message, noSlave);

    // The slaves are listed as 7, 3, 5 to show that the result is sorted by address.
    home.write("Net_Profi.xml", test::offsetsNetwork({{7, 1, 2}, {3, 10, 0}, {5, 0, 244}}));
    home.write("pargen.xml", "<Par_Gen><PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC>"
                             "<PROFINET_ENABLE_EXTENDED_DIAGNOSTIC>01</PROFINET_ENABLE_EXTENDED_DIAGNOSTIC></Par_Gen>");
    const ProjectLoad load = read();
    ASSERT_TRUE(load.result) << load.result.message.toStdString();
    EXPECT_TRUE(load.project.diagnostic);
    EXPECT_FALSE(load.project.extendedDiagnostic); // exactly "1" turns it on
    // Fatal, since the lines below index the list.
    ASSERT_EQ(load.project.slaves.size(), 3);
    EXPECT_EQ(load.project.slaves[0].address, 3);
    EXPECT_EQ(load.project.slaves[1].address, 5);
    EXPECT_EQ(load.project.slaves[1].outputs, 244);
    EXPECT_EQ(load.project.slaves[2].address, 7);

    // A hand-edited count above what a module carries is refused, naming the
    // slave, instead of being cut to its low byte.
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 1, 1}, {9, 300, 0}}));
    const ProjectLoad refused = read();
    EXPECT_FALSE(refused.result);
    EXPECT_TRUE(refused.result.message.contains("slave 9 has 300 input")) << refused.result.message.toStdString();
    // A device with an ID but no byte counts is refused as well.
    home.write("Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>4</ID></Device></NETWORK_PROFIBUS>");
    EXPECT_FALSE(read().result);
}

// What a PROFINET controller's tool imports: the file validates against the
// schema of the version its name declares.
TEST(GsdmlGenerator, ValidatesAgainstTheGsdmlSchema)
{
    if (!test::deviceFileChecksPresent())
        GTEST_SKIP() << test::kNoDeviceFileChecks;
    Project many;
    // The remainders spread the sizes: slave 7 has no input, slave 5 no output and slave 35
    // neither. The largest module here has 6 input and 4 output bytes.
    for (int address = 1; address <= 125; ++address)
        many.slaves << SlaveModule{address, address % 7, address % 5};
    many.diagnostic = true;
    // Copied after the diagnostic flag is set, so the extended project has both flags on.
    Project extended = many;
    extended.extendedDiagnostic = true;
    // The two flags after the slave list are the diagnostic module and its extended form.
    const std::pair<const char *, Project> cases[] = {
        {"one slave", {{{3, 2, 2}}, false, false}},
        {"one slave with the diagnostic module", {{{3, 2, 2}}, true, false}},
        {"125 slaves, some without input or output", many},
        {"125 slaves with the extended diagnostic", extended},
        {"no input, no output, neither", {{{1, 0, 8}, {2, 8, 0}, {4, 0, 0}}, true, false}},
        {"244 bytes each way", {{{1, 244, 244}, {2, 244, 0}, {3, 0, 244}}, false, false}},
    };
    test::TempHome home;
    for (const auto &[name, project] : cases) {
        SCOPED_TRACE(name);
        // The cases share one file, which is overwritten before each check.
        home.write("device.xml", gsdml_generator::fileBytes(project, test::testSettings()));
        const test::CheckerRun run = test::runDeviceFileChecker("check-gsdml", home.file("device.xml"));
        EXPECT_EQ(run.exitCode, 0) << run.output.toStdString();
    }
}

} // namespace
} // namespace gw
