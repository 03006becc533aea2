/*
 * Keeps the editing state of one PROFIBUS slave between its stored record and the dialog that
 * changes it. The free functions at the end turn a stored slave into input and field values, or
 * make fresh fields for a new one; open then builds a model from the GSD file and puts the stored
 * selection back into it. The editing methods change only that model, so the slave record stays as
 * it was until fillSlave writes to it. The caller is to run validate first, because fillSlave
 * replaces unreadable numbers with fallbacks and reports nothing. Without a successful open there
 * is no model, and the editing and display methods then refuse or return empty or zero results.
 */
#include "profibus/slave_editor.h"

#include <QFileInfo>
#include <algorithm>
#include <map>

#include "app/language_table.h"
#include "app/user_prompt.h"
#include "profibus/gsd_number.h"
#include "profibus/module_dialogs.h"

namespace gw {

namespace {

QString hex0x(int value) { return QStringLiteral("0x") + hexByte(value); }

// The warnings are many in some files; a box shows the first of them.
constexpr int kWarningsShown = 20;

// Writes the first `len` bytes of `from` over the start of `module`'s
// identifier bytes; bytes it held beyond them stay.
void writeConfigBytes(GsdModule &module, const GsdConfigBytes &from, std::int32_t len)
{
    // With len 3 and a module that held 5 bytes, the 3 new bytes are followed by the old fourth
    // and fifth. config then still has 5 bytes while configLength is 3, so the size of config must
    // not be taken for the counted length.
    GsdConfigBytes bytes = countedConfigBytes(from, len);
    if (module.config.size() > bytes.size())
        bytes.insert(bytes.end(), module.config.begin() + std::ptrdiff_t(bytes.size()), module.config.end());
    module.config = std::move(bytes);
    module.configLength = std::clamp<std::int32_t>(len, 0, kConfigBytesMax);
}

} // namespace

// Gives no value for a text that is not a number, and each caller picks its own fallback: validate
// uses one outside the permitted range so that the check fails, fillSlave uses one that can be
// stored.
std::optional<std::int32_t> fieldNumber(const QString &text) { return gsdToInt32(text); }

// Starts from the defaults of SlaveOptionsLayout, and each case sets only what differs. Variant 3,
// for example, gets caption 322 and no PROFIBUS time-out option, while 6, 14 and any number not
// listed keep caption 325 and hide only the other-side address. validate reads modbusAddressShown
// from here too, so a change also decides whether that address is checked.
SlaveOptionsLayout slaveOptionsLayout(const Variant &variant)
{
    SlaveOptionsLayout l;
    switch (variant.number()) {
    case 0:
    case 1:
    case 9:
    case 10:
        l.modbusAddressShown = true;
        l.modbusTimeoutCaption = 320;
        break;
    case 2:
        l.modbusTimeoutCaption = 321;
        l.profibusTimeoutShown = false;
        break;
    case 3:
        l.modbusTimeoutCaption = 322;
        l.profibusTimeoutShown = false;
        break;
    case 4:
        l.modbusTimeoutCaption = 323;
        break;
    case 5:
        l.modbusTimeoutCaption = 324;
        break;
    case 7:
        l.modbusTimeoutCaption = 943;
        l.broadcastShown = false;
        break;
    case 8:
    case 11:
    case 12:
    case 13:
        l.modbusTimeoutShown = false;
        break;
    default: // 6, 14
        break;
    }
    return l;
}

// Holds references to the texts and the prompt, so both must outlive the editor. m_model stays
// null until open succeeds.
SlaveEditor::SlaveEditor(const LanguageTable &texts, Variant variant, UserPrompt &prompt)
    : m_texts(texts), m_variant(variant), m_prompt(prompt)
{}

// The outcome of parse is not looked at here; it travels inside the model as its error state,
// which openModel examines.
bool SlaveEditor::open(const SlaveInput &input, SlaveFields &fields)
{
    auto model = std::make_unique<GsdFile>();
    model->parse(input.gsdPath);
    return openModel(input, fields, std::move(model));
}

// Works on a clone, so edits to the selection and parameter bytes do not reach the caller's parsed
// file, which can serve for another showing.
bool SlaveEditor::open(const SlaveInput &input, SlaveFields &fields, const GsdFile &parsed)
{
    return openModel(input, fields, parsed.clone());
}

// Shared end of both open methods. The order matters: the model has to be in m_model before
// restore runs, since restore works on it directly.
bool SlaveEditor::openModel(const SlaveInput &input, SlaveFields &fields, std::unique_ptr<GsdFile> model)
{
    // The previous model goes first, so a failed open leaves none behind and hasModel does not
    // answer for an earlier slave.
    m_model.reset();
    // Set before the error check, so a new slave gets address 1 even when its file cannot be read.
    if (input.newSlave)
        fields.address = QStringLiteral("1");
    if (model->error() != GsdFile::Error::NoError) {
        // An error without a text is reported as a file that does not exist.
        m_prompt.error(QStringLiteral("Cannot read the GSD file %1: %2")
                           .arg(QFileInfo(input.gsdPath).filePath(), model->errorString().isEmpty()
                                                                         ? QStringLiteral("the file does not exist")
                                                                         : model->errorString()));
        return false;
    }
    m_model = std::move(model);
    if (!m_model->warnings().isEmpty()) {
        // With 25 warnings the box lists 20 and ends with "... (5 more)". Warnings do not stop the
        // opening.
        QStringList shown = m_model->warnings().mid(0, kWarningsShown);
        if (m_model->warnings().size() > kWarningsShown)
            shown << QStringLiteral("... (%1 more)").arg(m_model->warnings().size() - kWarningsShown);
        m_prompt.warning(QStringLiteral("%1:\n%2").arg(QFileInfo(input.gsdPath).fileName(), shown.join(u'\n')));
    }
    // Clears the stored choice as well as the permission to change it; otherwise an option the
    // device lacks could stay switched on with no way to turn it off. The enabled flags are never
    // set to true here, so the caller must pass them in as true.
    if (!m_model->syncModeSupported) {
        fields.syncMode = false;
        fields.syncEnabled = false;
    }
    if (!m_model->freezeModeSupported) {
        fields.freezeMode = false;
        fields.freezeEnabled = false;
    }
    if (!input.newSlave)
        restore(input);
    // Taken over for new slaves too, unlike the configuration in restore. The length is clamped
    // because manualBytesLabel and setManualPrm index or fill the fixed array by it.
    m_model->useManualPrm = input.useManualPrm;
    m_model->manualPrmLength = std::clamp<std::int32_t>(input.manualPrmLength, 0, kGsdManualPrmBytesMax);
    m_model->manualPrmBytes = input.manualPrmBytes;
    return true;
}

// Rebuilds the selection from the stored references. A catalogue module is copied afresh from the
// GSD file and only its parameter bytes come from the record, whereas a hand-made module exists
// nowhere else and is built from its stored name and configuration. insertCheck is not consulted,
// so a stored selection comes back even if it exceeds the file's limits.
void SlaveEditor::restore(const SlaveInput &input)
{
    GsdFile &m = *m_model;
    for (qsizetype i = 0; i < input.selectedModules.size(); ++i) {
        const SelectedModule &stored = input.selectedModules[i];
        if (stored.isManual()) {
            GsdModule manual;
            manual.moduleReference = stored.moduleReference;
            manual.name = stored.name;
            manual.configLength = std::clamp<std::int32_t>(stored.configLength, 0, kConfigBytesMax);
            manual.config = stored.config;
            m.selectedModules.push_back(std::move(manual));
            continue;
        }
        const auto copy = m.copyModule(m.indexOfModule(stored.moduleReference));
        if (!copy)
            continue; // the module is no longer in the GSD file
        GsdModule module = *copy;
        // i counts stored modules, not slots of the model. If the second of three is gone from the
        // GSD file, the third lands in slot 1 but still takes moduleParameters[2]. When the stored
        // length differs from the module's present one, the old bytes would not fit its layout, so
        // those copied from the catalogue stay.
        if (i < input.moduleParameters.size() && input.moduleParameters[i].length == module.prmLength)
            module.prmBytes = input.moduleParameters[i].bytes;
        m.selectedModules.push_back(std::move(module));
    }
    // Copies no more than both sides hold. Bytes beyond the stored ones keep what the GSD file
    // gave them.
    const qsizetype n = std::min<qsizetype>(input.modifiedPrmData.size(), kGsdPrmBytes);
    for (qsizetype i = 0; i < n; ++i)
        m.userPrmBytes[static_cast<size_t>(i)] = static_cast<std::uint8_t>(input.modifiedPrmData[i]);
}

// The limit check that fails for `module`: the text of its message, or 0.
int SlaveEditor::insertCheck(const GsdModule &module) const
{
    // The candidate is counted together with what is already selected, and the first limit
    // exceeded decides the message. A negative length limit switches that check off, and reaching
    // a limit exactly is allowed: with maxInputLen 32 and 28 bytes used, a module of 4 fits, one
    // of 5 gives 328. The sums are 64-bit so that large counts cannot wrap and pass.
    const GsdFile &m = *m_model;
    if (m.selectedModules.size() >= m.maxModules)
        return 327;
    const std::int64_t in = module.inputBytes() + std::int64_t(m.usedInputBytes());
    const std::int64_t out = module.outputBytes() + std::int64_t(m.usedOutputBytes());
    if (m.maxInputLen >= 0 && in > m.maxInputLen)
        return 328;
    if (m.maxOutputLen >= 0 && out > m.maxOutputLen)
        return 329;
    if (m.maxDataLen >= 0 && in + out > m.maxDataLen)
        return 330;
    return 0;
}

// Appends a copy of the catalogue entry, so its parameters can be edited without changing the
// catalogue, and the same module may be inserted more than once.
bool SlaveEditor::insertModule(int catalogueIndex)
{
    if (!m_model)
        return false;
    const auto module = m_model->copyModule(catalogueIndex);
    if (!module)
        return false;
    if (const int failure = insertCheck(*module)) {
        m_prompt.error(m_texts.text(failure));
        return false;
    }
    m_model->selectedModules.push_back(*module);
    return true;
}

void SlaveEditor::insertAll()
{
    if (!m_model)
        return;
    // Emptied first because insertCheck counts what is selected; the limits then apply to the new
    // selection alone. Modules added before a limit is met remain selected.
    m_model->selectedModules.clear();
    for (size_t i = 0; i < m_model->modules.size(); ++i) {
        const GsdModule &module = m_model->modules[i];
        const int failure = insertCheck(module);
        if (failure == 327) {
            m_prompt.error(m_texts.text(failure));
            continue;
        }
        if (failure) {
            m_prompt.error(m_texts.text(failure));
            return;
        }
        m_model->selectedModules.push_back(module);
    }
}

// Later modules move down one slot, so slots the caller remembers beyond this one are no longer
// valid.
bool SlaveEditor::cancelModule(int slot)
{
    if (!m_model || slot < 0 || slot >= int(m_model->selectedModules.size()))
        return false;
    m_model->selectedModules.erase(m_model->selectedModules.begin() + slot);
    return true;
}

void SlaveEditor::cancelAll()
{
    if (m_model)
        m_model->selectedModules.clear();
}

// Does not call insertCheck, so the limits that bind insertModule are not applied. The reference
// kManualModuleReference is what later marks the module as hand-made, both for changeManualModule
// and for fillSlave.
void SlaveEditor::addManualModule(const QString &name, const GsdConfigBytes &config, std::int32_t len)
{
    if (!m_model)
        return;
    GsdModule module;
    module.name = name;
    module.moduleReference = kManualModuleReference;
    writeConfigBytes(module, config, len);
    m_model->selectedModules.push_back(std::move(module));
}

bool SlaveEditor::changeManualModule(int slot, const QString &name, const GsdConfigBytes &config, std::int32_t len)
{
    if (!m_model || slot < 0 || slot >= int(m_model->selectedModules.size()))
        return false;
    GsdModule &module = m_model->selectedModules[static_cast<size_t>(slot)];
    // References below kManualModuleReference belong to catalogue modules, whose configuration is
    // fixed by the GSD file.
    if (module.moduleReference < kManualModuleReference)
        return false;
    module.name = name;
    writeConfigBytes(module, config, len);
    // Parameters kept from before would describe the old configuration. With length 0 and no
    // references, the parameter page, the raw bytes and the summary show none for this module.
    module.prmLength = 0;
    module.prmReferences.clear();
    return true;
}

int SlaveEditor::moveOver(int slot)
{
    if (!m_model || slot < 1 || slot >= int(m_model->selectedModules.size()))
        return -1;
    m_model->moveModule(slot, slot - 1);
    return slot - 1;
}

// The last slot has nothing below it: with 3 modules, slot 1 moves to 2 and slot 2 returns -1.
int SlaveEditor::moveBelow(int slot)
{
    if (!m_model || slot < 0 || slot + 1 >= int(m_model->selectedModules.size()))
        return -1;
    m_model->moveModule(slot, slot + 1);
    return slot + 1;
}

int SlaveEditor::moveTo(int slot, int position)
{
    // Without a model the count is 0, so the range test below refuses every slot and m_model is
    // not dereferenced.
    const int n = m_model ? int(m_model->selectedModules.size()) : 0;
    if (slot < 0 || slot >= n || position < 0 || position >= n || position == slot)
        return -1;
    m_model->moveModule(slot, position);
    return position;
}

// Only flips the flag. The hand-entered bytes and the ones edited through the parameter page are
// kept apart, so switching back and forth loses neither.
void SlaveEditor::setUseManualPrm(bool use)
{
    if (m_model)
        m_model->useManualPrm = use;
}

// `bytes` must hold at least len bytes, or kGsdManualPrmBytesMax if len is larger. A negative len
// counts as 0 and nothing is read.
void SlaveEditor::setManualPrm(std::int32_t len, const std::uint8_t *bytes)
{
    if (!m_model)
        return;
    m_model->manualPrmLength = std::clamp<std::int32_t>(len, 0, kGsdManualPrmBytesMax);
    // Zeroed before the copy, so that a shorter entry leaves no bytes of a longer one behind it.
    m_model->manualPrmBytes.fill(0);
    std::copy_n(bytes, m_model->manualPrmLength, m_model->manualPrmBytes.begin());
}

QString SlaveEditor::manualLengthLabel() const
{
    return m_texts.text(263) + QString::number(m_model ? m_model->manualPrmLength : 0);
}

QString SlaveEditor::manualBytesLabel() const
{
    QStringList bytes;
    // Relies on manualPrmLength having been clamped by openModel or setManualPrm; there is no
    // bound of its own here.
    if (m_model)
        for (int i = 0; i < m_model->manualPrmLength; ++i)
            bytes << hex0x(m_model->manualPrmBytes[static_cast<size_t>(i)]);
    return m_texts.text(264) + bytes.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------
// Parameter pages

const ParameterReference *SlaveEditor::reference(PrmPage page, int slot, int row) const
{
    // Null covers every miss: no model, a bad slot or a row past the end. parameterRows depends on
    // that last case to end its loop. The pointer leads into the model's own list, so it must not
    // be kept across a change of the selection.
    if (!m_model || row < 0)
        return nullptr;
    const QList<ParameterReference> *refs = nullptr;
    if (page == PrmPage::User) {
        refs = &m_model->prmReferences;
    } else {
        if (slot < 0 || slot >= int(m_model->selectedModules.size()))
            return nullptr;
        refs = &m_model->selectedModules[static_cast<size_t>(slot)].prmReferences;
    }
    return row < refs->size() ? &refs->at(row) : nullptr;
}

// Also null when the row exists but its definition number is not found in the file, so null alone
// does not mean the end of the rows.
const ParameterDefinition *SlaveEditor::definition(PrmPage page, int slot, int row) const
{
    const ParameterReference *ref = reference(page, slot, row);
    return ref ? m_model->findDefinition(ref->definitionNumber) : nullptr;
}

QString SlaveEditor::currentValue(PrmPage page, int slot, int row) const
{
    const ParameterReference *ref = reference(page, slot, row);
    const ParameterDefinition *def = definition(page, slot, row);
    if (!ref || !def)
        return {};
    return QString::number(parameterValue(page, slot, *ref, *def));
}

// Does not check slot. Callers first obtain `ref` from reference with the same page and slot,
// which proves the slot valid.
std::int64_t SlaveEditor::parameterValue(PrmPage page, int slot, const ParameterReference &ref,
                                         const ParameterDefinition &def) const
{
    return page == PrmPage::User
               ? m_model->userPrmValue(ref, def)
               : m_model->modulePrmValue(m_model->selectedModules[static_cast<size_t>(slot)], ref, def);
}

QList<PrmRow> SlaveEditor::parameterRows(PrmPage page, int slot) const
{
    QList<PrmRow> rows;
    // A reference without a definition still yields a row, with defined false. Leaving it out
    // would shift the later rows, and the row number passed to apply or valueList would then pick
    // the wrong parameter.
    for (int row = 0;; ++row) {
        const ParameterReference *ref = reference(page, slot, row);
        if (!ref)
            break;
        PrmRow r;
        r.byteStart = ref->byteStart;
        if (const ParameterDefinition *def = m_model->findDefinition(ref->definitionNumber)) {
            r.defined = true;
            switch (def->dataType) {
            case GsdBit:
                r.type = m_texts.text(336) + u'(' + QString::number(def->startBit) + u')';
                break;
            case GsdBitArea:
                r.type = m_texts.text(337) + u'(' + QString::number(def->startBit) + u'-'
                         + QString::number(def->stopBit) + u')';
                break;
            case GsdSigned8:
            case GsdUnsigned8:
            case GsdSigned16:
            case GsdUnsigned16:
            case GsdSigned32:
            case GsdUnsigned32:
                // GsdSigned8 gives text 338 and the other types follow by their distance from it
                // in the enum, so the enum and the language table must keep the same order.
                r.type = m_texts.text(338 + def->dataType - GsdSigned8);
                break;
            default:
                break;
            }
            r.name = def->name;
            const std::int64_t value = parameterValue(page, slot, *ref, *def);
            r.value = QString::number(value);
            r.isDefault = value == def->defaultValue;
            // List number 0 means that the parameter has no texts.
            if (def->textListNumber != 0)
                r.valueText = m_model->valueText(def->textListNumber, r.value.toInt());
        }
        rows << r;
    }
    return rows;
}

// On the user page the bytes follow useManualPrm: the hand-entered ones when it is set, the edited
// ones otherwise. On the module page a bad slot leaves `data` null and the result empty.
QList<int> SlaveEditor::rawBytes(PrmPage page, int slot) const
{
    QList<int> bytes;
    if (!m_model)
        return bytes;
    const GsdPrmBytes *data = nullptr;
    int len = 0;
    if (page == PrmPage::User) {
        if (m_model->useManualPrm) {
            data = &m_model->manualPrmBytes;
            len = m_model->manualPrmLength;
        } else {
            data = &m_model->userPrmBytes;
            len = m_model->userPrmLength;
        }
    } else if (slot >= 0 && slot < int(m_model->selectedModules.size())) {
        const GsdModule &module = m_model->selectedModules[static_cast<size_t>(slot)];
        data = &module.prmBytes;
        len = module.prmLength;
    }
    // The length comes from the model and is clamped so that the loop stays inside the fixed
    // array.
    if (data)
        for (int i = 0; i < std::clamp(len, 0, kGsdPrmBytes); ++i)
            bytes << (*data)[static_cast<size_t>(i)];
    return bytes;
}

int SlaveEditor::highlightedByte(PrmPage page, int slot, int row) const
{
    const ParameterReference *ref = reference(page, slot, row);
    return ref ? ref->byteStart : -1;
}

// A parameter with listed allowed values returns them in file order, including those without a
// text. One with only a range returns the values that have a text, in ascending order, so a value
// missing here can still be accepted by apply.
QList<std::pair<std::int64_t, QString>> SlaveEditor::valueList(PrmPage page, int slot, int row) const
{
    QList<std::pair<std::int64_t, QString>> list;
    const ParameterDefinition *def = definition(page, slot, row);
    if (!def)
        return list;
    if (def->allowedValueCount > 0) {
        for (int i = 0; i < std::min<int>(def->allowedValueCount, kGsdAllowedValuesMax); ++i) {
            const std::int32_t v = def->allowedValues[static_cast<size_t>(i)];
            list.append({v, m_model->valueText(def->textListNumber, v)});
        }
        return list;
    }
    // Walk the texts, never the range: a range can span four thousand million
    // values. A later text of the same value wins, as in valueText.
    std::map<std::int64_t, QString> texts;
    for (const ParameterTextList &t : m_model->textLists)
        if (t.number == def->textListNumber)
            for (const ParameterText &v : t.texts)
                if (v.value >= def->minValue && v.value <= def->maxValue)
                    texts[v.value] = v.text;
    // Empty texts are dropped only now, after the walk, so that a later empty text also hides an
    // earlier one. With range 0 to 3 and the texts 1 "a", 1 "b" and 5 "c", the result is the
    // single entry 1 "b".
    for (const auto &[value, text] : texts)
        if (!text.isEmpty())
            list.append({value, text});
    return list;
}

// Both apply and applyDefault write through here, so neither can store a value the definition does
// not permit. A refused value leaves the bytes unchanged.
bool SlaveEditor::writeValue(PrmPage page, int slot, int row, std::int64_t value)
{
    const ParameterReference *ref = reference(page, slot, row);
    const ParameterDefinition *def = definition(page, slot, row);
    if (!ref || !def)
        return false;
    bool allowed = false;
    // A list of allowed values replaces the range: with 0, 2 and 4 listed, 3 is refused even if it
    // lies between minValue and maxValue. The count is capped at the array size before it is used
    // as an index.
    if (def->allowedValueCount > 0) {
        for (int i = 0; i < std::min<int>(def->allowedValueCount, kGsdAllowedValuesMax); ++i)
            allowed = allowed || def->allowedValues[static_cast<size_t>(i)] == value;
    } else {
        allowed = def->minValue <= value && value <= def->maxValue;
    }
    if (!allowed)
        return false;
    // The reference lives in the list the setter may not touch; copy it first.
    const ParameterReference r = *ref;
    const ParameterDefinition d = *def;
    if (page == PrmPage::User)
        m_model->setUserPrmValue(value, r, d);
    else
        m_model->setModulePrmValue(value, m_model->selectedModules[static_cast<size_t>(slot)], r, d);
    return true;
}

// Parsed as 64-bit because an unsigned 32-bit parameter can reach 4294967295, which a 32-bit
// signed number cannot hold.
bool SlaveEditor::apply(PrmPage page, int slot, int row, const QString &newValue)
{
    const auto value = gsdToInt64(newValue);
    return value && writeValue(page, slot, row, *value);
}

// False when the file's own default is outside its allowed values or range, since the default gets
// no exemption from the check.
bool SlaveEditor::applyDefault(PrmPage page, int slot, int row)
{
    const ParameterDefinition *def = definition(page, slot, row);
    return def && writeValue(page, slot, row, def->defaultValue);
}

// ---------------------------------------------------------------------------
// First page

QStringList SlaveEditor::summary() const
{
    // Without a model the same six lines are returned with their labels only, so the caller can
    // fill its page by position in either case.
    QStringList s;
    if (!m_model)
        return {m_texts.text(213),
                m_texts.text(214),
                m_texts.text(215),
                m_texts.text(978),
                m_texts.text(216) + QStringLiteral("0"),
                m_texts.text(217)};
    const GsdFile &m = *m_model;
    // Gathers the parameter bytes of all selected modules in slot order; the user parameter bytes
    // are not part of this line.
    QStringList prm;
    for (const GsdModule &module : m.selectedModules)
        for (int i = 0; i < std::clamp(module.prmLength, 0, kGsdPrmBytes); ++i)
            prm << hex0x(module.prmBytes[static_cast<size_t>(i)]);
    // The ident number is padded to four digits, so 0xB shows as 0x000B. Only the digits are put
    // in upper case; the prefix is added outside that call.
    s << m_texts.text(213) + shownGsdText(m.modelName) << m_texts.text(214) + shownGsdText(m.vendorName)
      << m_texts.text(215) + QStringLiteral("0x")
             + QStringLiteral("%1").arg(m.identNumber, 4, 16, QLatin1Char('0')).toUpper()
      << m_texts.text(978) + QFileInfo(m.filePath).fileName()
      << m_texts.text(216) + QString::number(m.maxUserPrmDataLen) << m_texts.text(217) + prm.join(QStringLiteral(", "));
    return s;
}

// A negative length limit is passed on as it is, and insertCheck treats it as no limit.
QList<std::int32_t> SlaveEditor::limits() const
{
    if (!m_model)
        return {0, 0, 0, 0};
    return {m_model->maxInputLen, m_model->maxOutputLen, m_model->maxDataLen, m_model->maxModules};
}

// The parameter column of a module row: text 334, or text 335 with the
// module's parameter byte count.
QString SlaveEditor::parameterColumn(const GsdModule &module) const
{
    return module.prmLength > 0 ? m_texts.text(335) + QStringLiteral("(%1)").arg(module.prmLength) : m_texts.text(334);
}

QStringList SlaveEditor::catalogueRow(int index) const
{
    if (!m_model || index < 0 || index >= int(m_model->modules.size()))
        return {};
    const GsdModule &module = m_model->modules[static_cast<size_t>(index)];
    return {shownGsdText(module.name), QString::number(module.inputBytes()), QString::number(module.outputBytes()),
            parameterColumn(module)};
}

QStringList SlaveEditor::selectedRow(int slot) const
{
    if (!m_model || slot < 0 || slot >= int(m_model->selectedModules.size()))
        return {};
    const GsdModule &module = m_model->selectedModules[static_cast<size_t>(slot)];
    // Slots are shown from 1 though the parameter counts from 0. The two empty texts hold the
    // places of the IAdd and OAdd columns.
    return {QString::number(slot + 1),
            shownGsdText(module.name),
            QString::number(module.inputBytes()),
            QString::number(module.outputBytes()),
            parameterColumn(module),
            QString(),
            QString()};
}

// ---------------------------------------------------------------------------
// OK

bool SlaveEditor::validate(const SlaveFields &fields) const
{
    // A text that is not a number becomes 1000, which the range test then rejects with the same
    // message as an address above 126.
    const std::int32_t id = fieldNumber(fields.address).value_or(1000);
    if (id < 0 || id > 126) {
        m_prompt.error(m_texts.text(333));
        return false;
    }
    // The other-side address is stored as a number; a text that is not one
    // would be stored as 0 without a word.
    if (slaveOptionsLayout(m_variant).modbusAddressShown && !fieldNumber(fields.modbusAddress)) {
        m_prompt.error(
            QStringLiteral("%1: \"%2\" is not a number").arg(m_texts.text(205).trimmed(), fields.modbusAddress));
        return false;
    }
    // An empty selection only warns; the checks go on and the slave can still be accepted.
    if (!m_model || m_model->selectedModules.empty())
        m_prompt.warning(m_texts.text(331));
    if (fields.resetOnModbusTimeout) {
        // Checked only while the reset option is on. The fallback 9000000 lies above the upper
        // bound, so an unreadable time-out fails here; with the option off it passes, and
        // fillSlave stores 1000 instead.
        const std::int32_t to = fieldNumber(fields.modbusTimeout).value_or(9000000);
        if (to < 100 || to > 8000000) {
            m_prompt.warning(m_texts.text(332));
            return false;
        }
    }
    // Broadcast is refused as soon as the selected modules have input bytes.
    if (fields.sendBroadcast && m_model && m_model->usedInputBytes() != 0) {
        m_prompt.warning(m_texts.text(876));
        return false;
    }
    return true;
}

void SlaveEditor::fillSlave(Slave &d, const SlaveFields &fields) const
{
    const int variant = m_variant.number();
    d.address = fieldNumber(fields.address).value_or(0);
    d.modbusAddress = fieldNumber(fields.modbusAddress).value_or(0);
    d.syncMode = fields.syncMode ? 1 : 0;
    d.freezeMode = fields.freezeMode ? 1 : 0;
    // Variants 2 and 3 do not show this option, so it is stored as 0 whatever the field holds.
    d.resetOnProfibusTimeout = fields.resetOnProfibusTimeout && variant != 2 && variant != 3 ? 1 : 0;
    d.resetOnModbusTimeout = fields.resetOnModbusTimeout && variant != 3 ? 1 : 0;
    d.modbusTimeout = fieldNumber(fields.modbusTimeout).value_or(1000);
    d.readConfigFromSlave = fields.readConfigFromSlave;
    d.sendBroadcast = fields.sendBroadcast;
    // Without a model only the values above are written, and everything taken from the GSD file
    // keeps its earlier content in the record.
    if (!m_model)
        return;
    const GsdFile &m = *m_model;
    d.gsdFileName = QFileInfo(m.filePath).fileName();
    d.modelName = m.modelName;
    d.vendorName = m.vendorName;
    d.identNumber = m.identNumber;
    d.prmDataLength = m.maxUserPrmDataLen;
    d.minSlaveInterval = m.minSlaveInterval;
    d.prmData.clear();
    d.modifiedPrmData.clear();
    // Both lists get the same length: prmData the file's defaults, modifiedPrmData the bytes as
    // edited. restore reads the latter.
    for (int i = 0; i < std::clamp(m.userPrmLength, 0, kGsdPrmBytes); ++i) {
        d.prmData << m.defaultUserPrmBytes[static_cast<size_t>(i)];
        d.modifiedPrmData << m.userPrmBytes[static_cast<size_t>(i)];
    }
    d.inputLength = m.usedInputBytes();
    d.outputLength = m.usedOutputBytes();
    d.selectedModules.clear();
    d.moduleParameters.clear();
    // Adds one entry to each list per module, even for a module without parameters, because
    // restore pairs the two lists by index.
    for (const GsdModule &module : m.selectedModules) {
        SelectedModule sel;
        sel.moduleReference = module.moduleReference;
        // Only hand-made modules carry their name and configuration; for the others the reference
        // is enough to find them again in the GSD file.
        if (module.moduleReference >= kManualModuleReference) {
            sel.name = module.name;
            sel.config = module.configBytes();
            sel.configLength = std::int32_t(sel.config.size());
        }
        d.selectedModules << sel;
        ModuleParameters prm;
        prm.length = std::clamp(module.prmLength, 0, kGsdPrmBytes);
        std::copy_n(module.prmBytes.begin(), prm.length, prm.bytes.begin());
        d.moduleParameters << prm;
    }
    d.useManualPrm = m.useManualPrm;
    d.manualPrmLength = m.manualPrmLength;
    d.manualPrmBytes = m.manualPrmBytes;
}

// ---------------------------------------------------------------------------

SlaveInput slaveInputFor(const Slave &device, const QString &gsdFile)
{
    SlaveInput in;
    in.gsdPath = gsdFile;
    in.newSlave = false;
    in.selectedModules = device.selectedModules;
    in.moduleParameters = device.moduleParameters;
    in.prmData = device.prmData;
    in.modifiedPrmData = device.modifiedPrmData;
    in.useManualPrm = device.useManualPrm;
    in.manualPrmLength = device.manualPrmLength;
    in.manualPrmBytes = device.manualPrmBytes;
    return in;
}

// Stored flags count as on only when they are exactly 1. syncEnabled and freezeEnabled keep their
// default true, and openModel clears them if the GSD file lacks the mode.
SlaveFields slaveFieldsFor(const Slave &device, const Variant &variant)
{
    SlaveFields f;
    f.address = QString::number(device.address);
    f.modbusAddress = QString::number(device.modbusAddress);
    f.readConfigFromSlave = device.readConfigFromSlave;
    f.sendBroadcast = device.sendBroadcast;
    f.syncMode = device.syncMode == 1;
    f.freezeMode = device.freezeMode == 1;
    f.resetOnProfibusTimeout = device.resetOnProfibusTimeout == 1 && variant.number() != 2 && variant.number() != 3;
    f.resetOnModbusTimeout = device.resetOnModbusTimeout == 1;
    f.modbusTimeout = QString::number(device.modbusTimeout);
    return f;
}

// Everything except the two addresses returns to the defaults of SlaveFields, so options of the
// previous slave do not carry over.
SlaveFields newSlaveFields(const SlaveFields &previous, int address)
{
    SlaveFields f;
    f.address = QString::number(address);
    f.modbusAddress = previous.modbusAddress;
    return f;
}

} // namespace gw
