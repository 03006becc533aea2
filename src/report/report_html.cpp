/*
 * Builds the project report as one HTML page, with style sheet and SVG drawings inline, and writes
 * it to a QIODevice. The helpers return finished pieces of markup and escape the project's texts
 * on the way; Page sends the pieces out in order and remembers the first failed write. writePage
 * compiles the project first, then collects the report, and both go through one XmlFileCache.
 * writeNetwork has to run before the maps and the byte map, because it hands them the slave
 * summaries and CAN frames it gathered. A part that cannot be read shows its problem text in its
 * own section, and the page goes on.
 */
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <algorithm>

#include "app/app_context.h"
#include "app/language_table.h"
#include "app/sent_copy.h"
#include "app/value_text.h"
#include "app/xml_tree.h"
#include "comm/comm_parameters.h"
#include "comm/comm_parameters_file.h"
#include "comm/secret_store.h"
#include "compiler/compile_project.h"
#include "profibus/gsd_number.h"
#include "report/project_changes.h"
#include "report/project_report.h"

namespace gw::report {

namespace {

// toHtmlEscaped replaces <, >, & and the double quote but leaves the single quote alone, so an
// attribute that takes such a text must stand in double quotes, as the attributes here do.
QString escaped(const QString &text) { return text.toHtmlEscaped(); }

// A text inside a CSS string: everything but letters, digits and blanks as
// an escape, so no file name can end the string or the style element.
QString cssString(const QString &text)
{
    QString out = QStringLiteral("\"");
    // The blank after the hexadecimal code ends the CSS escape. Without it a following letter or
    // digit could be read as part of the code: a middle dot before "a" becomes "\b7 a", whereas
    // "\b7a" would name another character.
    for (const QChar c : text)
        out += c.isLetterOrNumber() || c == u' ' ? QString(c) : QStringLiteral("\\%1 ").arg(c.unicode(), 0, 16);
    return out + u'"';
}

// Print: A4 portrait with the project, the date and the page number in
// every page's footer; sections of wide tables on landscape pages; header
// rows repeated on every page; no row split across pages; long texts
// (hexadecimal, certificates) broken anywhere rather than clipped.
constexpr const char *kStyle = R"(
@page { size: A4 portrait; margin: 14mm 12mm 18mm 12mm;
  @bottom-left { content: %1; font-size: 8pt; color: #52606d; }
  @bottom-right { content: "Page " counter(page) " of " counter(pages); font-size: 8pt; color: #52606d; } }
@page wide { size: A4 landscape; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #1f2b3a; margin: 0 auto; max-width: 186mm; }
section.wide { page: wide; overflow-x: auto; }
section.wide table { font-size: 8pt; }
h1 { font-size: 18pt; margin: 0 0 2mm; }
h2 { font-size: 13pt; margin: 8mm 0 2mm; border-bottom: 1px solid #9aa5b1; break-after: avoid; }
h3 { font-size: 11pt; margin: 5mm 0 1mm; break-after: avoid; }
table { border-collapse: collapse; width: 100%; margin: 1mm 0 3mm; break-inside: auto; }
thead { display: table-header-group; }
th, td { border: 1px solid #c5ccd4; padding: 1mm 1.5mm; text-align: left; vertical-align: top; overflow-wrap: anywhere; }
th { background: #eef2f6; }
tr, svg, .signoff { break-inside: avoid; }
tbody th.group { background: #dde4eb; }
tbody th.note { background: #f5f7f9; font-weight: normal; font-style: italic; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
td.hex, code { font-family: "DejaVu Sans Mono", monospace; font-size: 8pt; word-break: break-all; }
.problem { color: #a12a2a; }
.meta { color: #52606d; margin: 0 0 4mm; }
.legend span { display: inline-block; width: 3mm; height: 3mm; margin: 0 1mm 0 4mm; vertical-align: middle; }
svg { display: block; margin: 2mm 0; max-width: 100%; }
table.signoff th { width: 35%; }
table.signoff td { height: 12mm; }
@media print { body { max-width: none; } section.wide { overflow: visible; } }
)";

// Both colours are used by the squares of byteGrid and by the legend in writeByteMap, so the
// legend stays right when one is changed here.
constexpr const char *kMappedColour = "#3fa7d6";
constexpr const char *kFreeColour = "#e3e7ec";
// A table of more columns than this is printed on a landscape page.
constexpr int kPortraitColumns = 8;

// Writes the page as it is made; the first failed write ends the page.
class Page {
public:
    // Page only refers to the device. The caller opens and closes it and must keep it alive as
    // long as the Page.
    explicit Page(QIODevice &out) : m_out(out) {}
    Page &operator<<(const QString &text)
    {
        // Once a write has failed, later texts are dropped without touching the device, so m_ok
        // never turns true again and callers can chain << without a check after each piece.
        if (m_ok && !text.isEmpty()) {
            const QByteArray bytes = text.toUtf8();
            // The count is compared in UTF-8 bytes, not characters, so a short write counts as a
            // failure just like the -1 of an error.
            m_ok = m_out.write(bytes) == bytes.size();
        }
        return *this;
    }
    // Loops that read a lot per step ask this to stop early; writePage returns it as its own
    // result.
    bool ok() const { return m_ok; }

private:
    QIODevice &m_out;
    bool m_ok = true;
};

// How one column is shown: number aligns its cells to the right, hex sets them in a small
// monospaced font that may break anywhere. When both are set, appendRow takes number.
struct Column {
    QString heading;
    bool number = false;
    bool hex = false;
};

// The two lists hold column indexes counted from zero, so {1, 3, 4} marks the second, fourth and
// fifth heading as numbers. When a column is added or moved, these indexes must move with it.
QList<Column> columns(const QStringList &headings, const QList<int> &numbers = {}, const QList<int> &hex = {})
{
    QList<Column> out;
    for (int c = 0; c < headings.size(); ++c)
        out << Column{headings[c], numbers.contains(c), hex.contains(c)};
    return out;
}

// escaped(text) appended to `out`: the large tables are built without a
// string per cell.
void appendEscaped(QString &out, const QString &text)
{
    // The runs between the characters HTML reserves go in whole.
    qsizetype run = 0;
    // For "a<b" the loop stops at index 1, appends the run "a" and then "&lt;", and sets run to 2;
    // the append after the loop adds the "b". The four characters handled must stay those that
    // escaped() replaces, so that both give the same markup.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char *entity = nullptr;
        switch (text[i].unicode()) {
        case u'<':
            entity = "&lt;";
            break;
        case u'>':
            entity = "&gt;";
            break;
        case u'&':
            entity = "&amp;";
            break;
        case u'"':
            entity = "&quot;";
            break;
        default:
            // This continues the for loop, not the switch: an ordinary character just lengthens
            // the current run and nothing is appended yet.
            continue;
        }
        out += QStringView(text).mid(run, i - run);
        out += QLatin1String(entity);
        run = i + 1;
    }
    // Adds what follows the last reserved character, which is the whole text when there was none.
    out += QStringView(text).mid(run);
}

void appendRow(QString &out, const QList<Column> &cols, const QStringList &cells)
{
    out += QLatin1String("<tr>");
    for (int c = 0; c < cells.size(); ++c) {
        // value() gives a default Column for an index past the end, so a row with more cells than
        // headings gets plain cells instead of an access outside the list.
        const Column column = cols.value(c);
        out += QLatin1String(column.number ? "<td class=\"number\">" : column.hex ? "<td class=\"hex\">" : "<td>");
        appendEscaped(out, cells[c]);
        out += QLatin1String("</td>");
    }
    out += QLatin1String("</tr>\n");
}

QString row(const QList<Column> &cols, const QStringList &cells)
{
    QString out;
    appendRow(out, cols, cells);
    return out;
}

// Leaves the table and its tbody open. The caller appends rows and then kTableEnd, as table() and
// commSection do. The separate thead is what lets the style sheet repeat the headings on each
// printed page.
QString tableHead(const QList<Column> &cols, const char *tableClass = nullptr)
{
    QString out = tableClass ? QStringLiteral("<table class=\"%1\">").arg(QLatin1String(tableClass))
                             : QStringLiteral("<table>");
    out += QStringLiteral("<thead><tr>");
    for (const Column &c : cols)
        out += QStringLiteral("<th>") + escaped(c.heading) + QStringLiteral("</th>");
    return out + QStringLiteral("</tr></thead>\n<tbody>\n");
}

const QString kTableEnd = QStringLiteral("</tbody></table>\n");

QString table(const QList<Column> &cols, const QList<QStringList> &rows)
{
    QString out = tableHead(cols);
    for (const QStringList &r : rows)
        appendRow(out, cols, r);
    return out + kTableEnd;
}

QString problem(const QString &text)
{
    return QStringLiteral("<p class=\"problem\">") + escaped(text) + QStringLiteral("</p>\n");
}

QString paragraph(const QString &text) { return QStringLiteral("<p>") + escaped(text) + QStringLiteral("</p>\n"); }

// A section's heading, with the anchor `id`.
QString sectionHeading(const char *id, const QString &text)
{
    // The id goes into the attribute unescaped, so it must be a plain literal. The heading is
    // joined on after arg() has run, so a percent sign in it is not taken for a place marker.
    return QStringLiteral("<h2 id=\"%1\">").arg(QLatin1String(id)) + escaped(text) + QStringLiteral("</h2>\n");
}

QString subheading(const QString &text) { return QStringLiteral("<h3>") + escaped(text) + QStringLiteral("</h3>\n"); }

QString shownDate(const QDateTime &date) { return date.date().toString(Qt::ISODate); }

// Opens the html and body elements and closes neither; writePage adds the closing tags after the
// last section.
QString pageStart(const ProjectReport &report)
{
    // The same project name goes out under two rules: through cssString for the footer, which sits
    // inside the style element, and through escaped for the title and the heading.
    const QString footer = report.projectName + QStringLiteral(" \u00B7 ") + shownDate(report.date);
    return QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
           + escaped(report.projectName) + QStringLiteral("</title>\n<style>")
           + QString::fromLatin1(kStyle).arg(cssString(footer)) + QStringLiteral("</style>\n</head>\n<body>\n<h1>")
           + escaped(report.projectName) + QStringLiteral("</h1>\n<p class=\"meta\">") + escaped(report.variantTitle)
           + QStringLiteral("<br>") + shownDate(report.date) + QStringLiteral("</p>\n");
}

// The parameters as the dialog shows them, a heading row per group and per
// note inside it.
QString commSection(const ProjectReport &report, const LanguageTable &texts)
{
    QString out = sectionHeading("communication", texts.text(13));
    // With a problem the section ends here, before the table is opened, so no tag is left
    // unclosed.
    if (!report.commProblem.isEmpty())
        return out + problem(report.commProblem);
    const QList<Column> cols = columns({QStringLiteral("Parameter"), QStringLiteral("Value")});
    out += tableHead(cols);
    // The group and note of the row before. Both start empty, so parameters without a group at the
    // top of the list get no heading row.
    QString group, note;
    for (const ShownParameter &p : report.commParameters) {
        if (p.group != group)
            out += QStringLiteral("<tr><th class=\"group\" colspan=\"2\">") + escaped(p.group)
                   + QStringLiteral("</th></tr>\n");
        // A note is shown again when the group changes, even if its text is the same. Two rows of
        // group A and one of group B, all with note N, give A, N, two rows, B, N, one row.
        if (!p.note.isEmpty() && (p.note != note || p.group != group))
            out += QStringLiteral("<tr><th class=\"note\" colspan=\"2\">") + escaped(p.note)
                   + QStringLiteral("</th></tr>\n");
        // These are set after both tests: with group updated any earlier, the note test could no
        // longer see that a new group had begun.
        group = p.group;
        note = p.note;
        out += row(cols, {p.caption, p.value});
    }
    return out + kTableEnd;
}

// ---- the picture ----------------------------------------------------------

// The texts of pargen.xml that the picture names.
using Values = std::function<QString(const QString &)>;

// The file holds an index into the list, and this returns the caption at that place. An empty or
// non-numeric value converts to 0 and so shows the entry for 0; an index without an entry gives an
// empty text.
QString choiceText(ChoiceList list, const Values &value, const char *element, const LanguageTable &texts)
{
    return choiceEntries(list, texts).value(value(QLatin1String(element)).toInt());
}

// Joins four elements that hold one number each. Prefix "Eth_IP" with suffix "_Dest" reads
// Eth_IP1_Dest to Eth_IP4_Dest and puts dots between them.
QString address(const Values &value, const char *prefix, const char *suffix = "")
{
    QStringList parts;
    for (int i = 1; i <= 4; ++i)
        parts << value(QLatin1String(prefix) + QString::number(i) + QLatin1String(suffix));
    return parts.join(u'.');
}

// The other side's network where the project knows it.
QStringList otherSide(const Variant &variant, const Values &v, const LanguageTable &texts)
{
    const auto e = [&](const char *name) { return v(QLatin1String(name)); };
    // Each case gives the lines of one box: the first is the bold title, the rest its network
    // settings. No case returns more than four lines, which is what a box of kBoxHeight has room
    // for. A number without a case gives an empty list, and gatewayAndOtherSide then draws the
    // gateway alone.
    switch (variant.number()) {
    case 0:
        return {QStringLiteral("Modbus RTU slave"), choiceText(ChoiceList::SerialBaud, v, "Modbus_Baud", texts)};
    case 1:
        return {QStringLiteral("Modbus TCP slave"), address(v, "Eth_IP") + u':' + e("Eth_PORT")};
    case 2:
    case 3:
        return {QStringLiteral("Ethernet"), address(v, "Eth_IP") + u':' + e("Eth_PORT"),
                QStringLiteral("Companion ") + address(v, "Eth_IP", "_Dest") + u':' + e("Eth_PORT_Dest")};
    case 4:
        return {QStringLiteral("EtherNet/IP adapter"), address(v, "Eth_IP")};
    case 5:
    case 10:
        return {QStringLiteral("DeviceNet slave"), QStringLiteral("ID ") + e("DN_ID_Device"),
                choiceText(ChoiceList::DeviceNetBaud, v, "DN_Baud", texts)};
    case 6:
        return {QStringLiteral("PROFINET device"), e("Profinet_Name_Of_Station"), address(v, "Eth_IP")};
    case 7:
        // The same variant serves two networks, told apart by this element: the serial one shows
        // its station name, MAC and baud rate, the other one an IP address and port.
        if (v(QStringLiteral("BACnet_Type")).toInt() == kBacnetMstp)
            return {QStringLiteral("BACnet MS/TP device"), e("BACnet_Ser_NAME_STA"),
                    QStringLiteral("MAC %1, instance %2").arg(e("BACnet_Ser_ID"), e("BACnet_Ser_DEV_IDE")),
                    choiceText(ChoiceList::SerialBaud, v, "BACnet_Ser_Baudrate", texts)};
        return {QStringLiteral("BACnet/IP device"), e("BACnet_Device_Name"),
                QStringLiteral("Identifier ") + e("BACnet_Device_Identifier"),
                address(v, "Eth_IP") + u':' + e("Eth_PORT")};
    case 8:
    case 13:
        return {QStringLiteral("CANopen"), QStringLiteral("Node ID ") + e("CANopen_ID"),
                choiceText(ChoiceList::CanBaud, v, "CANopen_Baud", texts)};
    case 9:
        return {QStringLiteral("BACnet client"), choiceText(ChoiceList::BacnetType, v, "BACnet_Master_Type", texts),
                address(v, "Eth_IP")};
    case 11:
    case 12:
        return {QStringLiteral("CAN"), choiceText(ChoiceList::CanBaud, v, "CAN_Baud", texts)};
    case 14:
        return {QStringLiteral("IEC 61850 server"), address(v, "IEC61850_Server_IP") + u':' + e("IEC61850_Server_Port"),
                isFlagOn(e("TLS_Server_Enable")) ? QStringLiteral("TLS") : QStringLiteral("without TLS")};
    default:
        return {};
    }
}

// Sizes in viewBox units. A row takes 104: the box of 64 and 40 of free space below it, in which
// the bus line of the next row runs.
constexpr int kBoxWidth = 120, kBoxHeight = 64, kGap = 14, kPerRow = 5, kRowHeight = kBoxHeight + 40;
// kTop is the upper edge of the first row of slaves, below the gateway box and the bus. kWidth
// comes to 28 + 5 * 134 = 698, so five boxes fit with a margin on both sides.
constexpr int kTop = 100, kWidth = 2 * kGap + kPerRow * (kBoxWidth + kGap);

// Draws a rounded rectangle with its lines of text inside. The caller keeps to four lines, since
// the box does not grow with them.
QString box(int x, int y, int width, int height, const QStringList &lines, bool dark)
{
    QString svg = QStringLiteral(
                      "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"6\" fill=\"%5\" stroke=\"#52606d\"/>\n")
                      .arg(x)
                      .arg(y)
                      .arg(width)
                      .arg(height)
                      .arg(QLatin1String(dark ? "#1f2b3a" : "#eef2f6"));
    // Baselines lie 14 apart from y + 15, so a fourth line ends at y + 57 in a box 64 high. A line
    // is cut at about 5.5 units per character: 19 characters in a box 120 wide, 30 in one 180
    // wide. The cut comes before the escaping, so it cannot split an entity, and the text is the
    // last argument, so a "%1" inside it is not replaced.
    for (int l = 0; l < lines.size(); ++l)
        svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\" fill=\"%4\"%5>%6</text>\n")
                   .arg(x + 6)
                   .arg(y + 15 + l * 14)
                   .arg(l == 0 ? 12 : 10)
                   .arg(QLatin1String(dark ? "#ffffff" : "#1f2b3a"))
                   .arg(l == 0 ? QStringLiteral(" font-weight=\"bold\"") : QString())
                   .arg(escaped(lines[l].left(int((width - 12) / 5.5))));
    return svg;
}

QString busLine(int x1, int y1, int x2, int y2, int width, const char *colour = "#9b59b6")
{
    return QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>\n")
        .arg(x1)
        .arg(y1)
        .arg(x2)
        .arg(y2)
        .arg(QLatin1String(colour))
        .arg(width);
}

// The gateway on the left, its other side to the right of it.
QString gatewayAndOtherSide(const QStringList &gateway, const QStringList &other, int y)
{
    QString svg = box(kGap, y, kBoxWidth + 60, kBoxHeight, gateway, true);
    // An empty list means the other side is not known, and then neither the link nor a second box
    // is drawn.
    if (other.isEmpty())
        return svg;
    // Both boxes are 60 wider than a slave's and lie 70 apart, so the second starts at 264 and
    // ends at 444, inside kWidth.
    const int x = kGap + kBoxWidth + 60 + 70;
    svg += busLine(kGap + kBoxWidth + 60, y + kBoxHeight / 2, x, y + kBoxHeight / 2, 4, "#2e86c1");
    return svg + box(x, y, kBoxWidth + 60, kBoxHeight, other, false);
}

// Only the viewBox has a fixed size; the width of 100% scales the drawing to the page. The height
// must cover whatever the caller draws, as anything below it is cut off. The caller also adds the
// closing tag.
QString svgStart(int height)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" viewBox=\"0 0 %1 %2\" role=\"img\">\n")
        .arg(kWidth)
        .arg(height);
}

// "Address 2 · 1.5M": the gateway on its PROFIBUS side.
QString profibusAddress(const Values &v, const LanguageTable &texts)
{
    // Both values go in through one arg() call, so a percent sign in the first is not replaced by
    // the second.
    return QStringLiteral("Address %1 \u00B7 %2")
        .arg(v(QStringLiteral("Profi_ID")), choiceText(ChoiceList::ProfibusBaud, v, "Profi_Baud", texts));
}

// Variant 3: the gateway is a slave of another device's master; it offers
// the master its input and output bytes.
QString slaveGatewayDrawing(const Variant &variant, const Values &v, const LanguageTable &texts)
{
    QString svg = svgStart(kTop + kRowHeight + 10);
    svg += box(kGap, 8, kBoxWidth + 60, 40, {QStringLiteral("PROFIBUS-DP master"), QStringLiteral("(another device)")},
               false);
    // The bus leaves the master's lower edge at 48, turns at y = 84 and runs to the right margin;
    // the thin line after it drops 16 to the gateway at kTop.
    svg += busLine(kGap + 20, 48, kGap + 20, kTop - 16, 4) + busLine(kGap + 20, kTop - 16, kWidth - kGap, kTop - 16, 4);
    svg += busLine(kGap + 60, kTop - 16, kGap + 60, kTop, 2);
    const QStringList gateway{
        QStringLiteral("Gateway"), QStringLiteral("PROFIBUS-DP slave"), profibusAddress(v, texts),
        QStringLiteral("In %1 / Out %2 bytes").arg(v(QStringLiteral("Profi_NB_IN")), v(QStringLiteral("Profi_NB_OUT")))};
    return svg + gatewayAndOtherSide(gateway, otherSide(variant, v, texts), kTop) + QStringLiteral("</svg>\n");
}

// Elsewhere: the gateway is the master, the slaves hang from its bus in
// address order, five to a row.
QString masterGatewayDrawing(const Variant &variant, const Values &v, const LanguageTable &texts,
                             const std::vector<SlaveSummary> &slaves)
{
    // Rounds up to full rows: 7 slaves give (7 + 4) / 5 = 2. At least one row is kept, so a
    // network without slaves still shows its bus.
    const int rows = std::max(1, int((slaves.size() + kPerRow - 1) / kPerRow));
    QString svg = svgStart(kTop + rows * kRowHeight);
    const QStringList gateway{QStringLiteral("Gateway"), QStringLiteral("PROFIBUS-DP master"), profibusAddress(v, texts)};
    // The gateway box stands at y = 8 and ends at 72, where the trunk lines of the loop below
    // begin.
    svg += gatewayAndOtherSide(gateway, otherSide(variant, v, texts), 8);
    for (int r = 0; r < rows; ++r) {
        const int busY = kTop + r * kRowHeight - 16;
        // Each row gets its own horizontal bus, at y = 84 for the first and 188 for the second,
        // and a trunk from the gateway down to it at x = 34. From the second row on, that trunk
        // crosses the first box of the rows above, so the lines have to come before the boxes,
        // which then cover them.
        svg += busLine(kGap + 20, busY, kWidth - kGap, busY, 4) + busLine(kGap + 20, 8 + kBoxHeight, kGap + 20, busY, 4);
    }
    for (size_t i = 0; i < slaves.size(); ++i) {
        const SlaveSummary &s = slaves[i];
        // The seventh slave has i = 6: column 1 of row 1, so x = 14 + 134 = 148 and y = 100 + 104
        // = 204. Its short line starts 16 higher, on the bus at 188.
        const int x = kGap + int(i % kPerRow) * (kBoxWidth + kGap);
        const int y = kTop + int(i / kPerRow) * kRowHeight;
        svg += busLine(x + kBoxWidth / 2, y - 16, x + kBoxWidth / 2, y, 2);
        svg += box(x, y, kBoxWidth, kBoxHeight,
                   {QStringLiteral("Address %1").arg(s.address), s.modelName.left(20), s.vendorName.left(20),
                    QStringLiteral("In %1 / Out %2 bytes").arg(s.inputLength).arg(s.outputLength)},
                   false);
    }
    return svg + QStringLiteral("</svg>\n");
}

// ---- the slaves -----------------------------------------------------------

QString slaveTables(const Slave &s, const SlaveDetails &details, const LanguageTable &texts)
{
    QString out = subheading(QStringLiteral("Slave %1: %2").arg(s.address).arg(shownGsdText(s.modelName)));
    // The ident number is shown as at least four upper-case hexadecimal digits, so 26 appears as
    // 0x001A.
    out += table(columns({QStringLiteral("GSD file"), QStringLiteral("Ident number"), QStringLiteral("Vendor"),
                          texts.text(222), texts.text(223)},
                         {3, 4}),
                 {{s.gsdFileName,
                   QStringLiteral("0x%1").arg(QString::number(s.identNumber, 16).toUpper().rightJustified(4, u'0')),
                   shownGsdText(s.vendorName), QString::number(s.inputLength), QString::number(s.outputLength)}});
    QList<QStringList> modules;
    for (int i = 0; i < details.modules.size(); ++i) {
        const ModuleRow &m = details.modules[i];
        // The slot number is the place in the list counted from 1, so the modules must arrive in
        // slot order.
        modules << QStringList{QString::number(i + 1), m.name, QString::number(m.inputBytes),
                               QString::number(m.outputBytes), m.identifier};
    }
    out += table(columns({QStringLiteral("Slot"), texts.text(345), texts.text(222), texts.text(223),
                          QStringLiteral("Identifier bytes")},
                         {0, 2, 3}),
                 modules);
    // With a GSD problem the slave and module tables are still shown, but nothing is said about
    // parameters, since their defaults cannot be judged.
    if (!details.gsdProblem.isEmpty())
        return out + problem(details.gsdProblem);
    // Only the parameters that differ from their default are listed; when there are none, a
    // sentence takes the place of an empty table.
    QList<QStringList> changed;
    for (const ParameterRow &p : details.parameters)
        if (!p.atDefault)
            changed << QStringList{p.name, p.value};
    if (changed.isEmpty())
        return out + QStringLiteral("<p>Every user parameter is at its default.</p>\n");
    return out + table(columns({QStringLiteral("Changed parameter"), QStringLiteral("Value")}), changed);
}

QString mappingText(const std::array<QString, kCanFrameDefBytes> &bytes, const QString &length)
{
    QStringList used;
    // Only the bytes within the frame's length are shown: length "3" joins the first three
    // entries. A length that is no number counts as 0 and gives an empty text, and the clamp keeps
    // the index inside the fixed array when the file holds a larger one.
    for (int i = 0; i < std::clamp(decimalInt(length).value_or(0), 0, kCanFrameDefBytes); ++i)
        used << bytes[static_cast<size_t>(i)].trimmed();
    return used.join(QStringLiteral(", "));
}

void addCanFrames(const Slave &s, QList<CanFrameRow> &frames)
{
    // The count comes from the project's data while the array has a fixed size, so it is clamped
    // to 0 up to kCanFramesMax before it is used as a limit.
    for (int i = 0; i < std::clamp(s.canReceiveFrameCount, 0, kCanFramesMax); ++i) {
        const CanReceiveFrame &f = s.canReceiveFrames[static_cast<size_t>(i)];
        frames << CanFrameRow{s.address,
                              QStringLiteral("Receive"),
                              f.cobId,
                              f.cobIdType,
                              f.dataLength,
                              f.timeout,
                              mappingText(f.byteMapping, f.dataLength),
                              f.mnemonic};
    }
    // Send frames share the row type of the receive frames: the timing cell holds the send type
    // and period here and the time-out there. Trimming removes the blank when either part is
    // empty.
    for (int i = 0; i < std::clamp(s.canSendFrameCount, 0, kCanFramesMax); ++i) {
        const CanSendFrame &f = s.canSendFrames[static_cast<size_t>(i)];
        frames << CanFrameRow{s.address,
                              QStringLiteral("Send"),
                              f.cobId,
                              f.cobIdType,
                              f.dataLength,
                              (f.sendType + u' ' + f.sendPeriod).trimmed(),
                              mappingText(f.byteMapping, f.dataLength),
                              f.mnemonic};
    }
}

// What the network section leaves for the sections after it.
struct NetworkSummary {
    // Stays empty for variant 3 and when the network file cannot be loaded; the byte map is then
    // left out, and so is the table of CAN frames.
    std::vector<SlaveSummary> slaves;
    QList<CanFrameRow> canFrames;
};

// The drawing, then each slave's tables, one slave record at a time.
NetworkSummary writeNetwork(const AppContext &context, const Values &values, XmlFileCache &cache, Page &page)
{
    NetworkSummary summary;
    page << sectionHeading("network", context.text(15));
    // Here the gateway is itself the slave, so there is no network file of slaves to load, and the
    // drawing is the whole section.
    if (context.variant.number() == 3) {
        page << slaveGatewayDrawing(context.variant, values, context.language);
        return summary;
    }
    NetworkFile network;
    if (const FileResult loaded = network.load(context.files.network, context.variant, &cache); !loaded) {
        page << problem(loaded.message);
        return summary;
    }
    // The summaries of all slaves are needed before the drawing starts, since their number sets
    // its height. The full records are read only in the loop after it.
    for (qsizetype i = 0; i < network.size(); ++i)
        summary.slaves.push_back(network.summary(i));
    page << masterGatewayDrawing(context.variant, values, context.language, summary.slaves);
    SlaveDetailsReader details(context.projectDir, context.language, context.variant);
    // Testing page.ok() ends the loop after a failed write, so the remaining slaves are not read
    // for a page that is already lost.
    for (qsizetype i = 0; i < network.size() && page.ok(); ++i) {
        const Slave &slave = network.slave(i);
        page << slaveTables(slave, details.read(slave), context.language);
        // Collected while the record is at hand, so mapsSection can list the frames without going
        // through the network again.
        addCanFrames(slave, summary.canFrames);
    }
    return summary;
}

// ---- the maps -------------------------------------------------------------

QString bacnetSection(const ProjectReport &report, const LanguageTable &texts)
{
    if (!report.hasBacnetObjects)
        return {};
    QString out = sectionHeading("objects", QStringLiteral("BACnet objects"));
    // The problem does not end the section: objects that were read are still listed below it,
    // unlike in offsetsSection, where the problem takes the table's place.
    if (!report.bacnetProblem.isEmpty())
        out += problem(report.bacnetProblem);
    QList<QStringList> rows;
    for (const object_map_export::Entry &e : report.bacnetObjects)
        rows << QStringList{e.objectType, e.instance, e.unit, e.slave, e.position, e.mnemonic};
    return out
           + table(columns({QStringLiteral("Type"), QStringLiteral("Instance"), QStringLiteral("Unit"),
                            QStringLiteral("Slave"), QStringLiteral("Position"), texts.text(124)},
                           {1, 3, 4}),
                   rows);
}

QString offsetsSection(const ProjectReport &report, const LanguageTable &texts)
{
    if (!report.hasDataOffsets)
        return {};
    QString out = sectionHeading("offsets", QStringLiteral("Data offsets"));
    if (!report.offsetsProblem.isEmpty())
        return out + problem(report.offsetsProblem);
    QList<QStringList> rows;
    for (const OffsetRow &o : report.dataOffsets)
        rows << QStringList{QString::number(o.slave),
                            o.side == QStringLiteral("Input") ? texts.text(222) : texts.text(223),
                            QString::number(o.byte), o.offset, o.mnemonic};
    return out
           + table(columns({QStringLiteral("Slave"), QStringLiteral("Side"), QStringLiteral("Byte"),
                            QStringLiteral("Offset"), texts.text(124)},
                           {0, 2, 3}),
                   rows);
}

// A map list under its dialog's captions; a wide one on a landscape page.
QString mapTable(const MapTable &t)
{
    const QString body = subheading(t.title) + table(columns(t.headings), t.rows);
    // Eight headings still fit on a portrait page; from nine on, the heading and its table are
    // wrapped in the section that the style sheet puts on landscape pages.
    if (t.headings.size() <= kPortraitColumns)
        return body;
    return QStringLiteral("<section class=\"wide\">\n") + body + QStringLiteral("</section>\n");
}

QString mapsSection(const ProjectReport &report, const QList<CanFrameRow> &frames, const LanguageTable &texts)
{
    // The title appears only if something follows it. A problem alone is enough, so that a map
    // that could not be read does not vanish from the report without a word.
    if (report.mapTables.isEmpty() && report.mapProblems.isEmpty() && frames.isEmpty())
        return {};
    QString out = sectionHeading("maps", QStringLiteral("Maps"));
    for (const QString &p : report.mapProblems)
        out += problem(p);
    for (const MapTable &t : report.mapTables)
        out += mapTable(t);
    if (frames.isEmpty())
        return out;
    QList<QStringList> rows;
    for (const CanFrameRow &f : frames)
        rows << QStringList{
            QString::number(f.slave), f.direction, f.cobId, f.type, f.length, f.timing, f.mapping, f.mnemonic};
    return out + subheading(QStringLiteral("CAN frames"))
           + table(columns({QStringLiteral("Slave"), QStringLiteral("Direction"), QStringLiteral("COB-ID"),
                            QStringLiteral("Type"), QStringLiteral("Length"), QStringLiteral("Time-out / sending"),
                            QStringLiteral("PROFIBUS bytes"), texts.text(124)},
                           {0, 4}),
                   rows);
}

// ---- the byte map ---------------------------------------------------------

struct MappedBytes {
    // One flag per byte, true when something uses it. The length of each list is the slave's data
    // length on that side, so byteGrid needs no other size.
    QList<bool> inputs;
    QList<bool> outputs;
};

// Per slave the bytes each BACnet object covers and each byte placed by an
// offset, on its side.
QHash<int, MappedBytes> mappedBytes(const ProjectReport &report, const std::vector<SlaveSummary> &slaves)
{
    QHash<int, MappedBytes> mapped;
    // A negative length is taken as 0, because a list cannot be made with a negative size. The
    // address is the key, so of two slaves with the same address the later one would replace the
    // earlier.
    for (const SlaveSummary &s : slaves)
        mapped.insert(s.address,
                      {QList<bool>(std::max(0, s.inputLength), false), QList<bool>(std::max(0, s.outputLength), false)});
    // Rows for a slave that is not in the network are passed over; mapped gains no entry for them.
    for (const OffsetRow &o : report.dataOffsets)
        if (const auto it = mapped.find(o.slave); it != mapped.end()) {
            QList<bool> &bytes = o.side == QStringLiteral("Input") ? it->inputs : it->outputs;
            if (o.byte < bytes.size())
                bytes[o.byte] = true;
        }
    // The entry holds its numbers as text. A slave that is no number is looked up as -1 and drops
    // out unless some slave carries that address.
    for (const object_map_export::Entry &e : report.bacnetObjects)
        if (const auto it = mapped.find(decimalInt(e.slave).value_or(-1)); it != mapped.end()) {
            QList<bool> &bytes = e.direction == QStringLiteral("Read") ? it->inputs : it->outputs;
            // A position that cannot be read counts as 0, and a missing or zero length as one
            // byte, so each object found here covers at least one byte before the limits of the
            // slave are applied.
            const int first = decimalInt(e.position).value_or(0);
            const int count = std::max(1, decimalInt(e.length).value_or(0));
            // Position 4 with length 2 marks bytes 4 and 5. Both ends are cut to the slave's data:
            // position 7 with length 2 on a slave of 8 bytes marks only byte 7.
            for (int i = std::max(0, first); i < first + count && i < bytes.size(); ++i)
                bytes[i] = true;
        }
    return mapped;
}

// One row of squares per side, 32 bytes to a line, coloured by use.
QString byteGrid(const QString &caption, const QList<bool> &bytes)
{
    // Sizes in pixels; left keeps room for the caption beside the first line. A full line is 70 +
    // 32 * 14 = 518 wide.
    constexpr int cell = 14, perLine = 32, left = 70;
    // Rounds up, so 40 bytes take two lines. A side without bytes still gets one line, which
    // leaves room for its caption.
    const int lines = std::max(1, int((bytes.size() + perLine - 1) / perLine));
    const QString title = escaped(caption);
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" role=\"img\">")
                      .arg(left + perLine * cell)
                      .arg(lines * cell + 2);
    svg += QStringLiteral("<text x=\"0\" y=\"11\" font-size=\"10\">%1</text>").arg(title);
    // A square per byte: a long slave has hundreds, made without a format.
    const QString size = QString::number(cell);
    for (int i = 0; i < bytes.size(); ++i) {
        svg += QLatin1String("<rect x=\"") + QString::number(left + (i % perLine) * cell) + QLatin1String("\" y=\"")
               + QString::number((i / perLine) * cell) + QLatin1String("\" width=\"") + size
               + QLatin1String("\" height=\"") + size + QLatin1String("\" fill=\"")
               + QLatin1String(bytes[i] ? kMappedColour : kFreeColour) + QLatin1String("\" stroke=\"#ffffff\"><title>")
               + title + u' ' + QString::number(i) + QLatin1String("</title></rect>");
    }
    return svg + QStringLiteral("</svg>\n");
}

void writeByteMap(const ProjectReport &report, const std::vector<SlaveSummary> &slaves, const LanguageTable &texts,
                  Page &page)
{
    // Without objects or offsets there is nothing to mark, and without slaves no bytes to draw.
    // The slaves come from writeNetwork, so an unreadable network file ends here as well.
    if (!(report.hasBacnetObjects || report.hasDataOffsets) || slaves.empty())
        return;
    // One arg() call fills the three markers by number, which is why %3 may stand before %2:
    // colour, its meaning, then the colour of free bytes.
    page << sectionHeading("bytes", QStringLiteral("Byte map"))
         << QStringLiteral("<p class=\"legend\">Each square is one byte of the slave's data:"
                           "<span style=\"background:%1\"></span>%3"
                           "<span style=\"background:%2\"></span>free</p>\n")
                .arg(QLatin1String(kMappedColour), QLatin1String(kFreeColour),
                     report.hasBacnetObjects ? QStringLiteral("mapped to a BACnet object")
                                             : QStringLiteral("placed at an offset of the other side"));
    const QHash<int, MappedBytes> mapped = mappedBytes(report, slaves);
    for (const SlaveSummary &s : slaves) {
        // mappedBytes made an entry for each of these slaves, so the lookup finds one. On a const
        // hash operator[] returns a copy and adds nothing, and the reference keeps that copy alive
        // to the end of the loop body.
        const MappedBytes &bytes = mapped[s.address];
        page << subheading(QStringLiteral("Slave %1").arg(s.address)) << byteGrid(texts.text(222), bytes.inputs)
             << byteGrid(texts.text(223), bytes.outputs);
    }
}

// ---- bank files, changes, sign-off ----------------------------------------

QList<BankSummary> bankSummaries(const AppContext &context, const CompileResult &compiled)
{
    QList<BankSummary> banks;
    for (const BankFile &bank : compiled.files) {
        BankSummary b{bank.name, bank.bytes.size(),
                      QString::fromLatin1(QCryptographicHash::hash(bank.bytes, QCryptographicHash::Sha256).toHex())};
        // The comparison is by content, byte for byte, not by date or size. A file that cannot be
        // opened keeps the state a BankSummary starts with, and the verdict and the table rely on
        // that being Missing.
        QFile inBin(context.projectDir + QStringLiteral("/bin/") + bank.name);
        if (inBin.open(QIODevice::ReadOnly))
            b.inBin = inBin.readAll() == bank.bytes ? BankSummary::InBin::Same : BankSummary::InBin::Different;
        banks << b;
    }
    return banks;
}

QString binVerdict(const QList<BankSummary> &banks)
{
    const auto count = [&](BankSummary::InBin state) {
        return std::count_if(banks.begin(), banks.end(), [&](const BankSummary &b) { return b.inBin == state; });
    };
    // The three cases are asked in this order: all missing, all the same, anything else. One file
    // missing beside others that are the same therefore counts as changed, and an empty list gives
    // the first answer, since 0 equals 0.
    if (count(BankSummary::InBin::Missing) == banks.size())
        return QStringLiteral("bin/ holds none of these files: the project has not been compiled into bin/ yet.");
    if (count(BankSummary::InBin::Same) == banks.size())
        return QStringLiteral("bin/ holds the same files: the project was not changed after its last compile.");
    return QStringLiteral("bin/ holds other bank files: the project was changed after its last compile.");
}

QString bankSection(const AppContext &context, const QDateTime &date, const CompileResult &compiled)
{
    QString out = sectionHeading("banks", QStringLiteral("Bank files"));
    // A project that does not compile still gets its report; the compiler's message stands in
    // place of the table.
    if (!compiled.ok)
        return out + problem(compiled.message);
    const QList<BankSummary> banks = bankSummaries(context, compiled);
    out += paragraph(QStringLiteral("Compiled from this project on %1 for this report; ").arg(shownDate(date))
                     + binVerdict(banks));
    QList<QStringList> rows;
    for (const BankSummary &b : banks)
        rows << QStringList{b.name, QString::number(b.size), b.sha256,
                            b.inBin == BankSummary::InBin::Same        ? QStringLiteral("the same")
                            : b.inBin == BankSummary::InBin::Different ? QStringLiteral("different")
                                                                       : QStringLiteral("not there")};
    // Index 1 is the size as a number and index 2 the hash, whose 64 digits need the hex style to
    // wrap inside the cell.
    return out
           + table(columns({QStringLiteral("File"), QStringLiteral("Bytes"), QStringLiteral("SHA-256"),
                            QStringLiteral("In bin/")},
                           {1}, {2}),
                   rows);
}

QString changesSection(const AppContext &context)
{
    QString out = sectionHeading("changes", QStringLiteral("Changes since the last update"));
    const std::optional<sent_copy::SentRecord> sent = sent_copy::lastSent(context.projectDir);
    // No record of a sending means there is nothing to compare with, so the section ends before
    // the project is compared.
    if (!sent)
        return out + paragraph(QStringLiteral("Never sent from this project."));
    // Worded to fit into both sentences below, "as sent in" and "Changed since". The values go in
    // through one arg() call, so a percent sign in a device name stays as it is.
    const QString update =
        QStringLiteral("the update of %1 to %2 (%3)").arg(sent_copy::shownDate(sent->date), sent->device, sent->version);
    const ProjectChanges changes = changesSinceSent(context);
    // A failed comparison must be told apart from one without differences: both could leave the
    // list of lines empty, and only the second may say that the project is as sent.
    if (!changes.result)
        return out + problem(changes.result.message);
    if (changes.lines.isEmpty())
        return out + paragraph(QStringLiteral("The project is as sent in ") + update + u'.');
    out += paragraph(QStringLiteral("Changed since ") + update + u':') + QStringLiteral("<ul>\n");
    for (const QString &line : changes.lines)
        out += QStringLiteral("<li>") + escaped(line) + QStringLiteral("</li>\n");
    return out + QStringLiteral("</ul>\n");
}

// Empty lines for printing.
QString signOffSection()
{
    QString out = QStringLiteral("<section class=\"signoff\">\n") + sectionHeading("signoff", QStringLiteral("Sign-off"))
                  + QStringLiteral("<table class=\"signoff\"><tbody>\n");
    // Two blocks of signatures, so Date and Signature occur twice; the second cells stay empty and
    // get their height from the style sheet.
    for (const char *line :
         {"Commissioned by", "Company", "Date", "Signature", "Accepted by (plant operator)", "Date", "Signature"})
        out += QStringLiteral("<tr><th>%1</th><td></td></tr>\n").arg(escaped(QLatin1String(line)));
    return out + QStringLiteral("</tbody></table>\n</section>\n");
}

} // namespace

// Returns false only when writing to the device failed, and part of the page may then already be
// written. Problems of the project, such as a failed compilation, are told in the page and do not
// change the result.
bool writePage(const AppContext &context, const QDateTime &date, QIODevice &out)
{
    Page page(out);
    const LanguageTable &texts = context.language;
    NetworkSummary network;
    // The network and BACnet files are read once, for their tables and
    // their compilation: the object list is taken from the map as the
    // compiler streams it.
    XmlFileCache cache;
    // The reader added to the cache holds a reference to this object, so it must exist for every
    // pass over the map, the compiler's included.
    object_map_export::EntryReader objects(texts);
    const QString &map = context.files.bacnetAccess;
    // Both must hold: the variant has the BACnet step and the map file exists. Otherwise no reader
    // is added, and collect gets a null pointer instead of a finished object list.
    const bool objectsStreamed = context.variant.stepsAfterStep3().contains(Step::BacnetAccess) && QFileInfo::exists(map);
    if (objectsStreamed)
        cache.addStreamReader(map,
                              [&objects](const QXmlStreamReader &reader, int depth) { objects.element(reader, depth); });
    // Runs after the reader is added, so that the compiler's pass over the map also fills the
    // object list. Its result is kept until the bank files section near the end of the page.
    const CompileResult compiled = compileProject(context, SecretStore::user(), &cache);
    {
        object_map_export::EntryLoad read;
        // The assignment inside the condition is meant: it keeps the outcome for collect and tests
        // it at once. The entries are taken only after a good pass, so a failed one leaves the
        // list empty with its message in read.result.
        if (objectsStreamed && (read.result = cache.streamToAddedReaders(map)))
            read.entries = objects.entries();
        // collect gets the entries already read when the map was streamed. The report lives only
        // to the end of this block; the sections after it work from the context and the compile
        // result.
        const ProjectReport report = collect(context, date, &cache, objectsStreamed ? &read : nullptr);
        const CommParametersFile comm(context.files.commParameters);
        page << pageStart(report) << commSection(report, texts);
        // writeNetwork writes its section itself, slave by slave, instead of returning a text, so
        // it has to stand between the sections before and after it. What it returns feeds
        // mapsSection and writeByteMap.
        network = writeNetwork(context, commFileValues(comm, context.variant), cache, page);
        page << bacnetSection(report, texts) << offsetsSection(report, texts)
             << mapsSection(report, network.canFrames, texts);
        writeByteMap(report, network.slaves, texts, page);
    }
    page << bankSection(context, date, compiled) << changesSection(context) << signOffSection()
         << QStringLiteral("</body>\n</html>\n");
    // One check at the end is enough, because Page remembers a failure from any of the sections.
    return page.ok();
}

} // namespace gw::report
