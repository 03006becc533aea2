#include "report/project_report.h"

#include "app/language_table.h"

namespace gw::report {

namespace {

QString escaped(const QString &text) { return text.toHtmlEscaped(); }

constexpr const char *kStyle = R"(
@page { size: A4; margin: 15mm; }
body { font-family: "DejaVu Sans", Arial, sans-serif; font-size: 10pt; color: #1f2b3a; margin: 0 auto; max-width: 180mm; }
h1 { font-size: 18pt; margin: 0 0 2mm; }
h2 { font-size: 13pt; margin: 8mm 0 2mm; border-bottom: 1px solid #9aa5b1; break-after: avoid; }
h3 { font-size: 11pt; margin: 5mm 0 1mm; break-after: avoid; }
table { border-collapse: collapse; width: 100%; margin: 1mm 0 3mm; break-inside: auto; }
th, td { border: 1px solid #c5ccd4; padding: 1mm 2mm; text-align: left; vertical-align: top; }
th { background: #eef2f6; }
tr { break-inside: avoid; }
td.number { text-align: right; font-variant-numeric: tabular-nums; }
.problem { color: #a12a2a; }
.meta { color: #52606d; margin: 0 0 4mm; }
.legend span { display: inline-block; width: 3mm; height: 3mm; margin: 0 1mm 0 4mm; vertical-align: middle; }
svg { display: block; margin: 2mm 0; }
code { font-family: "DejaVu Sans Mono", monospace; font-size: 9pt; }
)";

constexpr const char *kMappedColour = "#3fa7d6";
constexpr const char *kFreeColour = "#e3e7ec";

QString table(const QStringList &headings, const QList<QStringList> &rows, const QList<int> &numberColumns = {})
{
    QString out = QStringLiteral("<table><tr>");
    for (const QString &h : headings)
        out += QStringLiteral("<th>") + escaped(h) + QStringLiteral("</th>");
    out += QStringLiteral("</tr>\n");
    for (const QStringList &row : rows) {
        out += QStringLiteral("<tr>");
        for (int c = 0; c < row.size(); ++c)
            out += (numberColumns.contains(c) ? QStringLiteral("<td class=\"number\">") : QStringLiteral("<td>"))
                   + escaped(row[c]) + QStringLiteral("</td>");
        out += QStringLiteral("</tr>\n");
    }
    return out + QStringLiteral("</table>\n");
}

QString problem(const QString &text)
{
    return QStringLiteral("<p class=\"problem\">") + escaped(text) + QStringLiteral("</p>\n");
}

// A section's heading, with the anchor `id`.
QString sectionHeading(const char *id, const QString &text)
{
    return QStringLiteral("<h2 id=\"%1\">").arg(QLatin1String(id)) + escaped(text) + QStringLiteral("</h2>\n");
}

QString subheading(const QString &text) { return QStringLiteral("<h3>") + escaped(text) + QStringLiteral("</h3>\n"); }

QString header(const ProjectReport &report)
{
    return QStringLiteral("<h1>") + escaped(report.projectName) + QStringLiteral("</h1>\n<p class=\"meta\">")
           + escaped(report.variantTitle) + QStringLiteral("<br>") + report.date.toString(Qt::ISODate)
           + QStringLiteral("</p>\n");
}

QString commSection(const ProjectReport &report, const LanguageTable &texts)
{
    QString out = sectionHeading("communication", texts.text(13));
    if (!report.commProblem.isEmpty())
        return out + problem(report.commProblem);
    QList<QStringList> rows;
    for (const CommRow &r : report.commParameters)
        rows << QStringList{r.element, r.value};
    return out + table({QStringLiteral("Parameter"), QStringLiteral("Value")}, rows);
}

// The bus: the master on the left of a line, the slaves hanging from it in
// address order, five to a row.
QString networkDrawing(const QList<SlaveSection> &slaves)
{
    constexpr int boxWidth = 120, boxHeight = 64, gap = 14, perRow = 5, rowHeight = boxHeight + 40, top = 80;
    const int rows = std::max(1, int((slaves.size() + perRow - 1) / perRow));
    const int width = 2 * gap + perRow * (boxWidth + gap);
    const int height = top + rows * rowHeight;
    QString svg = QStringLiteral(
                      "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"100%\" viewBox=\"0 0 %1 %2\" role=\"img\">\n")
                      .arg(width)
                      .arg(height);
    svg += QStringLiteral(
               "<rect x=\"%1\" y=\"8\" width=\"%2\" height=\"40\" rx=\"6\" fill=\"#1f2b3a\"/>"
               "<text x=\"%3\" y=\"33\" fill=\"#ffffff\" font-size=\"13\" text-anchor=\"middle\">PROFIBUS-DP master</text>\n")
               .arg(gap)
               .arg(boxWidth + 40)
               .arg(gap + (boxWidth + 40) / 2);
    for (int r = 0; r < rows; ++r) {
        const int busY = top + r * rowHeight - 16;
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%2\" stroke=\"#9b59b6\" stroke-width=\"4\"/>\n")
                   .arg(gap + 20)
                   .arg(busY)
                   .arg(width - gap);
        svg += QStringLiteral("<line x1=\"%1\" y1=\"48\" x2=\"%1\" y2=\"%2\" stroke=\"#9b59b6\" stroke-width=\"4\"/>\n")
                   .arg(gap + 20)
                   .arg(busY);
    }
    for (int i = 0; i < slaves.size(); ++i) {
        const Slave &s = slaves[i].slave;
        const int x = gap + (i % perRow) * (boxWidth + gap);
        const int y = top + (i / perRow) * rowHeight;
        svg += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%1\" y2=\"%3\" stroke=\"#9b59b6\" stroke-width=\"2\"/>")
                   .arg(x + boxWidth / 2)
                   .arg(y - 16)
                   .arg(y);
        svg += QStringLiteral(
                   "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" rx=\"5\" fill=\"#eef2f6\" stroke=\"#52606d\"/>\n")
                   .arg(x)
                   .arg(y)
                   .arg(boxWidth)
                   .arg(boxHeight);
        const QStringList lines = {QStringLiteral("Address %1").arg(s.address), s.modelName.left(20),
                                   s.vendorName.left(20),
                                   QStringLiteral("In %1 / Out %2 bytes").arg(s.inputLength).arg(s.outputLength)};
        for (int l = 0; l < lines.size(); ++l)
            svg += QStringLiteral("<text x=\"%1\" y=\"%2\" font-size=\"%3\"%4>%5</text>\n")
                       .arg(x + 6)
                       .arg(y + 15 + l * 14)
                       .arg(l == 0 ? 12 : 10)
                       .arg(l == 0 ? QStringLiteral(" font-weight=\"bold\"") : QString())
                       .arg(escaped(lines[l]));
    }
    return svg + QStringLiteral("</svg>\n");
}

QString slaveTables(const SlaveSection &section, const LanguageTable &texts)
{
    const Slave &s = section.slave;
    QString out = subheading(QStringLiteral("Slave %1: %2").arg(s.address).arg(s.modelName));
    out += table({QStringLiteral("GSD file"), QStringLiteral("Ident number"), QStringLiteral("Vendor"), texts.text(222),
                  texts.text(223)},
                 {{s.gsdFileName,
                   QStringLiteral("0x%1").arg(QString::number(s.identNumber, 16).toUpper().rightJustified(4, u'0')),
                   s.vendorName, QString::number(s.inputLength), QString::number(s.outputLength)}},
                 {3, 4});
    QList<QStringList> modules;
    for (int i = 0; i < section.modules.size(); ++i) {
        const ModuleRow &m = section.modules[i];
        modules << QStringList{QString::number(i + 1), m.name, QString::number(m.inputBytes),
                               QString::number(m.outputBytes), m.identifier};
    }
    out += table(
        {QStringLiteral("Slot"), texts.text(345), texts.text(222), texts.text(223), QStringLiteral("Identifier bytes")},
        modules, {0, 2, 3});
    if (!section.gsdProblem.isEmpty())
        return out + problem(section.gsdProblem);
    if (section.changedParameters.isEmpty())
        return out + QStringLiteral("<p>Every user parameter is at its default.</p>\n");
    QList<QStringList> parameters;
    for (const ParameterRow &p : section.changedParameters)
        parameters << QStringList{p.name, p.value};
    return out + table({QStringLiteral("Changed parameter"), QStringLiteral("Value")}, parameters);
}

QString networkSection(const ProjectReport &report, const LanguageTable &texts)
{
    QString out = sectionHeading("network", texts.text(15));
    if (!report.networkProblem.isEmpty())
        return out + problem(report.networkProblem);
    out += networkDrawing(report.slaves);
    for (const SlaveSection &section : report.slaves)
        out += slaveTables(section, texts);
    return out;
}

QString bacnetSection(const ProjectReport &report, const LanguageTable &texts)
{
    if (!report.hasBacnetObjects)
        return {};
    QString out = sectionHeading("objects", QStringLiteral("BACnet objects"));
    if (!report.bacnetProblem.isEmpty())
        out += problem(report.bacnetProblem);
    QList<QStringList> rows;
    for (const object_map_export::Entry &e : report.bacnetObjects)
        rows << QStringList{e.objectType, e.instance, e.unit, e.slave, e.position, e.mnemonic};
    return out
           + table({QStringLiteral("Type"), QStringLiteral("Instance"), QStringLiteral("Unit"), QStringLiteral("Slave"),
                    QStringLiteral("Position"), texts.text(124)},
                   rows, {1, 3, 4});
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
           + table({QStringLiteral("Slave"), QStringLiteral("Side"), QStringLiteral("Byte"), QStringLiteral("Offset"),
                    texts.text(124)},
                   rows, {0, 2, 3});
}

// The variant's other maps: each list as stored, then the CAN frames.
QString mapsSection(const ProjectReport &report, const LanguageTable &texts)
{
    if (report.mapTables.isEmpty() && report.mapProblems.isEmpty() && report.canFrames.isEmpty())
        return {};
    QString out = sectionHeading("maps", QStringLiteral("Maps"));
    for (const QString &p : report.mapProblems)
        out += problem(p);
    for (const MapTable &t : report.mapTables)
        out += subheading(t.title) + table(t.headings, t.rows);
    if (report.canFrames.isEmpty())
        return out;
    QList<QStringList> rows;
    for (const CanFrameRow &f : report.canFrames)
        rows << QStringList{
            QString::number(f.slave), f.direction, f.cobId, f.type, f.length, f.timing, f.mapping, f.mnemonic};
    return out + subheading(QStringLiteral("CAN frames"))
           + table({QStringLiteral("Slave"), QStringLiteral("Direction"), QStringLiteral("COB-ID"),
                    QStringLiteral("Type"), QStringLiteral("Length"), QStringLiteral("Time-out / sending"),
                    QStringLiteral("PROFIBUS bytes"), texts.text(124)},
                   rows, {0, 4});
}

// One row of squares per side, 32 bytes to a line, coloured by use.
QString byteGrid(const QString &caption, const QList<bool> &bytes)
{
    constexpr int cell = 14, perLine = 32, left = 70;
    const int lines = std::max(1, int((bytes.size() + perLine - 1) / perLine));
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%1\" height=\"%2\" role=\"img\">")
                      .arg(left + perLine * cell)
                      .arg(lines * cell + 2);
    svg += QStringLiteral("<text x=\"0\" y=\"11\" font-size=\"10\">%1</text>").arg(escaped(caption));
    for (int i = 0; i < bytes.size(); ++i)
        svg += QStringLiteral(
                   "<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%3\" fill=\"%4\" stroke=\"#ffffff\"><title>%5 %6</title></rect>")
                   .arg(left + (i % perLine) * cell)
                   .arg((i / perLine) * cell)
                   .arg(cell)
                   .arg(QLatin1String(bytes[i] ? kMappedColour : kFreeColour))
                   .arg(escaped(caption))
                   .arg(i);
    return svg + QStringLiteral("</svg>\n");
}

QString byteMapSection(const ProjectReport &report, const LanguageTable &texts)
{
    if (!(report.hasBacnetObjects || report.hasDataOffsets) || report.slaves.isEmpty())
        return {};
    QString out = sectionHeading("bytes", QStringLiteral("Byte map"))
                  + QStringLiteral("<p class=\"legend\">Each square is one byte of the slave's data:"
                                   "<span style=\"background:%1\"></span>%3"
                                   "<span style=\"background:%2\"></span>free</p>\n")
                        .arg(QLatin1String(kMappedColour), QLatin1String(kFreeColour),
                             report.hasBacnetObjects ? QStringLiteral("mapped to a BACnet object")
                                                     : QStringLiteral("placed at an offset of the other side"));
    for (const SlaveSection &section : report.slaves) {
        out += subheading(QStringLiteral("Slave %1").arg(section.slave.address));
        out += byteGrid(texts.text(222), section.mappedInputs) + byteGrid(texts.text(223), section.mappedOutputs);
    }
    return out;
}

QString bankSection(const ProjectReport &report)
{
    QString out = sectionHeading("banks", QStringLiteral("Bank files"));
    if (!report.compileProblem.isEmpty())
        return out + problem(report.compileProblem);
    QList<QStringList> rows;
    for (const BankSummary &b : report.banks)
        rows << QStringList{b.name, QString::number(b.size), b.sha256};
    return out + table({QStringLiteral("File"), QStringLiteral("Bytes"), QStringLiteral("SHA-256")}, rows, {1});
}

} // namespace

QByteArray html(const ProjectReport &report, const LanguageTable &texts)
{
    QString page = QStringLiteral("<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n<title>")
                   + escaped(report.projectName) + QStringLiteral("</title>\n<style>") + QLatin1String(kStyle)
                   + QStringLiteral("</style>\n</head>\n<body>\n");
    page += header(report) + commSection(report, texts) + networkSection(report, texts) + bacnetSection(report, texts)
            + offsetsSection(report, texts) + mapsSection(report, texts) + byteMapSection(report, texts)
            + bankSection(report);
    return (page + QStringLiteral("</body>\n</html>\n")).toUtf8();
}

} // namespace gw::report
