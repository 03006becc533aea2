#include "profibus/gsd_json.h"

#include <QJsonArray>

#include <algorithm>

namespace gw {

namespace {

template <typename Bytes>
QJsonArray byteArray(const Bytes &bytes, std::int32_t len)
{
    QJsonArray a;
    const auto n = std::clamp<std::int32_t>(len, 0, std::int32_t(bytes.size()));
    for (std::int32_t i = 0; i < n; ++i)
        a.append(int(bytes[static_cast<size_t>(i)]));
    return a;
}

QJsonArray references(const QList<TExt_User_Prm_Data_Ref> &refs)
{
    QJsonArray a;
    for (const TExt_User_Prm_Data_Ref &r : refs)
        a.append(QJsonObject{{QStringLiteral("Byte_Start"), r.Byte_Start}, {QStringLiteral("Ref_Prm_Data"), r.Ref_Prm_Data}});
    return a;
}

QJsonObject module(const TModule &m)
{
    return QJsonObject{
        {QStringLiteral("Mod_Name"), m.Mod_Name},
        {QStringLiteral("Module_Reference"), m.Module_Reference},
        {QStringLiteral("Config"), byteArray(m.Config, m.Len_Config)},
        {QStringLiteral("Byte_In"), m.Byte_In()},
        {QStringLiteral("Byte_Out"), m.Byte_Out()},
        {QStringLiteral("Ext_Module_Prm_Data_Len"), m.Ext_Module_Prm_Data_Len},
        {QStringLiteral("Ext_User_Prm_Data_Const"), byteArray(m.Ext_User_Prm_Data_Const, m.Ext_Module_Prm_Data_Len)},
        {QStringLiteral("List_TExt_User_Prm_Data_Ref"), references(m.List_TExt_User_Prm_Data_Ref)},
    };
}

QJsonObject prmText(const TPrmText &t)
{
    QJsonArray values;
    for (const TPrmText_Value &v : t.ListPrmTextValue)
        values.append(QJsonObject{{QStringLiteral("Prm_Data_Value"), v.Prm_Data_Value},
                                  {QStringLiteral("Prm_Data_Text"), v.Prm_Data_Text}});
    return QJsonObject{{QStringLiteral("Reference_Number"), t.Reference_Number},
                       {QStringLiteral("ListPrmTextValue"), values}};
}

QJsonObject definition(const TExtUserPrmData &d)
{
    QJsonArray allowed;
    for (int i = 0; i < std::min<int>(d.Len_Allowed_Values, kGsdAllowedValuesMax); ++i)
        allowed.append(d.Allowed_Values[static_cast<size_t>(i)]);
    return QJsonObject{
        {QStringLiteral("Reference_Number"), d.Reference_Number},
        {QStringLiteral("Ext_User_Prm_Data_Name"), d.Ext_User_Prm_Data_Name},
        {QStringLiteral("Data_Type_Value"), d.Data_Type_Value},
        {QStringLiteral("Default_Value"), qint64(d.Default_Value)},
        {QStringLiteral("Min_Value"), qint64(d.Min_Value)},
        {QStringLiteral("Max_Value"), qint64(d.Max_Value)},
        {QStringLiteral("Len_Allowed_Values"), int(d.Len_Allowed_Values)},
        {QStringLiteral("Allowed_Values"), allowed},
        {QStringLiteral("Prm_Text_Ref"), d.Prm_Text_Ref},
        {QStringLiteral("Changeable"), d.Changeable},
        {QStringLiteral("Visible"), d.Visible},
        {QStringLiteral("StartBit"), int(d.StartBit)},
        {QStringLiteral("StopBit"), int(d.StopBit)},
    };
}

} // namespace

QJsonObject gsdToJson(const TGSD_File &g)
{
    QJsonObject o;
    const auto set = [&o](const char *name, const QJsonValue &v) { o.insert(QLatin1StringView(name), v); };
    set("Vendor_Name", g.Vendor_Name);
    set("Model_Name", g.Model_Name);
    set("Revision", g.Revision);
    set("Ident_Number", int(g.Ident_Number));
    set("GSD_Revision", int(g.GSD_Revision));
    set("Revision_Number", int(g.Revision_Number));
    set("Protocol_Ident", int(g.Protocol_Ident));
    set("Station_Type", int(g.Station_Type));
    set("Hardware_Release", g.Hardware_Release);
    set("Software_Release", g.Software_Release);
    set("Min_Slave_Intervall", int(g.Min_Slave_Intervall));
    set("Max_Module", int(g.Max_Module));
    set("Max_Input_Len", g.Max_Input_Len);
    set("Max_Output_Len", g.Max_Output_Len);
    set("Max_Data_Len", g.Max_Data_Len);
    set("Max_User_Prm_Data_Len", int(g.Max_User_Prm_Data_Len));
    set("FMS_supp", int(g.FMS_supp));
    set("supp__9600", g.supp__9600);
    set("supp_19200", g.supp_19200);
    set("supp_31K25", g.supp_31K25);
    set("supp_45K45", g.supp_45K45);
    set("supp_93K75", g.supp_93K75);
    set("supp_187K5", g.supp_187K5);
    set("supp__500K", g.supp__500K);
    set("supp___1M5", g.supp___1M5);
    set("supp____3M", g.supp____3M);
    set("supp____6M", g.supp____6M);
    set("supp___12M", g.supp___12M);
    set("MaxTsdr__9600", int(g.MaxTsdr__9600));
    set("MaxTsdr_19200", int(g.MaxTsdr_19200));
    set("MaxTsdr_31K25", int(g.MaxTsdr_31K25));
    set("MaxTsdr_45K45", int(g.MaxTsdr_45K45));
    set("MaxTsdr_93K75", int(g.MaxTsdr_93K75));
    set("MaxTsdr_187K5", int(g.MaxTsdr_187K5));
    set("MaxTsdr__500K", int(g.MaxTsdr__500K));
    set("MaxTsdr___1M5", int(g.MaxTsdr___1M5));
    set("MaxTsdr____3M", int(g.MaxTsdr____3M));
    set("MaxTsdr____6M", int(g.MaxTsdr____6M));
    set("MaxTsdr___12M", int(g.MaxTsdr___12M));
    set("Freeze_Mode_supp", g.Freeze_Mode_supp);
    set("Sync_Mode_supp", g.Sync_Mode_supp);
    set("Auto_Baud_supp", g.Auto_Baud_supp);
    set("Set_Slave_Add_supp", g.Set_Slave_Add_supp);
    set("Fail_Safe", g.Fail_Safe);
    set("Len_Ext_Prm_Data_Const", g.Len_Ext_Prm_Data_Const);
    set("Arr_Ext_Prm_Data_Const", byteArray(g.Arr_Ext_Prm_Data_Const, g.Len_Ext_Prm_Data_Const));
    set("List_TExt_User_Prm_Data_Ref", references(g.List_TExt_User_Prm_Data_Ref));

    QJsonArray modules;
    for (const TModule &m : g.Modules_List)
        modules.append(module(m));
    set("Modules_List", modules);

    QJsonArray texts;
    for (const TPrmText &t : g.PrmList_List)
        texts.append(prmText(t));
    set("PrmList_List", texts);

    QJsonArray definitions;
    for (const TExtUserPrmData &d : g.ExtUserPrmData_List)
        definitions.append(definition(d));
    set("ExtUserPrmData_List", definitions);

    set("warnings", QJsonArray::fromStringList(g.warnings()));
    return o;
}

} // namespace gw
