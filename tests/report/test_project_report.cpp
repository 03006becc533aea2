#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/app_context.h"
#include "report/project_report.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

namespace gw {
namespace {

const QDateTime kDate(QDate(2026, 3, 9), QTime(10, 42));

QString pageOf(const AppContext &context) { return QString::fromUtf8(report::html(context, kDate)); }

struct ReportedProject {
    ReportedProject()
    {
        home.copyExampleProject(QStringLiteral("PROJECTS/Boiler House"));
        context.useProjectFolder(home.file("PROJECTS/Boiler House"));
    }
    QString page() const { return QString::fromUtf8(report::html(context, kDate)); }

    test::TempHome home;
    AppContext context{Variant::lookup(7), home.path()};
};

// Every <svg> element of the page, each parsed as an XML document of its own.
QStringList svgProblems(const QString &page)
{
    QStringList problems;
    static const QRegularExpression svg(QStringLiteral("<svg.*?</svg>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = svg.globalMatch(page); it.hasNext();) {
        QXmlStreamReader reader(it.next().captured());
        while (!reader.atEnd())
            reader.readNext();
        if (reader.hasError())
            problems << reader.errorString();
    }
    return problems;
}

TEST(ProjectReport, ExampleProjectHasEverySectionSlaveAndObject)
{
    ReportedProject p;
    const QString page = p.page();
    EXPECT_TRUE(page.startsWith("<!DOCTYPE html>"));
    EXPECT_TRUE(page.contains("<h1>Boiler House</h1>"));
    EXPECT_TRUE(page.contains("2026-03-09"));
    for (const char *section : {"communication", "network", "objects", "bytes", "banks"})
        EXPECT_TRUE(page.contains(QStringLiteral("id=\"%1\"").arg(section))) << section;
    // Both slaves in the drawing, in address order, with their tables.
    const qsizetype first = page.indexOf(">Address 3<");
    const qsizetype second = page.indexOf(">Address 5<");
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_TRUE(page.contains("<td>VLTIO8.gsd</td><td>0x0B21</td>"));
    EXPECT_TRUE(page.contains("<td>2 AI 16 bit</td><td class=\"number\">4</td><td class=\"number\">0</td><td>0x51</td>"));
    EXPECT_TRUE(page.contains("<tr><td>Diagnostic alarm</td><td>On (1)</td></tr>"));
    for (const char *mnemonic :
         {"Burner running", "Flow temperature", "Return temperature", "Pump speed", "Burner enable", "Pump speed set"})
        EXPECT_TRUE(page.contains(QStringLiteral("<td>%1</td></tr>").arg(mnemonic))) << mnemonic;
    EXPECT_TRUE(page.contains("<tr><td>Baudrate</td><td>1.5M</td></tr>"));
    EXPECT_TRUE(page.contains("<tr><td>bank.bin</td><td class=\"number\">4646</td>"));
    // Slave 5 has its input bytes 2 and 3 mapped, the others free.
    const QString slave5 = page.mid(page.indexOf("<h3>Slave 5</h3>"));
    EXPECT_TRUE(slave5.contains("fill=\"#e3e7ec\" stroke=\"#ffffff\"><title>Input 1</title>"));
    EXPECT_TRUE(slave5.contains("fill=\"#3fa7d6\" stroke=\"#ffffff\"><title>Input 2</title>"));
    EXPECT_EQ(svgProblems(page), QStringList());
    // Self-contained: nothing to run, nothing to fetch.
    EXPECT_FALSE(page.contains("<script", Qt::CaseInsensitive));
    EXPECT_FALSE(page.contains("http://", Qt::CaseInsensitive) && !page.contains("xmlns=\"http://www.w3.org/2000/svg\""));
    EXPECT_FALSE(page.contains("src=", Qt::CaseInsensitive));
}

TEST(ProjectReport, FileTextIsEscaped)
{
    ReportedProject p;
    const QString folder = p.home.file("PROJECTS/Boiler House");
    QByteArray access = p.home.read("PROJECTS/Boiler House/BACnet_SetAccess.xml");
    access.replace("Mnemonic=\"Burner running\"", "Mnemonic=\"&lt;script&gt;alert(1)&lt;/script&gt; &amp; co\"");
    p.home.write("PROJECTS/Boiler House/BACnet_SetAccess.xml", access);
    QByteArray network = p.home.read("PROJECTS/Boiler House/Net_Profi.xml");
    network.replace("EX-IO8 Compact I/O", "IO &lt;b&gt; &amp; &quot;x&quot;");
    p.home.write("PROJECTS/Boiler House/Net_Profi.xml", network);
    const QString page = p.page();
    EXPECT_FALSE(page.contains("<script>"));
    EXPECT_TRUE(page.contains("<td>&lt;script&gt;alert(1)&lt;/script&gt; &amp; co</td>")) << qPrintable(folder);
    EXPECT_FALSE(page.contains("<b>"));
    EXPECT_TRUE(page.contains("IO &lt;b&gt; &amp; &quot;x&quot;"));
    EXPECT_EQ(svgProblems(page), QStringList());
}

TEST(ProjectReport, UnreadableFilesLeaveTheirReasonAndSecretsStayHidden)
{
    test::TempHome home;
    home.write("P/Net_Profi.xml", "<NETWORK_PROFIBUS><Device>");
    home.write("P/pargen.xml", "<Par_Gen><TLS_Server_Enable>1</TLS_Server_Enable>"
                               "<TLS_Server_Key_Password>enc:c2VjcmV0</TLS_Server_Key_Password></Par_Gen>");
    AppContext context(Variant::lookup(14), home.path());
    context.useProjectFolder(home.file("P"));
    const QString page = pageOf(context);
    const QString network = page.mid(page.indexOf("id=\"network\""));
    EXPECT_TRUE(network.startsWith("id=\"network\">PROFIBUS Network</h2>\n<p class=\"problem\">"));
    EXPECT_TRUE(network.left(300).contains("Net_Profi.xml")) << network.left(300).toStdString();
    EXPECT_TRUE(page.mid(page.indexOf("id=\"banks\"")).contains("<p class=\"problem\">"));
    EXPECT_TRUE(page.contains("<tr><td>Key PWD</td><td>(set, not shown)</td></tr>"));
    EXPECT_FALSE(page.contains("c2VjcmV0"));
    EXPECT_FALSE(page.contains("id=\"objects\"")); // variant 14 maps no BACnet objects
}

TEST(ProjectReport, DataOffsetsOfVariantFiveAndTheirByteMap)
{
    test::TempHome home;
    home.write("P/Net_Profi.xml", test::offsetsNetwork({{3, 4, 2}}));
    home.write("P/GSD_File/none.gsd", test::offsetsGsd());
    home.write("P/DefOffset.xml", test::offsetsFile({test::offsetsNode(3, {"0", "None", "7", "1"}, {"None", "454"})}));
    AppContext context(Variant::lookup(5), home.path());
    context.useProjectFolder(home.file("P"));
    const report::ProjectReport r = report::collect(context, kDate);
    ASSERT_EQ(r.dataOffsets.size(), 4);
    EXPECT_EQ(r.dataOffsets[2].byte, 3);
    EXPECT_EQ(r.dataOffsets[3].side, "Output");
    EXPECT_EQ(r.dataOffsets[3].offset, "454");
    const QString page = pageOf(context);
    // Input bytes 0, 2 and 3 and output byte 1 are placed, the others free.
    const QString slave = page.mid(page.indexOf("<h3>Slave 3</h3>"));
    for (const auto &[title, placed] : {std::pair{"Input 0", true},
                                        {"Input 1", false},
                                        {"Input 2", true},
                                        {"Input 3", true},
                                        {"Output 0", false},
                                        {"Output 1", true}})
        EXPECT_TRUE(slave.contains(
            QStringLiteral("fill=\"%1\" stroke=\"#ffffff\"><title>%2</title>").arg(placed ? "#3fa7d6" : "#e3e7ec", title)))
            << title;
    EXPECT_TRUE(page.contains("<tr><td class=\"number\">3</td><td>Output</td><td class=\"number\">1</td>"
                              "<td class=\"number\">454</td><td></td></tr>"));
    EXPECT_FALSE(page.contains("id=\"objects\""));
    EXPECT_EQ(svgProblems(page), QStringList());
}

TEST(ProjectReport, OtherVariantsShowTheirMapsUnderTheDialogsCaptions)
{
    struct Case {
        int variant;
        const char *file;
        QByteArray content;
        QStringList expected;
    };
    const QByteArray certificate = "-----BEGIN CERTIFICATE-----" + QByteArray(200, 'A') + "-----END CERTIFICATE-----";
    const QList<Case> cases = {
        {8,
         "PDO_Access.xml",
         "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"2\" PROFIBUS_ID=\"3\" "
         "Mnemonic=\"In &amp; out\"/></Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>",
         {"<section class=\"wide\">\n<h3>Set PDO Access: Receive PDO</h3>",
          "<thead><tr><th>COB-ID</th><th>Dimension</th><th>PROFIBUS ID</th><th>Add B1</th>",
          "<th>Add B8</th><th>TimeOut</th><th>Mnemonic</th></tr></thead>",
          "<tr><td>0x181</td><td>2</td><td>3</td><td></td>", "<td></td><td>In &amp; out</td></tr>"}},
        {9,
         "BACnet_Master_Access.xml",
         "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"10.0.0.7\" Object_Type=\"Analog Input\" "
         "Instance=\"1\"/></BACnet_Read></BACnet_Master_Access>",
         {"<h3>Set BACnet Access: BACnet Read</h3>", "<thead><tr><th>IP Address</th><th>Object Type</th><th>Instance</th>",
          "<tr><td>10.0.0.7</td><td>Analog Input</td><td>1</td>"}},
        {14,
         "TLS_Known_Cert.xml",
         "<TLS_Server_Known_Cert><row Enable=\"Y\" Certificate=\"" + certificate
             + "\" Mnemonic=\"Sensor\"/></TLS_Server_Known_Cert>",
         {"<th>Enable</th><th>Certificate</th><th>Mnemonic</th>", "… (252 characters)</td><td>Sensor</td>"}},
        {13,
         "SDO_Server_Access.xml",
         "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row",
         {"<p class=\"problem\">", "SDO_Server_Access.xml"}},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        home.write(QStringLiteral("P/") + c.file, c.content);
        AppContext context(Variant::lookup(c.variant), home.path());
        context.useProjectFolder(home.file("P"));
        const QString page = pageOf(context);
        for (const QString &part : c.expected)
            EXPECT_TRUE(page.contains(part)) << c.variant << " " << part.toStdString() << "\n"
                                             << page.mid(page.indexOf("id=\"maps\""), 1500).toStdString();
    }
}

TEST(ProjectReport, CanFramesOfTheSlaves)
{
    test::TempHome home;
    Slave slave;
    slave.address = 4;
    slave.gsdFileName = QStringLiteral("none.gsd");
    slave.inputLength = 2;
    slave.canReceiveFrameCount = 1;
    slave.canReceiveFrames[0] = CanReceiveFrame{"0x181", "2.0A (11 bits)", "2",
                                                "500",   "Speed",          {"3", "0", "", "", "", "", "", ""}};
    const Variant variant = Variant::lookup(11);
    ASSERT_TRUE(writeNetProfi(home.file("Net_Profi.xml"), variant, {slave}));
    AppContext context(variant, home.path());
    context.useProjectFolder(home.path());
    const QString page = pageOf(context);
    EXPECT_TRUE(page.contains("<h3>CAN frames</h3>"));
    EXPECT_TRUE(page.contains("<tr><td class=\"number\">4</td><td>Receive</td><td>0x181</td><td>2.0A (11 bits)</td>"
                              "<td class=\"number\">2</td><td>500</td><td>3, 0</td><td>Speed</td></tr>"))
        << page.toStdString();
}

} // namespace
} // namespace gw
