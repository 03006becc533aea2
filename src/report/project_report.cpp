#include "report/project_report.h"

#include <QCryptographicHash>
#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "comm/comm_elements.h"
#include "comm/comm_parameters.h"
#include "compiler/compile_project.h"
#include "profibus/data_offsets.h"
#include "profibus/gsd_number.h"
#include "report/map_tables.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editor.h"
#include "app/value_text.h"

namespace gw::report {

namespace {

// Keeps the first message of the slave editor, which would show it in a box.
class RecordingPrompt : public UserPrompt {
public:
    QString first;
    void error(const QString &text) override { keep(text); }
    void warning(const QString &text) override { keep(text); }
    void information(const QString &) override {}
    bool question(const QString &) override { return false; }

private:
    void keep(const QString &text)
    {
        if (first.isEmpty())
            first = text;
    }
};

// The value as the dialog shows it; secrets are never shown.
QString shownValue(const CommElement &element, const QString &text, const LanguageTable &texts)
{
    const QString value = editorValue(element, text);
    switch (element.kind) {
    case ValueKind::Choice:
        return choiceEntries(element.list, texts).value(decimalInt(value).value_or(-1), value);
    case ValueKind::Flag:
    case ValueKind::NumericFlag:
        return value == QStringLiteral("1") ? QStringLiteral("Yes") : QStringLiteral("No");
    case ValueKind::Secret:
        return text.isEmpty() ? QStringLiteral("(not set)") : QStringLiteral("(set, not shown)");
    default:
        return value;
    }
}

void collectCommParameters(const AppContext &context, ProjectReport &report)
{
    const CommParametersFile file(context.files.commParameters);
    if (!file.exists()) {
        report.commProblem = QStringLiteral("pargen.xml has not been saved yet.");
        return;
    }
    if (!file.result()) {
        report.commProblem = file.result().message;
        return;
    }
    const int bacnetType = decimalInt(file.text(QStringLiteral("BACnet_Type")).value_or(QString())).value_or(kBacnetIp);
    for (const CommElement &element : commElements(context.variant, bacnetType))
        if (const std::optional<QString> text = file.text(element.name))
            report.commParameters << CommRow{element.name, shownValue(element, *text, context.language)};
}

ModuleRow moduleRow(const QString &name, const GsdConfigBytes &config, std::int32_t configLength)
{
    QStringList bytes;
    for (const std::uint8_t b : countedConfigBytes(config, configLength))
        bytes << QStringLiteral("0x") + QString::number(b, 16).toUpper().rightJustified(2, u'0');
    const GsdIoCount io = countIoBytes(config, configLength);
    return ModuleRow{shownGsdText(name), io.inputBytes, io.outputBytes, bytes.join(u' ')};
}

// Without the GSD file only the hand-made modules have names and bytes.
QList<ModuleRow> storedModuleRows(const Slave &slave)
{
    QList<ModuleRow> rows;
    for (const SelectedModule &m : slave.selectedModules)
        rows << moduleRow(m.name, m.config, m.configLength);
    return rows;
}

// The user parameters whose value is not their GSD default, with the text
// of their value where the GSD file gives one.
QList<ParameterRow> changedParameters(const SlaveEditor &editor)
{
    QList<ParameterRow> changed;
    const QList<PrmRow> rows = editor.parameterRows(PrmPage::User, 0);
    for (int row = 0; row < rows.size(); ++row) {
        const ParameterDefinition *definition = editor.definition(PrmPage::User, 0, row);
        if (!definition || rows[row].value == QString::number(definition->defaultValue))
            continue;
        const QString value = rows[row].valueText.isEmpty()
                                  ? rows[row].value
                                  : rows[row].valueText + QStringLiteral(" (") + rows[row].value + u')';
        changed << ParameterRow{rows[row].name.trimmed(), value};
    }
    return changed;
}

// The modules in slot order and the changed user parameters, read through
// the slave editor as the user saw them.
void collectGsdDetails(const AppContext &context, SlaveSection &section)
{
    const std::optional<QString> gsd = slaveGsdPath(context.projectDir, section.slave);
    if (!gsd) {
        section.modules = storedModuleRows(section.slave);
        section.gsdProblem =
            QStringLiteral("The GSD file %1 is not a file of the project.").arg(quotedValue(section.slave.gsdFileName));
        return;
    }
    RecordingPrompt prompt;
    SlaveEditor editor(context.language, context.variant, prompt);
    SlaveFields fields;
    if (!editor.open(slaveInputFor(section.slave, *gsd), fields)) {
        section.modules = storedModuleRows(section.slave);
        section.gsdProblem = prompt.first;
        return;
    }
    for (const GsdModule &m : editor.model().selectedModules)
        section.modules << moduleRow(m.name, m.config, m.configLength);
    section.changedParameters = changedParameters(editor);
}

// Marks the bytes each BACnet object covers, and each byte placed by an
// offset, on its slave's side.
void markMappedBytes(const ProjectReport &report, SlaveSection &section)
{
    section.mappedInputs = QList<bool>(std::max(0, section.slave.inputLength), false);
    section.mappedOutputs = QList<bool>(std::max(0, section.slave.outputLength), false);
    for (const OffsetRow &o : report.dataOffsets) {
        QList<bool> &bytes = o.side == QStringLiteral("Input") ? section.mappedInputs : section.mappedOutputs;
        if (o.slave == section.slave.address && o.byte < bytes.size())
            bytes[o.byte] = true;
    }
    for (const object_map_export::Entry &e : report.bacnetObjects) {
        if (decimalInt(e.slave).value_or(-1) != section.slave.address)
            continue;
        QList<bool> &bytes = e.direction == QStringLiteral("Read") ? section.mappedInputs : section.mappedOutputs;
        const int first = decimalInt(e.position).value_or(0);
        const int count = std::max(1, decimalInt(e.length).value_or(0));
        for (int i = std::max(0, first); i < first + count && i < bytes.size(); ++i)
            bytes[i] = true;
    }
}

QString mappingText(const std::array<QString, kCanFrameDefBytes> &bytes, const QString &length)
{
    QStringList used;
    for (int i = 0; i < std::clamp(decimalInt(length).value_or(0), 0, kCanFrameDefBytes); ++i)
        used << bytes[static_cast<size_t>(i)].trimmed();
    return used.join(QStringLiteral(", "));
}

void collectCanFrames(const SlaveSection &section, ProjectReport &report)
{
    const Slave &s = section.slave;
    for (int i = 0; i < std::clamp(s.canReceiveFrameCount, 0, kCanFramesMax); ++i) {
        const CanReceiveFrame &f = s.canReceiveFrames[static_cast<size_t>(i)];
        report.canFrames << CanFrameRow{s.address,
                                        QStringLiteral("Receive"),
                                        f.cobId,
                                        f.cobIdType,
                                        f.dataLength,
                                        f.timeout,
                                        mappingText(f.byteMapping, f.dataLength),
                                        f.mnemonic};
    }
    for (int i = 0; i < std::clamp(s.canSendFrameCount, 0, kCanFramesMax); ++i) {
        const CanSendFrame &f = s.canSendFrames[static_cast<size_t>(i)];
        report.canFrames << CanFrameRow{s.address,
                                        QStringLiteral("Send"),
                                        f.cobId,
                                        f.cobIdType,
                                        f.dataLength,
                                        (f.sendType + u' ' + f.sendPeriod).trimmed(),
                                        mappingText(f.byteMapping, f.dataLength),
                                        f.mnemonic};
    }
}

void collectNetwork(const AppContext &context, ProjectReport &report)
{
    ProfibusNetwork network;
    if (const FileResult loaded = network.load(context.files, context.variant); !loaded) {
        report.networkProblem = loaded.message;
        return;
    }
    std::vector<Slave> slaves = network.slaves;
    std::stable_sort(slaves.begin(), slaves.end(), [](const Slave &a, const Slave &b) { return a.address < b.address; });
    for (const Slave &slave : slaves) {
        SlaveSection section{slave, {}, {}, {}, {}, {}};
        section.slave.modelName = shownGsdText(slave.modelName);
        section.slave.vendorName = shownGsdText(slave.vendorName);
        collectGsdDetails(context, section);
        markMappedBytes(report, section);
        collectCanFrames(section, report);
        report.slaves << section;
    }
}

void collectBacnetObjects(const AppContext &context, ProjectReport &report)
{
    report.hasBacnetObjects = context.variant.stepsAfterStep3().contains(Step::BacnetAccess);
    if (!report.hasBacnetObjects)
        return;
    const object_map_export::EntryLoad load = object_map_export::buildEntries(context.files.bacnetAccess,
                                                                              context.language);
    if (!load.result)
        report.bacnetProblem = load.result.message;
    report.bacnetObjects = load.entries;
}

void collectDataOffsets(const AppContext &context, ProjectReport &report)
{
    report.hasDataOffsets = context.variant.hasDataOffsets();
    if (!report.hasDataOffsets)
        return;
    const data_offsets::OffsetsLoad load = data_offsets::load(context.files);
    if (!load.result) {
        report.offsetsProblem = load.result.message;
        return;
    }
    for (const data_offsets::SlaveOffsets &slave : load.slaves)
        for (const auto side : {data_offsets::Side::Input, data_offsets::Side::Output})
            for (int i = 0; i < slave.bytes(side).size(); ++i) {
                const data_offsets::ByteOffset &b = slave.bytes(side)[i];
                if (data_offsets::positionOf(b.offset) >= 0)
                    report.dataOffsets << OffsetRow{slave.address,
                                                    side == data_offsets::Side::Input ? QStringLiteral("Input")
                                                                                      : QStringLiteral("Output"),
                                                    i, b.offset.trimmed(), b.mnemonic};
            }
}

// The map files of the variant's steps, each list as it is stored.
void collectMapTables(const AppContext &context, ProjectReport &report)
{
    const QList<Step> steps = context.variant.stepsAfterStep3();
    const ProjectFiles &f = context.files;
    QStringList files;
    if (steps.contains(Step::SetBdtAccess))
        files << f.bacnetBdt;
    if (steps.contains(Step::SetBacnetAccess))
        files << f.bacnetClientMap;
    if (context.variant.hasCanopenFiles())
        files << f.pdoAccess << f.sdoClientAccess << f.sdoServerAccess;
    if (steps.contains(Step::Iec61850Access))
        files << f.iec61850Variables;
    if (steps.contains(Step::TlsKnownCertificates))
        files << f.tlsKnownCertificates;
    for (const QString &file : files)
        if (QFileInfo::exists(file))
            if (const FileResult read = readMapTables(file, report.mapTables); !read)
                report.mapProblems << read.message;
}

void collectBanks(const AppContext &context, ProjectReport &report)
{
    const CompileResult compiled = compileProject(context);
    if (!compiled.ok) {
        report.compileProblem = compiled.message;
        return;
    }
    for (const BankFile &bank : compiled.files)
        report.banks << BankSummary{
            bank.name, bank.bytes.size(),
            QString::fromLatin1(QCryptographicHash::hash(bank.bytes, QCryptographicHash::Sha256).toHex())};
}

} // namespace

ProjectReport collect(const AppContext &context, const QDate &date)
{
    ProjectReport report;
    report.projectName = QFileInfo(context.projectDir).fileName();
    report.variantTitle = context.variant.title();
    report.date = date;
    collectCommParameters(context, report);
    collectBacnetObjects(context, report);
    collectDataOffsets(context, report);
    collectMapTables(context, report);
    collectNetwork(context, report);
    collectBanks(context, report);
    return report;
}

FileResult writeReport(const AppContext &context, const QString &path, const QDate &date)
{
    return saveNamedFile(path, html(collect(context, date), context.language), context.projectDir);
}

} // namespace gw::report
