/*
 * Checks the HTML report of a project by searching the generated page for exact fragments, and the
 * collected data behind it for the data offsets. The tests build a project in a temporary home,
 * from the example project or from small files written in place, open it in an AppContext of the
 * wanted variant and render it with a fixed date. They cover the sections, the drawings, escaping,
 * printing, unreadable files, the bank files and the changes since the last update. Since the page
 * is rendered from the files on each call, a test can edit a file and render again.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include "app/app_context.h"
#include "app/sent_copy.h"
#include "compiler/compile_project.h"
#include "maps/canopen_maps.h"
#include "maps/map_lists.h"
#include "report/project_report.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

namespace gw {
namespace {

// A fixed time passed to the report, so that the date on the page can be compared as text.
const QDateTime kDate(QDate(2026, 3, 9), QTime(10, 42));

QString pageOf(const AppContext &context) { return QString::fromUtf8(report::html(context, kDate)); }

// The example project in a folder named "Boiler House"; the folder name becomes the page's title.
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
    // The match is lazy, so it ends at the first closing tag and two drawings are not taken as
    // one. The option lets the dot run across line breaks.
    static const QRegularExpression svg(QStringLiteral("<svg.*?</svg>"), QRegularExpression::DotMatchesEverythingOption);
    for (auto it = svg.globalMatch(page); it.hasNext();) {
        QXmlStreamReader reader(it.next().captured());
        // Reading goes on to the end or to the first error, as atEnd() is true after an error too;
        // hasError() then tells the two apart.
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
    // indexOf() gives -1 for a missing text, so these two checks prove that both slaves are there
    // as well as their order.
    EXPECT_GE(first, 0);
    EXPECT_GT(second, first);
    EXPECT_TRUE(page.contains("<td>VLTIO8.gsd</td><td>0x0B21</td>"));
    // Two 16-bit inputs make 4 input bytes and no output. The identifier 0x51 says the same: an
    // input, counted in words, with length 1 + 1 = 2.
    EXPECT_TRUE(page.contains("<td>2 AI 16 bit</td><td class=\"number\">4</td><td class=\"number\">0</td><td>0x51</td>"));
    EXPECT_TRUE(page.contains("<tr><td>Diagnostic alarm</td><td>On (1)</td></tr>"));
    for (const char *mnemonic :
         {"Burner running", "Flow temperature", "Return temperature", "Pump speed", "Burner enable", "Pump speed set"})
        EXPECT_TRUE(page.contains(QStringLiteral("<td>%1</td></tr>").arg(mnemonic))) << mnemonic;
    EXPECT_TRUE(page.contains("<tr><td>Baudrate</td><td>1.5M</td></tr>"));
    EXPECT_TRUE(page.contains("<tr><td>bank.bin</td><td class=\"number\">4646</td>"));
    // Slave 5 has its input bytes 2 and 3 mapped, the others free.
    const QString slave5 = page.mid(page.indexOf("<h3>Slave 5</h3>"));
    // The fill colour carries the meaning: #e3e7ec is a free byte and #3fa7d6 a mapped one.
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
    // The entities are needed for valid XML and are decoded when the file is read, so the report
    // receives real angle brackets and has to escape them again.
    access.replace("Mnemonic=\"Burner running\"", "Mnemonic=\"&lt;script&gt;alert(1)&lt;/script&gt; &amp; co\"");
    p.home.write("PROJECTS/Boiler House/BACnet_SetAccess.xml", access);
    QByteArray network = p.home.read("PROJECTS/Boiler House/Net_Profi.xml");
    // The same for a device name, which appears in the drawing as well as in the tables. An
    // unescaped character would make the drawing's XML invalid, which svgProblems would show.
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
    // A password in its stored form. The report may say that one is set but must not print the
    // stored text either.
    home.write("P/pargen.xml", "<Par_Gen><TLS_Server_Enable>1</TLS_Server_Enable>"
                               "<TLS_Server_Key_Password>enc:c2VjcmV0</TLS_Server_Key_Password></Par_Gen>");
    AppContext context(Variant::lookup(14), home.path());
    context.useProjectFolder(home.file("P"));
    const QString page = pageOf(context);
    const QString network = page.mid(page.indexOf("id=\"network\""));
    // The reason stands directly under the section's heading, so a broken file costs its own
    // section and not the whole page.
    EXPECT_TRUE(network.startsWith("id=\"network\">PROFIBUS Network</h2>\n<p class=\"problem\">"));
    EXPECT_TRUE(network.left(300).contains("Net_Profi.xml")) << network.left(300).toStdString();
    // The bank files come from the same project, so their section gives a reason too instead of a
    // table.
    EXPECT_TRUE(page.mid(page.indexOf("id=\"banks\"")).contains("<p class=\"problem\">"));
    EXPECT_TRUE(page.contains("<tr><td>Key PWD</td><td>(set, not shown)</td></tr>"));
    EXPECT_FALSE(page.contains("c2VjcmV0"));
    EXPECT_FALSE(page.contains("id=\"objects\"")); // variant 14 maps no BACnet objects
}

TEST(ProjectReport, DataOffsetsOfVariantFiveAndTheirByteMap)
{
    test::TempHome home;
    // Slave 3 with 4 input and 2 output bytes.
    home.write("P/Net_Profi.xml", test::offsetsNetwork({{3, 4, 2}}));
    home.write("P/GSD_File/none.gsd", test::offsetsGsd());
    // One entry for each byte, inputs first: input 0 at offset 0, input 1 not placed, inputs 2 and
    // 3 at 7 and 1, output 0 not placed and output 1 at 454.
    home.write("P/DefOffset.xml", test::offsetsFile({test::offsetsNode(3, {"0", "None", "7", "1"}, {"None", "454"})}));
    AppContext context(Variant::lookup(5), home.path());
    context.useProjectFolder(home.file("P"));
    const report::ProjectReport r = report::collect(context, kDate);
    // Bytes marked "None" are left out, so six bytes give four entries. Index 2 is therefore input
    // byte 3, and index 3 is the one placed output.
    ASSERT_EQ(r.dataOffsets.size(), 4);
    EXPECT_EQ(r.dataOffsets[2].byte, 3);
    EXPECT_EQ(r.dataOffsets[3].side, "Output");
    EXPECT_EQ(r.dataOffsets[3].offset, "454");
    const QString page = pageOf(context);
    // Input bytes 0, 2 and 3 and output byte 1 are placed, the others free.
    const QString slave = page.mid(page.indexOf("<h3>Slave 3</h3>"));
    // The first element is spelled out as a pair so that the compiler can deduce the type of the
    // list; the others follow it.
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

// One map file for each variant, with the fragments its table must contain. The rows leave out
// most attributes, which must come out as empty cells, and the last case breaks off in the middle
// to check that the reason is shown.
TEST(ProjectReport, OtherVariantsShowTheirMapsUnderTheDialogsCaptions)
{
    struct Case {
        int variant;
        const char *file;
        QByteArray content;
        QStringList expected;
    };
    // 27 characters of opening line, 200 letters and 25 of closing line make the 252 that the
    // shortened cell reports.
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
    // States how many entries of canReceiveFrames are in use, so the one filled below is the one
    // that gets a row.
    slave.canReceiveFrameCount = 1;
    // The last list has a place for each of the eight data bytes of a frame. Two are set, and the
    // report prints just those, as "3, 0".
    slave.canReceiveFrames[0] = CanReceiveFrame{"0x181", "2.0A (11 bits)", "2",
                                                "500",   "Speed",          {"3", "0", "", "", "", "", "", ""}};
    const Variant variant = Variant::lookup(11);
    // Written with the program's own writer, directly into the home folder, which then serves as
    // the project folder.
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

namespace gw {
namespace {

// The cells of the body rows of the table that follows `heading`.
struct PrintedTable {
    QStringList headings;
    QList<int> rowCells; // the cells of each body row
    bool wide = false;   // in a section printed on a landscape page
};

// Takes one table out of the page by its heading. A heading that is not found gives an empty
// result, which then fails the comparison with the expected captions.
PrintedTable printedTable(const QString &page, const QString &heading)
{
    PrintedTable t;
    // The page holds the title in escaped form, so it has to be searched for in that form.
    const qsizetype at = page.indexOf(QStringLiteral("<h3>") + heading.toHtmlEscaped() + QStringLiteral("</h3>"));
    if (at < 0)
        return t;
    // A table counts as wide when the landscape section opens immediately before its heading.
    t.wide = page.left(at).endsWith("<section class=\"wide\">\n");
    // Cut at the first closing table tag after the heading, so rows of later tables are not
    // counted.
    const QString rest = page.mid(at, page.indexOf("</table>", at) - at);
    const QString head = rest.mid(rest.indexOf("<thead>"), rest.indexOf("</thead>") - rest.indexOf("<thead>"));
    static const QRegularExpression th(QStringLiteral("<th>(.*?)</th>"));
    for (auto it = th.globalMatch(head); it.hasNext();)
        t.headings << it.next().captured(1);
    const QString body = rest.mid(rest.indexOf("<tbody>"));
    // The dot does not match a line break here, so a row is counted when it stands on one line.
    static const QRegularExpression tr(QStringLiteral("<tr>(.*?)</tr>"));
    // Counts the opening of the cell tag without its closing bracket, so that cells with a class
    // attribute are included.
    for (auto it = tr.globalMatch(body); it.hasNext();)
        t.rowCells << int(it.next().captured(1).count(QStringLiteral("<td")));
    return t;
}

// Every map list of variant 8 filled to its last row, every cell set.
void writeMaximalCanopenMaps(const AppContext &context)
{
    // Three kinds of map with two lists each give the six lists that the printing test counts.
    for (const canopen::MapKind kind : {canopen::MapKind::Pdo, canopen::MapKind::SdoClient, canopen::MapKind::SdoServer}) {
        canopen::MapGrids grids = canopen::makeGrids(kind);
        const canopen::MapLayout &layout = canopen::layout(kind);
        for (int list = 0; list < 2; ++list) {
            const canopen::ListLayout &l = layout.lists[size_t(list)];
            // Rows and columns of the grid are numbered from 1, so the last attribute has the
            // number attributes.size(). That column gets the mnemonic, the on-change column a "Y",
            // and the others a value such as 0x101 for row 1.
            for (int r = 1; r <= l.rows; ++r)
                for (int c = 1; c <= l.attributes.size(); ++c)
                    grids[size_t(list)].setText(r, c,
                                                c == l.onChangeColumn ? QStringLiteral("Y")
                                                : c == l.attributes.size()
                                                    ? QStringLiteral("Mnemonic of row %1 of the list").arg(r)
                                                    : QStringLiteral("0x%1").arg(0x100 + r, 0, 16));
        }
        // A failed ASSERT leaves this helper but not the test that called it; the test goes on and
        // fails on its own checks.
        ASSERT_TRUE(canopen::write(kind, canopen::filePath(kind, context.files), grids));
    }
}

// Printed on A4 every column of every map is on the page: each list's table
// has all the captions of its dialog in a repeated header and every cell in
// each row; lists of many columns go on landscape pages; long texts break
// instead of running past the edge; rows never split; each page's footer
// names the project, the date and the page.
TEST(ProjectReport, PrintedMapsKeepEveryColumn)
{
    test::TempHome home;
    AppContext context(Variant::lookup(8), home.path());
    // The folder name holds a quote, angle brackets and an ampersand, which must be escaped in one
    // way for HTML and in another for the style sheet.
    context.useProjectFolder(home.file("Plant \"North\" <b> &"));
    ASSERT_TRUE(QDir().mkpath(context.projectDir));
    writeMaximalCanopenMaps(context);
    const QString page = pageOf(context);

    int lists = 0;
    for (const map_lists::MapList &list : map_lists::lists(context)) {
        // Lists kept for each slave are not part of this check or of its count.
        if (list.perSlave)
            continue;
        ++lists;
        QStringList captions;
        for (const map_lists::ListColumn &c : list.columns)
            captions << c.caption.toHtmlEscaped();
        const PrintedTable printed = printedTable(page, list.title);
        EXPECT_EQ(printed.headings, captions) << list.title.toStdString();
        // Expects one number for each row of the list, each equal to the number of captions, so a
        // missing row and a missing cell both show up.
        EXPECT_EQ(printed.rowCells, QList<int>(list.rows, int(captions.size()))) << list.title.toStdString();
        // More than eight columns put a list on landscape pages; exactly eight still stay on
        // portrait.
        EXPECT_EQ(printed.wide, captions.size() > 8) << list.title.toStdString();
    }
    // Guards against a loop that found nothing to check and so passed.
    EXPECT_EQ(lists, 6);

    for (const char *rule : {"@page { size: A4 portrait;", "@page wide { size: A4 landscape; }",
                             "section.wide { page: wide;", "thead { display: table-header-group; }",
                             "tr, svg, .signoff { break-inside: avoid; }", "overflow-wrap: anywhere;",
                             "td.hex, code { font-family: \"DejaVu Sans Mono\", monospace; font-size: 8pt; "
                             "word-break: break-all; }",
                             "@bottom-right { content: \"Page \" counter(page) \" of \" counter(pages);",
                             "@media print { body { max-width: none; }"})
        EXPECT_TRUE(page.contains(QLatin1String(rule))) << rule;
    EXPECT_FALSE(page.contains("nowrap"));
    // The footer's project name cannot end the string or the style.
    EXPECT_TRUE(page.contains("@bottom-left { content: \"Plant \\22 North\\22  \\3c b\\3e  \\26  \\b7  2026\\2d 03\\2d 09\";"))
        << page.mid(page.indexOf("@bottom-left"), 120).toStdString();
}

// The parameters as Set Communication shows them: its captions, an address
// as one value, a choice by its text, only what the chosen options use.
TEST(ProjectReport, ParametersUnderTheDialogsCaptions)
{
    ReportedProject p;
    const QString page = p.page();
    // Cut down to the section itself, because the texts that must be absent could well occur in
    // other parts of the page.
    const QString comm = page.mid(page.indexOf("id=\"communication\""),
                                  page.indexOf("id=\"network\"") - page.indexOf("id=\"communication\""));
    for (const char *row :
         {"<tr><th class=\"group\" colspan=\"2\">BACnet Type</th></tr>", "<tr><td>Type</td><td>BACnet/IP</td></tr>",
          "<tr><th class=\"group\" colspan=\"2\">BACnet</th></tr>", "<tr><td>IP ADDRESS</td><td>192.168.2.50</td></tr>",
          "<tr><td>SUBNET Mask</td><td>255.255.255.0</td></tr>", "<tr><td>GATEWAY</td><td>192.168.2.1</td></tr>",
          "<tr><td>Port</td><td>47808</td></tr>", "<tr><td>Device Identifier</td><td>2101</td></tr>",
          "<tr><td>Enable BBMD</td><td>Yes</td></tr>", "<tr><td>ID Dev.</td><td>1</td></tr>"})
        EXPECT_TRUE(comm.contains(QLatin1String(row))) << row << "\n" << comm.toStdString();
    // Names of the file's elements, and captions of options that this project does not use, must
    // not appear.
    for (const char *absent : {"Eth_IP", "Profi_ID", "MAC Address", "Max Master", "BACnet_"})
        EXPECT_FALSE(comm.contains(QLatin1String(absent))) << absent;
}

// Each variant's own picture: the gateway as a slave of another master in
// variant 3, as the master elsewhere, with the other side's network.
TEST(ProjectReport, EachVariantDrawsItsGateway)
{
    struct Case {
        int variant;
        QByteArray pargen;
        QStringList expected;
        QStringList absent;
    };
    // Expected texts include the tags between a box's title and its second line where the role
    // matters, so "slave" has to stand in the gateway's own box. The case of variant 8 gives no
    // Profi_Baud, and its drawing still has to show a rate, 115.2K.
    const QList<Case> cases = {
        {3,
         "<Par_Gen><Profi_ID>7</Profi_ID><Profi_Baud>7</Profi_Baud><Eth_IP1>10</Eth_IP1><Eth_IP2>0</Eth_IP2>"
         "<Eth_IP3>0</Eth_IP3><Eth_IP4>2</Eth_IP4><Eth_PORT>502</Eth_PORT><Profi_NB_IN>8</Profi_NB_IN>"
         "<Profi_NB_OUT>4</Profi_NB_OUT></Par_Gen>",
         {">PROFIBUS-DP master</text>\n<text x=\"20\" y=\"37\" font-size=\"10\" fill=\"#1f2b3a\">(another device)<",
          ">Gateway</text>\n<text x=\"20\" y=\"129\" font-size=\"10\" fill=\"#ffffff\">PROFIBUS-DP slave<",
          ">Address 7 \u00B7 1.5M<", ">In 8 / Out 4 bytes<", ">10.0.0.2:502<"},
         {"fill=\"#ffffff\">PROFIBUS-DP master<"}},
        {8,
         "<Par_Gen><Profi_ID>2</Profi_ID><CANopen_ID>12</CANopen_ID><CANopen_Baud>5</CANopen_Baud></Par_Gen>",
         {">Gateway</text>\n<text x=\"20\" y=\"37\" font-size=\"10\" fill=\"#ffffff\">PROFIBUS-DP master<",
          ">Address 2 \u00B7 115.2K<", ">CANopen<", ">Node ID 12<", ">250K<"},
         {"PROFIBUS-DP slave"}},
        {14,
         "<Par_Gen><IEC61850_Server_IP1>192</IEC61850_Server_IP1><IEC61850_Server_IP2>168</IEC61850_Server_IP2>"
         "<IEC61850_Server_IP3>2</IEC61850_Server_IP3><IEC61850_Server_IP4>10</IEC61850_Server_IP4>"
         "<IEC61850_Server_Port>102</IEC61850_Server_Port><TLS_Server_Enable>1</TLS_Server_Enable></Par_Gen>",
         {">IEC 61850 server<", ">192.168.2.10:102<", ">TLS<"},
         {}},
    };
    for (const Case &c : cases) {
        test::TempHome home;
        home.write("P/pargen.xml", c.pargen);
        AppContext context(Variant::lookup(c.variant), home.path());
        context.useProjectFolder(home.file("P"));
        const QString page = pageOf(context);
        // The first drawing on the page is the network picture; the text ends at its closing tag,
        // so the checks do not reach the byte maps.
        const QString drawing = page.mid(page.indexOf("<svg"), page.indexOf("</svg>") - page.indexOf("<svg"));
        for (const QString &text : c.expected)
            EXPECT_TRUE(drawing.contains(text)) << c.variant << " " << text.toStdString() << "\n"
                                                << drawing.toStdString();
        for (const QString &text : c.absent)
            EXPECT_FALSE(drawing.contains(text)) << c.variant << " " << text.toStdString();
        EXPECT_EQ(svgProblems(page), QStringList());
    }
    ReportedProject example;
    const QString page = example.page();
    for (const char *text :
         {">PROFIBUS-DP master<", ">BACnet/IP device<", ">boiler_house<", ">Identifier 2101<", ">192.168.2.50:47808<"})
        EXPECT_TRUE(page.contains(QLatin1String(text))) << text;
}

// The bank files say what they are, and whether bin/ holds the same.
TEST(ProjectReport, BankFilesAgainstTheCompiledOnes)
{
    ReportedProject p;
    // Renders the page again on each call, so every check sees the files as they are then. The
    // section is cut off before the changes, whose text also speaks of edited parameters.
    const auto banks = [&] {
        const QString page = p.page();
        return page.mid(page.indexOf("id=\"banks\""), page.indexOf("id=\"changes\"") - page.indexOf("id=\"banks\""));
    };
    EXPECT_TRUE(banks().contains("<p>Compiled from this project on 2026-03-09 for this report; bin/ holds none of "
                                 "these files: the project has not been compiled into bin/ yet.</p>"))
        << banks().toStdString();
    EXPECT_TRUE(banks().contains("<td>not there</td></tr>"));
    // compileProject returns the bank files in memory, and writeBankFiles puts them into the
    // project. After that the report finds the same files in bin/.
    const CompileResult compiled = compileProject(p.context);
    ASSERT_TRUE(compiled.ok);
    ASSERT_TRUE(writeBankFiles(p.context.projectDir, compiled.files));
    EXPECT_TRUE(banks().contains("bin/ holds the same files: the project was not changed after its last compile."));
    EXPECT_FALSE(banks().contains("<td>not there</td>"));
    QByteArray pargen = p.home.read("PROJECTS/Boiler House/pargen.xml");
    // The source changes without a new compile. The report compiles the project itself, so its
    // result no longer agrees with the older files in bin/.
    pargen.replace("<Eth_IP4>50</Eth_IP4>", "<Eth_IP4>51</Eth_IP4>");
    p.home.write("PROJECTS/Boiler House/pargen.xml", pargen);
    EXPECT_TRUE(banks().contains("bin/ holds other bank files: the project was changed after its last compile."));
    EXPECT_TRUE(banks().contains("<td class=\"hex\">"));
    EXPECT_TRUE(banks().contains("<td>different</td></tr>"));
}

// What changed since the last update, and the empty sign-off at the end.
TEST(ProjectReport, ChangesSinceTheLastUpdateAndSignOff)
{
    ReportedProject p;
    EXPECT_TRUE(p.page().contains("<h2 id=\"changes\">Changes since the last update</h2>\n<p>Never sent from this "
                                  "project.</p>"));
    // Records the project as it is now, together with the address and time that the next sentence
    // has to quote.
    ASSERT_TRUE(sent_copy::keep(p.context, "192.168.2.50", QDateTime(QDate(2026, 12, 15), QTime(10, 42))));
    EXPECT_TRUE(p.page().contains("<p>The project is as sent in the update of 2026-12-15 10:42 to 192.168.2.50 (CFM408 "
                                  "1.201).</p>"));
    QByteArray pargen = p.home.read("PROJECTS/Boiler House/pargen.xml");
    // An edit after the recorded update turns the sentence into a list, with a line in the same
    // form as the diff command prints.
    pargen.replace("<Eth_PORT>47808</Eth_PORT>", "<Eth_PORT>47809</Eth_PORT>");
    p.home.write("PROJECTS/Boiler House/pargen.xml", pargen);
    const QString page = p.page();
    EXPECT_TRUE(page.contains("<p>Changed since the update of 2026-12-15 10:42 to 192.168.2.50 (CFM408 1.201):</p>\n"
                              "<ul>\n<li>Parameter BACnet / Port: 47808 \u2192 47809</li>\n</ul>"));
    const QString signOff = page.mid(page.indexOf("<section class=\"signoff\">"));
    EXPECT_TRUE(signOff.startsWith("<section class=\"signoff\">\n<h2 id=\"signoff\">Sign-off</h2>"));
    for (const char *line : {"<tr><th>Commissioned by</th><td></td></tr>", "<tr><th>Signature</th><td></td></tr>"})
        EXPECT_TRUE(signOff.contains(QLatin1String(line))) << line;
    // Together with the start of the cut text this shows that the sign-off is the last section of
    // the page.
    EXPECT_TRUE(signOff.endsWith("</section>\n</body>\n</html>\n"));
}

} // namespace
} // namespace gw
