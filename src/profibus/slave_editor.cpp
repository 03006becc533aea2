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

} // namespace

std::optional<std::int32_t> fieldNumber(const QString &text) { return gsdToInt32(text); }

SlaveOptionsLayout slaveOptionsLayout(const Variant &variant)
{
    SlaveOptionsLayout l;
    switch (variant.number()) {
    case 0: case 1: case 9: case 10:
        l.idModbusShown = true;
        l.modbusTimeoutCaption = 320;
        break;
    case 2:
        l.modbusTimeoutCaption = 321;
        l.profiTimeoutShown = false;
        break;
    case 3:
        l.modbusTimeoutCaption = 322;
        l.profiTimeoutShown = false;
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
    case 8: case 11: case 12: case 13:
        l.modbusTimeoutShown = false;
        break;
    default: // 6, 14
        break;
    }
    return l;
}

SlaveEditor::SlaveEditor(const LanguageTable &texts, Variant variant, UserPrompt &prompt)
    : m_texts(texts), m_variant(variant), m_prompt(prompt)
{
}

bool SlaveEditor::open(const SlaveInput &input, SlaveFields &fields)
{
    m_model.reset();
    if (input.New_Dev)
        fields.E_ID = QStringLiteral("1");
    auto model = std::make_unique<TGSD_File>();
    if (!model->parse(input.File_GSD)) {
        m_prompt.error(QStringLiteral("Cannot read the GSD file %1: %2")
                           .arg(QFileInfo(input.File_GSD).filePath(),
                                model->errorString().isEmpty() ? QStringLiteral("the file does not exist")
                                                               : model->errorString()));
        return false;
    }
    m_model = std::move(model);
    if (!m_model->warnings().isEmpty()) {
        QStringList shown = m_model->warnings().mid(0, kWarningsShown);
        if (m_model->warnings().size() > kWarningsShown)
            shown << QStringLiteral("... (%1 more)").arg(m_model->warnings().size() - kWarningsShown);
        m_prompt.warning(QStringLiteral("%1:\n%2").arg(QFileInfo(input.File_GSD).fileName(), shown.join(u'\n')));
    }
    if (!m_model->Sync_Mode_supp) {
        fields.CB_En_Sync = false;
        fields.syncEnabled = false;
    }
    if (!m_model->Freeze_Mode_supp) {
        fields.CB_En_Freeze = false;
        fields.freezeEnabled = false;
    }
    if (!input.New_Dev)
        restore(input);
    m_model->Use_Usr_PRM_Manually = input.App_Use_Usr_PRM_Manually;
    m_model->Len_Usr_PRM_Manually = std::clamp<std::int32_t>(input.App_Len_Usr_PRM_Manually, 0, kGsdManualPrmBytesMax);
    m_model->Data_Usr_PRM_Manually = input.App_Data_Usr_PRM_Manually;
    return true;
}

void SlaveEditor::restore(const SlaveInput &input)
{
    TGSD_File &m = *m_model;
    for (qsizetype i = 0; i < input.List_Mod_Sel.size(); ++i) {
        const TModulo &stored = input.List_Mod_Sel[i];
        if (stored.isManual()) {
            TModule manual;
            manual.Module_Reference = stored.Riferimanto;
            manual.Mod_Name = stored.Desc_Mod;
            manual.Len_Config = std::clamp<std::int32_t>(stored.Len_Conf_Mod, 0, kGsdConfigBytes);
            manual.Config = stored.Data_Conf_Mod;
            m.Selected_Modules.push_back(std::move(manual));
            continue;
        }
        const auto copy = m.Copy_Module(m.Get_Index_from_RefNum(stored.Riferimanto));
        if (!copy)
            continue; // the module is no longer in the GSD file
        TModule module = *copy;
        if (i < input.Lista_Prm_Data_Mod.size()
            && input.Lista_Prm_Data_Mod[i].Len_User_Prm_Data == module.Ext_Module_Prm_Data_Len)
            module.Ext_User_Prm_Data_Modify = input.Lista_Prm_Data_Mod[i].User_Prm_Data;
        m.Selected_Modules.push_back(std::move(module));
    }
    const qsizetype n = std::min<qsizetype>(input.Array_Prm_Data_Modify.size(), kGsdPrmBytes);
    for (qsizetype i = 0; i < n; ++i)
        m.Arr_Ext_Prm_Data_Modify[static_cast<size_t>(i)] = static_cast<std::uint8_t>(input.Array_Prm_Data_Modify[i]);
}

// The limit check that fails for `module`: the text of its message, or 0.
int SlaveEditor::insertCheck(const TModule &module) const
{
    const TGSD_File &m = *m_model;
    if (m.Selected_Modules.size() >= m.Max_Module)
        return 327;
    const std::int64_t in = module.Byte_In() + std::int64_t(m.Byte_In_Used());
    const std::int64_t out = module.Byte_Out() + std::int64_t(m.Byte_Out_Used());
    if (m.Max_Input_Len >= 0 && in > m.Max_Input_Len)
        return 328;
    if (m.Max_Output_Len >= 0 && out > m.Max_Output_Len)
        return 329;
    if (m.Max_Data_Len >= 0 && in + out > m.Max_Data_Len)
        return 330;
    return 0;
}

bool SlaveEditor::insertModule(int catalogueIndex)
{
    if (!m_model)
        return false;
    const auto module = m_model->Copy_Module(catalogueIndex);
    if (!module)
        return false;
    if (const int failure = insertCheck(*module)) {
        m_prompt.error(m_texts.text(failure));
        return false;
    }
    m_model->Selected_Modules.push_back(*module);
    return true;
}

void SlaveEditor::insertAll()
{
    if (!m_model)
        return;
    m_model->Selected_Modules.clear();
    for (size_t i = 0; i < m_model->Modules_List.size(); ++i) {
        const TModule &module = m_model->Modules_List[i];
        const int failure = insertCheck(module);
        if (failure == 327) {
            m_prompt.error(m_texts.text(failure));
            continue;
        }
        if (failure) {
            m_prompt.error(m_texts.text(failure));
            return;
        }
        m_model->Selected_Modules.push_back(module);
    }
}

bool SlaveEditor::cancelModule(int slot)
{
    if (!m_model || slot < 0 || slot >= int(m_model->Selected_Modules.size()))
        return false;
    m_model->Selected_Modules.erase(m_model->Selected_Modules.begin() + slot);
    return true;
}

void SlaveEditor::cancelAll()
{
    if (m_model)
        m_model->Selected_Modules.clear();
}

void SlaveEditor::addManualModule(const QString &name, const GsdConfigBytes &config, std::int32_t len)
{
    if (!m_model)
        return;
    TModule module;
    module.Mod_Name = name;
    module.Module_Reference = kManualModuleReference;
    module.Len_Config = std::clamp<std::int32_t>(len, 0, kGsdConfigBytes);
    std::copy_n(config.begin(), module.Len_Config, module.Config.begin());
    m_model->Selected_Modules.push_back(std::move(module));
}

bool SlaveEditor::changeManualModule(int slot, const QString &name, const GsdConfigBytes &config, std::int32_t len)
{
    if (!m_model || slot < 0 || slot >= int(m_model->Selected_Modules.size()))
        return false;
    TModule &module = m_model->Selected_Modules[static_cast<size_t>(slot)];
    if (module.Module_Reference < kManualModuleReference)
        return false;
    module.Mod_Name = name;
    module.Len_Config = std::clamp<std::int32_t>(len, 0, kGsdConfigBytes);
    std::copy_n(config.begin(), module.Len_Config, module.Config.begin());
    module.Ext_Module_Prm_Data_Len = 0;
    module.List_TExt_User_Prm_Data_Ref.clear();
    return true;
}

int SlaveEditor::moveOver(int slot)
{
    if (!m_model || slot < 1 || slot >= int(m_model->Selected_Modules.size()))
        return -1;
    m_model->Move_Module(slot, slot - 1);
    return slot - 1;
}

int SlaveEditor::moveBelow(int slot)
{
    if (!m_model || slot < 0 || slot + 1 >= int(m_model->Selected_Modules.size()))
        return -1;
    m_model->Move_Module(slot, slot + 1);
    return slot + 1;
}

int SlaveEditor::moveTo(int slot, int position)
{
    const int n = m_model ? int(m_model->Selected_Modules.size()) : 0;
    if (slot < 0 || slot >= n || position < 0 || position >= n || position == slot)
        return -1;
    m_model->Move_Module(slot, position);
    return position;
}

void SlaveEditor::setUseManualPrm(bool use)
{
    if (m_model)
        m_model->Use_Usr_PRM_Manually = use;
}

void SlaveEditor::setManualPrm(std::int32_t len, const std::uint8_t *bytes)
{
    if (!m_model)
        return;
    m_model->Len_Usr_PRM_Manually = std::clamp<std::int32_t>(len, 0, kGsdManualPrmBytesMax);
    m_model->Data_Usr_PRM_Manually.fill(0);
    std::copy_n(bytes, m_model->Len_Usr_PRM_Manually, m_model->Data_Usr_PRM_Manually.begin());
}

QString SlaveEditor::manualLengthLabel() const
{
    return m_texts.text(263) + QString::number(m_model ? m_model->Len_Usr_PRM_Manually : 0);
}

QString SlaveEditor::manualBytesLabel() const
{
    QStringList bytes;
    if (m_model)
        for (int i = 0; i < m_model->Len_Usr_PRM_Manually; ++i)
            bytes << hex0x(m_model->Data_Usr_PRM_Manually[static_cast<size_t>(i)]);
    return m_texts.text(264) + bytes.join(QStringLiteral(", "));
}

// ---------------------------------------------------------------------------
// Parameter pages

const TExt_User_Prm_Data_Ref *SlaveEditor::reference(PrmPage page, int slot, int row) const
{
    if (!m_model || row < 0)
        return nullptr;
    const QList<TExt_User_Prm_Data_Ref> *refs = nullptr;
    if (page == PrmPage::User) {
        refs = &m_model->List_TExt_User_Prm_Data_Ref;
    } else {
        if (slot < 0 || slot >= int(m_model->Selected_Modules.size()))
            return nullptr;
        refs = &m_model->Selected_Modules[static_cast<size_t>(slot)].List_TExt_User_Prm_Data_Ref;
    }
    return row < refs->size() ? &refs->at(row) : nullptr;
}

const TExtUserPrmData *SlaveEditor::definition(PrmPage page, int slot, int row) const
{
    const TExt_User_Prm_Data_Ref *ref = reference(page, slot, row);
    return ref ? m_model->Get_ExtUserPrmData(ref->Ref_Prm_Data) : nullptr;
}

QString SlaveEditor::currentValue(PrmPage page, int slot, int row) const
{
    const TExt_User_Prm_Data_Ref *ref = reference(page, slot, row);
    const TExtUserPrmData *def = definition(page, slot, row);
    if (!ref || !def)
        return {};
    const std::int64_t v = page == PrmPage::User
        ? m_model->Get_Value_User_Prm_Modify(*ref, *def)
        : m_model->Get_Value_Prm_Modify(m_model->Selected_Modules[static_cast<size_t>(slot)], *ref, *def);
    return QString::number(v);
}

QList<PrmRow> SlaveEditor::parameterRows(PrmPage page, int slot) const
{
    QList<PrmRow> rows;
    for (int row = 0;; ++row) {
        const TExt_User_Prm_Data_Ref *ref = reference(page, slot, row);
        if (!ref)
            break;
        PrmRow r;
        r.byteStart = ref->Byte_Start;
        if (const TExtUserPrmData *def = definition(page, slot, row)) {
            r.defined = true;
            switch (def->Data_Type_Value) {
            case GsdBit:
                r.type = m_texts.text(336) + QStringLiteral("(%1)").arg(def->StartBit);
                break;
            case GsdBitArea:
                r.type = m_texts.text(337) + QStringLiteral("(%1-%2)").arg(def->StartBit).arg(def->StopBit);
                break;
            case GsdSigned8: case GsdUnsigned8: case GsdSigned16:
            case GsdUnsigned16: case GsdSigned32: case GsdUnsigned32:
                r.type = m_texts.text(338 + def->Data_Type_Value - GsdSigned8);
                break;
            default:
                break;
            }
            r.name = def->Ext_User_Prm_Data_Name;
            r.value = currentValue(page, slot, row);
            if (def->Prm_Text_Ref != 0)
                r.valueText = m_model->Get_PrmText(def->Prm_Text_Ref, r.value.toInt());
        }
        rows << r;
    }
    return rows;
}

QList<int> SlaveEditor::rawBytes(PrmPage page, int slot) const
{
    QList<int> bytes;
    if (!m_model)
        return bytes;
    const GsdPrmBytes *data = nullptr;
    int len = 0;
    if (page == PrmPage::User) {
        if (m_model->Use_Usr_PRM_Manually) {
            data = &m_model->Data_Usr_PRM_Manually;
            len = m_model->Len_Usr_PRM_Manually;
        } else {
            data = &m_model->Arr_Ext_Prm_Data_Modify;
            len = m_model->Len_Ext_Prm_Data_Const;
        }
    } else if (slot >= 0 && slot < int(m_model->Selected_Modules.size())) {
        const TModule &module = m_model->Selected_Modules[static_cast<size_t>(slot)];
        data = &module.Ext_User_Prm_Data_Modify;
        len = module.Ext_Module_Prm_Data_Len;
    }
    if (data)
        for (int i = 0; i < std::clamp(len, 0, kGsdPrmBytes); ++i)
            bytes << (*data)[static_cast<size_t>(i)];
    return bytes;
}

int SlaveEditor::highlightedByte(PrmPage page, int slot, int row) const
{
    const TExt_User_Prm_Data_Ref *ref = reference(page, slot, row);
    return ref ? ref->Byte_Start : -1;
}

QList<std::pair<std::int64_t, QString>> SlaveEditor::valueList(PrmPage page, int slot, int row) const
{
    QList<std::pair<std::int64_t, QString>> list;
    const TExtUserPrmData *def = definition(page, slot, row);
    if (!def)
        return list;
    if (def->Len_Allowed_Values > 0) {
        for (int i = 0; i < std::min<int>(def->Len_Allowed_Values, kGsdAllowedValuesMax); ++i) {
            const std::int32_t v = def->Allowed_Values[static_cast<size_t>(i)];
            list.append({v, m_model->Get_PrmText(def->Prm_Text_Ref, v)});
        }
        return list;
    }
    // Walk the texts, never the range: a range can span four thousand million
    // values. A later text of the same value wins, as in Get_PrmText.
    std::map<std::int64_t, QString> texts;
    for (const TPrmText &t : m_model->PrmList_List)
        if (t.Reference_Number == def->Prm_Text_Ref)
            for (const TPrmText_Value &v : t.ListPrmTextValue)
                if (v.Prm_Data_Value >= def->Min_Value && v.Prm_Data_Value <= def->Max_Value)
                    texts[v.Prm_Data_Value] = v.Prm_Data_Text;
    for (const auto &[value, text] : texts)
        if (!text.isEmpty())
            list.append({value, text});
    return list;
}

bool SlaveEditor::writeValue(PrmPage page, int slot, int row, std::int64_t value)
{
    const TExt_User_Prm_Data_Ref *ref = reference(page, slot, row);
    const TExtUserPrmData *def = definition(page, slot, row);
    if (!ref || !def)
        return false;
    bool allowed = false;
    if (def->Len_Allowed_Values > 0) {
        for (int i = 0; i < std::min<int>(def->Len_Allowed_Values, kGsdAllowedValuesMax); ++i)
            allowed = allowed || def->Allowed_Values[static_cast<size_t>(i)] == value;
    } else {
        allowed = def->Min_Value <= value && value <= def->Max_Value;
    }
    if (!allowed)
        return false;
    // The reference lives in the list the setter may not touch; copy it first.
    const TExt_User_Prm_Data_Ref r = *ref;
    const TExtUserPrmData d = *def;
    if (page == PrmPage::User)
        m_model->Set_Value_User_Prm_Modify(value, r, d);
    else
        m_model->Set_Value_Prm_Modify(value, m_model->Selected_Modules[static_cast<size_t>(slot)], r, d);
    return true;
}

bool SlaveEditor::apply(PrmPage page, int slot, int row, const QString &newValue)
{
    const auto value = gsdToInt64(newValue);
    return value && writeValue(page, slot, row, *value);
}

bool SlaveEditor::applyDefault(PrmPage page, int slot, int row)
{
    const TExtUserPrmData *def = definition(page, slot, row);
    return def && writeValue(page, slot, row, def->Default_Value);
}

// ---------------------------------------------------------------------------
// First page

QStringList SlaveEditor::summary() const
{
    QStringList s;
    if (!m_model)
        return {m_texts.text(213), m_texts.text(214), m_texts.text(215), m_texts.text(978),
                m_texts.text(216) + QStringLiteral("0"), m_texts.text(217)};
    const TGSD_File &m = *m_model;
    QStringList prm;
    for (const TModule &module : m.Selected_Modules)
        for (int i = 0; i < std::clamp(module.Ext_Module_Prm_Data_Len, 0, kGsdPrmBytes); ++i)
            prm << hex0x(module.Ext_User_Prm_Data_Modify[static_cast<size_t>(i)]);
    s << m_texts.text(213) + m.Model_Name << m_texts.text(214) + m.Vendor_Name
      << m_texts.text(215) + QStringLiteral("0x") + QStringLiteral("%1").arg(m.Ident_Number, 4, 16, QLatin1Char('0')).toUpper()
      << m_texts.text(978) + QFileInfo(m.NameFile_GSD).fileName()
      << m_texts.text(216) + QString::number(m.Max_User_Prm_Data_Len)
      << m_texts.text(217) + prm.join(QStringLiteral(", "));
    return s;
}

QList<std::int32_t> SlaveEditor::limits() const
{
    if (!m_model)
        return {0, 0, 0, 0};
    return {m_model->Max_Input_Len, m_model->Max_Output_Len, m_model->Max_Data_Len, m_model->Max_Module};
}

QStringList SlaveEditor::catalogueRow(int index) const
{
    if (!m_model || index < 0 || index >= int(m_model->Modules_List.size()))
        return {};
    const TModule &module = m_model->Modules_List[static_cast<size_t>(index)];
    const QString prm = module.Ext_Module_Prm_Data_Len > 0
        ? m_texts.text(335) + QStringLiteral("(%1)").arg(module.Ext_Module_Prm_Data_Len)
        : m_texts.text(334);
    return {module.Mod_Name, QString::number(module.Byte_In()), QString::number(module.Byte_Out()), prm};
}

QStringList SlaveEditor::selectedRow(int slot) const
{
    if (!m_model || slot < 0 || slot >= int(m_model->Selected_Modules.size()))
        return {};
    const TModule &module = m_model->Selected_Modules[static_cast<size_t>(slot)];
    const QString prm = module.Ext_Module_Prm_Data_Len > 0
        ? m_texts.text(335) + QStringLiteral("(%1)").arg(module.Ext_Module_Prm_Data_Len)
        : m_texts.text(334);
    return {QString::number(slot + 1), module.Mod_Name, QString::number(module.Byte_In()),
            QString::number(module.Byte_Out()), prm, QString(), QString()};
}

// ---------------------------------------------------------------------------
// OK

bool SlaveEditor::Controllo_Dati(const SlaveFields &fields) const
{
    const std::int32_t id = fieldNumber(fields.E_ID).value_or(1000);
    if (id < 0 || id > 126) {
        m_prompt.error(m_texts.text(333));
        return false;
    }
    // The other-side address is stored as a number; a text that is not one
    // would be stored as 0 without a word.
    if (slaveOptionsLayout(m_variant).idModbusShown && !fieldNumber(fields.E_ID_Modbus)) {
        m_prompt.error(QStringLiteral("%1: \"%2\" is not a number").arg(m_texts.text(205).trimmed(), fields.E_ID_Modbus));
        return false;
    }
    if (!m_model || m_model->Selected_Modules.empty())
        m_prompt.warning(m_texts.text(331));
    if (fields.CB_En_Modbus_TO) {
        const std::int32_t to = fieldNumber(fields.E_TO_Modbus).value_or(9000000);
        if (to < 100 || to > 8000000) {
            m_prompt.warning(m_texts.text(332));
            return false;
        }
    }
    if (fields.CB_SendBroadcast && m_model && m_model->Byte_In_Used() != 0) {
        m_prompt.warning(m_texts.text(876));
        return false;
    }
    return true;
}

void SlaveEditor::fillDevice(Device &d, const SlaveFields &fields) const
{
    const int variant = m_variant.number();
    d.ID = fieldNumber(fields.E_ID).value_or(0);
    d.ID_Modbus = fieldNumber(fields.E_ID_Modbus).value_or(0);
    d.Ena_Sync = fields.CB_En_Sync ? 1 : 0;
    d.Ena_Freeze = fields.CB_En_Freeze ? 1 : 0;
    d.Reset_Data_PROFI = fields.CB_En_PROFI_TO && variant != 2 && variant != 3 ? 1 : 0;
    d.Reset_Data_Modbus = fields.CB_En_Modbus_TO && variant != 3 ? 1 : 0;
    d.TO_Modbus = fieldNumber(fields.E_TO_Modbus).value_or(1000);
    d.Mod_Conf_readed_from_Slave = fields.CB_Read_Mod_Conf;
    d.Send_in_Broadcast = fields.CB_SendBroadcast;
    if (!m_model)
        return;
    const TGSD_File &m = *m_model;
    d.Nome_GDS = QFileInfo(m.NameFile_GSD).fileName();
    d.Model_N = m.Model_Name;
    d.Vendor_N = m.Vendor_Name;
    d.Index_N = m.Ident_Number;
    d.Prm_Data_Len = m.Max_User_Prm_Data_Len;
    d.Min_Slave_Intervall = m.Min_Slave_Intervall;
    d.Prm_Data.clear();
    d.Prm_Data_Modify.clear();
    for (int i = 0; i < std::clamp(m.Len_Ext_Prm_Data_Const, 0, kGsdPrmBytes); ++i) {
        d.Prm_Data << m.Arr_Ext_Prm_Data_Const[static_cast<size_t>(i)];
        d.Prm_Data_Modify << m.Arr_Ext_Prm_Data_Modify[static_cast<size_t>(i)];
    }
    d.Num_Inp = m.Byte_In_Used();
    d.Num_Out = m.Byte_Out_Used();
    d.Mod_Sel.clear();
    d.Prm_Data_Module.clear();
    for (const TModule &module : m.Selected_Modules) {
        TModulo sel;
        sel.Riferimanto = module.Module_Reference;
        if (module.Module_Reference >= kManualModuleReference) {
            sel.Desc_Mod = module.Mod_Name;
            sel.Len_Conf_Mod = std::clamp(module.Len_Config, 0, kGsdConfigBytes);
            std::copy_n(module.Config.begin(), sel.Len_Conf_Mod, sel.Data_Conf_Mod.begin());
        }
        d.Mod_Sel << sel;
        Modulo_Prm_Data prm;
        prm.Len_User_Prm_Data = std::clamp(module.Ext_Module_Prm_Data_Len, 0, kGsdPrmBytes);
        std::copy_n(module.Ext_User_Prm_Data_Modify.begin(), prm.Len_User_Prm_Data, prm.User_Prm_Data.begin());
        d.Prm_Data_Module << prm;
    }
    d.Use_Usr_PRM_Manually = m.Use_Usr_PRM_Manually;
    d.Len_Usr_PRM_Manually = m.Len_Usr_PRM_Manually;
    d.Data_Usr_PRM_Manually = m.Data_Usr_PRM_Manually;
}

// ---------------------------------------------------------------------------

SlaveInput slaveInputFor(const Device &device, const QString &gsdFile)
{
    SlaveInput in;
    in.File_GSD = gsdFile;
    in.New_Dev = false;
    in.List_Mod_Sel = device.Mod_Sel;
    in.Lista_Prm_Data_Mod = device.Prm_Data_Module;
    in.Array_Prm_Data = device.Prm_Data;
    in.Array_Prm_Data_Modify = device.Prm_Data_Modify;
    in.App_Use_Usr_PRM_Manually = device.Use_Usr_PRM_Manually;
    in.App_Len_Usr_PRM_Manually = device.Len_Usr_PRM_Manually;
    in.App_Data_Usr_PRM_Manually = device.Data_Usr_PRM_Manually;
    return in;
}

SlaveFields slaveFieldsFor(const Device &device, const Variant &variant)
{
    SlaveFields f;
    f.E_ID = QString::number(device.ID);
    f.E_ID_Modbus = QString::number(device.ID_Modbus);
    f.CB_Read_Mod_Conf = device.Mod_Conf_readed_from_Slave;
    f.CB_SendBroadcast = device.Send_in_Broadcast;
    f.CB_En_Sync = device.Ena_Sync == 1;
    f.CB_En_Freeze = device.Ena_Freeze == 1;
    f.CB_En_PROFI_TO = device.Reset_Data_PROFI == 1 && variant.number() != 2 && variant.number() != 3;
    f.CB_En_Modbus_TO = device.Reset_Data_Modbus == 1;
    f.E_TO_Modbus = QString::number(device.TO_Modbus);
    return f;
}

SlaveFields newSlaveFields(const SlaveFields &previous)
{
    SlaveFields f;
    f.E_ID = previous.E_ID;
    f.E_ID_Modbus = previous.E_ID_Modbus;
    return f;
}

} // namespace gw
