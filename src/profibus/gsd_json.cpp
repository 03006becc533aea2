/*
 * Turns a decoded GsdFile into one JSON object. gsdToJson writes the scalar fields under fixed
 * keys and passes the nested lists to small helpers, which build arrays in the order of the
 * model's lists and share no state. Links between the tables stay plain numbers: a reference
 * carries a definition number and a definition carries a text list number, so whoever reads the
 * JSON has to look them up. Stored lengths go out unchanged, while byte arrays are cut to the
 * storage behind them.
 */
#include "profibus/gsd_json.h"

#include <QJsonArray>

#include <algorithm>

namespace gw {

namespace {

// The stored length may disagree with the container, so it is clamped to 0..size before indexing:
// a length of 5 over three bytes gives three numbers, and -1 gives an empty array.
template <typename Bytes> QJsonArray byteArray(const Bytes &bytes, std::int32_t len)
{
    QJsonArray a;
    const auto n = std::clamp<std::int32_t>(len, 0, std::int32_t(bytes.size()));
    for (std::int32_t i = 0; i < n; ++i)
        a.append(int(bytes[static_cast<size_t>(i)]));
    return a;
}

// Order and duplicates are kept. The definition number is not checked against the definitions, so
// a reference to an absent one still appears.
QJsonArray references(const QList<ParameterReference> &refs)
{
    QJsonArray a;
    for (const ParameterReference &r : refs)
        a.append(QJsonObject{{QStringLiteral("Byte_Start"), r.byteStart},
                             {QStringLiteral("Ref_Prm_Data"), r.definitionNumber}});
    return a;
}

// Ext_Module_Prm_Data_Len is the raw prmLength. It can exceed the number of entries in
// Ext_User_Prm_Data_Const, because byteArray cuts only the array.
QJsonObject module(const GsdModule &m)
{
    return QJsonObject{
        {QStringLiteral("Mod_Name"), m.name},
        {QStringLiteral("Module_Reference"), m.moduleReference},
        {QStringLiteral("Config"), byteArray(m.configBytes(), m.configLength)},
        {QStringLiteral("Byte_In"), m.inputBytes()},
        {QStringLiteral("Byte_Out"), m.outputBytes()},
        {QStringLiteral("Ext_Module_Prm_Data_Len"), m.prmLength},
        {QStringLiteral("Ext_User_Prm_Data_Const"), byteArray(m.defaultPrmBytes, m.prmLength)},
        {QStringLiteral("List_TExt_User_Prm_Data_Ref"), references(m.prmReferences)},
    };
}

// The texts form an array of value and text pairs instead of an object keyed by value, so their
// order and any repeated value survive.
QJsonObject prmText(const ParameterTextList &t)
{
    QJsonArray values;
    for (const ParameterText &v : t.texts)
        values.append(QJsonObject{{QStringLiteral("Prm_Data_Value"), v.value}, {QStringLiteral("Prm_Data_Text"), v.text}});
    return QJsonObject{{QStringLiteral("Reference_Number"), t.number}, {QStringLiteral("ListPrmTextValue"), values}};
}

QJsonObject definition(const ParameterDefinition &d)
{
    QJsonArray allowed;
    // The smaller of the count and kGsdAllowedValuesMax bounds the index into allowedValues.
    // Len_Allowed_Values below still reports the count itself.
    for (int i = 0; i < std::min<int>(d.allowedValueCount, kGsdAllowedValuesMax); ++i)
        allowed.append(d.allowedValues[static_cast<size_t>(i)]);
    // The casts to qint64 and int select one QJsonValue constructor. An unsigned int, for example,
    // would be ambiguous between the bool, int, double and qint64 ones.
    return QJsonObject{
        {QStringLiteral("Reference_Number"), d.number},
        {QStringLiteral("Ext_User_Prm_Data_Name"), d.name},
        {QStringLiteral("Data_Type_Value"), d.dataType},
        {QStringLiteral("Default_Value"), qint64(d.defaultValue)},
        {QStringLiteral("Min_Value"), qint64(d.minValue)},
        {QStringLiteral("Max_Value"), qint64(d.maxValue)},
        {QStringLiteral("Len_Allowed_Values"), int(d.allowedValueCount)},
        {QStringLiteral("Allowed_Values"), allowed},
        {QStringLiteral("Prm_Text_Ref"), d.textListNumber},
        {QStringLiteral("Changeable"), d.changeable},
        {QStringLiteral("Visible"), d.visible},
        {QStringLiteral("StartBit"), int(d.startBit)},
        {QStringLiteral("StopBit"), int(d.stopBit)},
    };
}

} // namespace

QJsonObject gsdToJson(const GsdFile &g)
{
    QJsonObject o;
    // Inserting under a key that exists replaces its value, so each name may be used once.
    // QJsonObject sorts its keys, which means the order of the calls does not show in the output.
    // The runs of underscores in the keys differ from name to name and are part of the key a
    // reader must match.
    const auto set = [&o](const char *name, const QJsonValue &v) { o.insert(QLatin1StringView(name), v); };
    set("Vendor_Name", g.vendorName);
    set("Model_Name", g.modelName);
    set("Revision", g.revision);
    set("Ident_Number", int(g.identNumber));
    set("GSD_Revision", int(g.gsdRevision));
    set("Revision_Number", int(g.revisionNumber));
    set("Protocol_Ident", int(g.protocolIdent));
    set("Station_Type", int(g.stationType));
    set("Hardware_Release", g.hardwareRelease);
    set("Software_Release", g.softwareRelease);
    set("Min_Slave_Intervall", int(g.minSlaveInterval));
    set("Max_Module", int(g.maxModules));
    set("Max_Input_Len", g.maxInputLen);
    set("Max_Output_Len", g.maxOutputLen);
    set("Max_Data_Len", g.maxDataLen);
    set("Max_User_Prm_Data_Len", int(g.maxUserPrmDataLen));
    set("FMS_supp", int(g.fmsSupported));
    set("supp__9600", g.supports9600);
    set("supp_19200", g.supports19200);
    set("supp_31K25", g.supports31K25);
    set("supp_45K45", g.supports45K45);
    set("supp_93K75", g.supports93K75);
    set("supp_187K5", g.supports187K5);
    set("supp__500K", g.supports500K);
    set("supp___1M5", g.supports1M5);
    set("supp____3M", g.supports3M);
    set("supp____6M", g.supports6M);
    set("supp___12M", g.supports12M);
    set("MaxTsdr__9600", int(g.maxTsdr9600));
    set("MaxTsdr_19200", int(g.maxTsdr19200));
    set("MaxTsdr_31K25", int(g.maxTsdr31K25));
    set("MaxTsdr_45K45", int(g.maxTsdr45K45));
    set("MaxTsdr_93K75", int(g.maxTsdr93K75));
    set("MaxTsdr_187K5", int(g.maxTsdr187K5));
    set("MaxTsdr__500K", int(g.maxTsdr500K));
    set("MaxTsdr___1M5", int(g.maxTsdr1M5));
    set("MaxTsdr____3M", int(g.maxTsdr3M));
    set("MaxTsdr____6M", int(g.maxTsdr6M));
    set("MaxTsdr___12M", int(g.maxTsdr12M));
    set("Freeze_Mode_supp", g.freezeModeSupported);
    set("Sync_Mode_supp", g.syncModeSupported);
    set("Auto_Baud_supp", g.autoBaudSupported);
    set("Set_Slave_Add_supp", g.setSlaveAddressSupported);
    set("Fail_Safe", g.failSafe);
    set("Len_Ext_Prm_Data_Const", g.userPrmLength);
    set("Arr_Ext_Prm_Data_Const", byteArray(g.defaultUserPrmBytes, g.userPrmLength));
    set("List_TExt_User_Prm_Data_Ref", references(g.prmReferences));

    QJsonArray modules;
    for (const GsdModule &m : g.modules)
        modules.append(module(m));
    set("Modules_List", modules);

    QJsonArray texts;
    for (const ParameterTextList &t : g.textLists)
        texts.append(prmText(t));
    set("PrmList_List", texts);

    // The Reference_Number of an entry is what Ref_Prm_Data in the reference lists is compared
    // with, and its Prm_Text_Ref points in the same way into PrmList_List above.
    QJsonArray definitions;
    for (const ParameterDefinition &d : g.definitions)
        definitions.append(definition(d));
    set("ExtUserPrmData_List", definitions);

    set("warnings", QJsonArray::fromStringList(g.warnings()));
    return o;
}

} // namespace gw
