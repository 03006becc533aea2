/*
 * Turns one configured slave into the rows a report needs: its modules with input and output byte
 * counts and identifier bytes, and its user parameters. read resolves the slave's GSD path, takes
 * the parsed file from a cache kept by the reader, and opens the slave in a SlaveEditor without
 * any window. When the path or the editor fails, the modules stored in the slave itself are listed
 * instead, the parameters stay empty and gsdProblem carries the reason.
 */
#include "report/slave_details.h"

#include "app/user_prompt.h"
#include "app/value_text.h"
#include "profibus/gsd_number.h"
#include "profibus/network_editor.h"
#include "profibus/slave_editor.h"

namespace gw::report {

namespace {

// Keeps the first message of the slave editor, which would show it in a box.
class RecordingPrompt : public UserPrompt {
public:
    // Empty until an error or warning arrives; information texts are dropped.
    QString first;
    void error(const QString &text) override { keep(text); }
    void warning(const QString &text) override { keep(text); }
    void information(const QString &) override {}
    // No user is there to answer, so each question is declined.
    bool question(const QString &) override { return false; }

private:
    void keep(const QString &text)
    {
        if (first.isEmpty())
            first = text;
    }
};

ModuleRow moduleRow(const QString &name, const GsdConfigBytes &config, std::int32_t configLength)
{
    QStringList bytes;
    // Two upper-case digits per byte: 19 gives 0x13, and 5 is padded to 0x05. Only the digits go
    // through toUpper, so the x stays small.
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

// The user parameters with the text of their value where the GSD file gives one.
QList<ParameterRow> parameterRows(const SlaveEditor &editor)
{
    QList<ParameterRow> parameters;
    const QList<PrmRow> rows = editor.parameterRows(PrmPage::User, 0);
    for (const PrmRow &row : rows) {
        if (!row.defined)
            continue;
        // A value with a text shows both, such as "On (1)"; without a text the bare value stands.
        const QString value = row.valueText.isEmpty() ? row.value
                                                      : row.valueText + QStringLiteral(" (") + row.value + u')';
        parameters << ParameterRow{row.name.trimmed(), value, row.isDefault};
    }
    return parameters;
}

} // namespace

SlaveDetails readSlaveDetails(const QString &projectDir, const Slave &slave, const LanguageTable &texts,
                              const Variant &variant)
{
    return SlaveDetailsReader(projectDir, texts, variant).read(slave);
}

// The table and the variant are kept as references and must outlive the reader.
SlaveDetailsReader::SlaveDetailsReader(const QString &projectDir, const LanguageTable &texts, const Variant &variant)
    : m_projectDir(projectDir), m_texts(texts), m_variant(variant)
{}

// Defined here because the header only declares GsdFile, and unique_ptr needs the complete type to
// delete it.
SlaveDetailsReader::~SlaveDetailsReader() = default;

// The map owns each file through a pointer, so a returned reference stays valid when later files
// are added.
const GsdFile &SlaveDetailsReader::parsed(const QString &path)
{
    auto it = m_parsed.find(path);
    if (it == m_parsed.end()) {
        auto gsd = std::make_unique<GsdFile>();
        gsd->parse(path);
        it = m_parsed.emplace(path, std::move(gsd)).first;
    }
    return *it->second;
}

SlaveDetails SlaveDetailsReader::read(const Slave &slave)
{
    SlaveDetails details;
    const std::optional<QString> gsd = slaveGsdPath(m_projectDir, slave);
    if (!gsd) {
        details.modules = storedModuleRows(slave);
        details.gsdProblem =
            QStringLiteral("The GSD file %1 is not a file of the project.").arg(quotedValue(slave.gsdFileName));
        return details;
    }
    // Declared before the editor so that it outlives the editor reporting into it.
    RecordingPrompt prompt;
    SlaveEditor editor(m_texts, m_variant, prompt);
    SlaveFields fields;
    if (!editor.open(slaveInputFor(slave, *gsd), fields, parsed(*gsd))) {
        details.modules = storedModuleRows(slave);
        details.gsdProblem = prompt.first;
        return details;
    }
    for (const GsdModule &m : editor.model().selectedModules)
        details.modules << moduleRow(m.name, m.config, m.configLength);
    details.parameters = parameterRows(editor);
    return details;
}

} // namespace gw::report
