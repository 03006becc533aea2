/*
 * Describes the Set Communication form as data, groups of fields bound to pargen.xml elements, and
 * lists the values a reader of that form would see. commForm() puts the groups of a variant
 * together from small builders, and each field carries its element, its caption, an optional gate
 * box and the condition under which it shows. shownParameters() walks that description with a
 * lookup function from element name to value, which commFileValues() can supply from a file.
 * Conditions, gates and secrets are settled during that walk, so form and list follow one
 * description.
 */
#include "comm/comm_form.h"

#include "app/language_table.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"

#include <QMap>

namespace gw {

namespace {

using K = FieldKind;

// captionText is a language table index. It is -1 where the caption comes from withCaption() or
// from the box of gated().
CommField field(K kind, const char *objectName, int captionText, const QString &element, int maxLength = 0)
{
    CommField f;
    f.kind = kind;
    f.objectName = QLatin1String(objectName);
    f.captionText = captionText;
    f.element = element;
    f.maxLength = maxLength;
    return f;
}

// The default of 10 characters holds 4294967295, the highest Modbus_Answer_Delay that passes the
// checks.
CommField number(const char *objectName, int captionText, const char *element, int maxLength = 10)
{
    return field(K::Number, objectName, captionText, QLatin1String(element), maxLength);
}

CommField lowerCaseText(const char *objectName, int captionText, const char *element, int maxLength = 32767)
{
    return field(K::LowerCaseText, objectName, captionText, QLatin1String(element), maxLength);
}

CommField choice(const char *objectName, int captionText, const char *element, ChoiceList list)
{
    CommField f = field(K::Choice, objectName, captionText, QLatin1String(element));
    f.list = list;
    return f;
}

CommField check(const char *objectName, int captionText, const QString &element)
{
    return field(K::Check, objectName, captionText, element);
}

// One field stands for four elements. Only their common prefix and suffix are kept here;
// CommField::elements() builds the full names.
CommField address(const QString &objectName, int captionText, const char *element, const char *suffix = "")
{
    CommField f = field(K::Address, "", captionText, QLatin1String(element));
    // Set afterwards because field() takes a const char *, while this name is put together at run
    // time.
    f.objectName = objectName;
    f.elementSuffix = QLatin1String(suffix);
    return f;
}

// Puts a check box in front of a field. The box has an element of its own, and while that is not
// 1, shownParameters() lists the box as "No" and leaves out the field's value.
CommField gated(CommField f, const QString &boxName, int boxCaption, const char *boxElement)
{
    f.gateObjectName = boxName;
    f.gateCaptionText = boxCaption;
    f.gateElement = QLatin1String(boxElement);
    return f;
}

CommField withCaption(CommField f, const char *caption)
{
    // A negative index makes text() fall back to the field's own caption.
    f.captionText = -1;
    f.caption = QLatin1String(caption);
    return f;
}

CommGroup group(const char *objectName, int titleText, QList<CommField> fields)
{
    CommGroup g;
    g.objectName = QLatin1String(objectName);
    g.titleText = titleText;
    g.fields = std::move(fields);
    return g;
}

// IP address, mask, gateway box and gateway address of an Ethernet port.
QList<CommField> addressBlock(const QString &prefix, const char *gatewayBox)
{
    // The prefix changes only the object names; every caller binds the same Eth_ elements. The
    // gateway address has caption -1 because its box brings caption 53.
    return {address(prefix + QStringLiteral("AddressEdit"), 51, "Eth_IP"),
            address(prefix + QStringLiteral("MaskEdit"), 52, "Eth_SM"),
            gated(address(prefix + QStringLiteral("GatewayEdit"), -1, "Eth_GAT"), QLatin1String(gatewayBox), 53,
                  "Eth_EN_GAT")};
}

// The fields of `fields` placed in the part `section`, shown while `when` holds.
QList<CommField> inSection(QList<CommField> fields, const char *section, const FieldCondition &when)
{
    // The list came in by value, so the caller's fields stay as they were.
    for (CommField &f : fields) {
        f.section = QLatin1String(section);
        f.shownWhen = when;
    }
    return fields;
}

// The element is a parameter because variant 7 keeps the type in BACnet_Type and variant 9 in
// BACnet_Master_Type.
CommGroup bacnetTypeGroup(const char *element)
{
    // With title index -1, groupTitle() takes the title set below.
    CommGroup g = group("bacnetTypeGroup", -1,
                        {withCaption(choice("bacnetTypeCombo", -1, element, ChoiceList::BacnetType), "Type")});
    g.title = QStringLiteral(" BACnet Type ");
    return g;
}

// Holds when BACnet_Type reads as 1. The last member, negate, turns the result round.
const FieldCondition kMstpChosen{QStringLiteral("BACnet_Type"), kBacnetMstp, false};

// The MS/TP group shows only for that type. The address group shows for both, but for MS/TP it
// changes its title and drops the fields that belong to BACnet/IP.
QList<CommGroup> bacnetGroups()
{
    CommGroup mstp = group("bacnetMstpGroup", 972,
                           {lowerCaseText("mstpDeviceNameEdit", 976, "BACnet_Ser_NAME_STA", 15),
                            choice("mstpBaudCombo", 973, "BACnet_Ser_Baudrate", ChoiceList::SerialBaud),
                            choice("mstpParityCombo", 974, "BACnet_Ser_Parity", ChoiceList::MstpParity),
                            number("mstpMacAddressEdit", 975, "BACnet_Ser_ID", 3),
                            number("mstpMaxMasterEdit", 1093, "BACnet_Ser_Max_Master", 3),
                            number("mstpMaxInfoFramesEdit", 1094, "BACnet_Ser_Max_Info_Frames", 3),
                            number("mstpDeviceInstanceEdit", 1095, "BACnet_Ser_DEV_IDE", 7),
                            number("mstpNetworkEdit", 1096, "BACnet_Ser_Network", 5),
                            check("mstpLongDescriptionsCheck", 1097, QLatin1String(CommParameters::kMstpDescLimit))});
    mstp.shownWhen = kMstpChosen;
    // The gateway box and addresses stay outside the conditional section below, so they remain in
    // the form for MS/TP too.
    CommGroup ip = group("bacnetGroup", 398, addressBlock(QStringLiteral("bacnet"), "bacnetGatewayCheck"));
    // Title 48 is the one the plain Ethernet groups use.
    ip.alternateTitleText = 48;
    ip.alternateWhen = kMstpChosen;
    // The exact opposite of kMstpChosen. A type that is not a number counts as not MS/TP, so these
    // fields show and the MS/TP group does not.
    ip.fields += inSection({number("bacnetPortEdit", 54, "Eth_PORT", 5),
                            lowerCaseText("bacnetDeviceNameEdit", 400, "BACnet_Device_Name"),
                            number("bacnetDeviceIdentifierEdit", 401, "BACnet_Device_Identifier", 5),
                            check("bacnetLongDescriptionsCheck", 1090, QStringLiteral("BACnet_Desc_Chars_Limit")),
                            check("bacnetBbmdCheck", 1091, QStringLiteral("BACnet_EN_BBMD")),
                            check("bacnetFdrCheck", 1092, QStringLiteral("BACnet_EN_FDR"))},
                           "bacnetIpOnly", {QStringLiteral("BACnet_Type"), kBacnetMstp, true});
    return {bacnetTypeGroup("BACnet_Type"), mstp, ip};
}

// Variants 2 and 3: the Ethernet port and the companion board it talks to.
CommGroup ethernetGroup()
{
    CommGroup g = group("ethernetGroup", 48, addressBlock(QStringLiteral("ethernet"), "ethernetGatewayCheck"));
    // The note has no element. It heads the companion fields after it, and shownParameters() puts
    // its text into their names.
    g.fields << number("ethernetPortEdit", 54, "Eth_PORT", 5) << field(K::Note, "", 56, {})
             << address(QStringLiteral("companionAddressEdit"), 57, "Eth_IP", "_Dest")
             << number("companionPortEdit", 58, "Eth_PORT_Dest", 5);
    return g;
}

CommGroup deviceNetGroup()
{
    return group("deviceNetSlaveGroup", 61,
                 {number("deviceNetAddressEdit", 62, "DN_ID_Device", 2),
                  choice("deviceNetBaudCombo", 63, "DN_Baud", ChoiceList::DeviceNetBaud),
                  number("deviceNetInputBytesEdit", 59, "DN_Num_Byte_IN", 3),
                  number("deviceNetOutputBytesEdit", 60, "DN_Num_Byte_OUT", 3)});
}

CommGroup canopenGroup()
{
    // The start delay is gated by the same CANopen_Net_Operational flag that decides whether its
    // range check runs.
    return group("canopenGroup", 399,
                 {number("canopenNodeIdEdit", 62, "CANopen_ID", 3),
                  choice("canopenBaudCombo", 63, "CANopen_Baud", ChoiceList::CanBaud),
                  check("canopenSetOperationalCheck", 402, QStringLiteral("CANopen_Set_Operational")),
                  gated(number("canopenStartDelayEdit", -1, "CANopen_Delay", 3),
                        QStringLiteral("canopenNetworkStartCheck"), 403, "CANopen_Net_Operational"),
                  number("canopenSdoTimeoutEdit", 404, "CANopen_SDO_Timeout", 6)});
}

QList<CommGroup> iec61850Groups()
{
    CommGroup server = group("iec61850ServerGroup", 1106,
                             {address(QStringLiteral("iec61850AddressEdit"), 1117, "IEC61850_Server_IP"),
                              address(QStringLiteral("iec61850MaskEdit"), 1118, "IEC61850_Server_SM"),
                              gated(address(QStringLiteral("iec61850GatewayEdit"), -1, "IEC61850_Server_GAT"),
                                    QStringLiteral("iec61850GatewayCheck"), 1119, "IEC61850_Server_EN_GAT"),
                              number("iec61850PortEdit", 1107, "IEC61850_Server_Port", 5),
                              field(K::Masked, "iec61850PasswordEdit", 1108, QStringLiteral("IEC61850_Server_Password"))});
    // The enabling box stays outside the "tlsFields" section. Inside it, the box would be hidden
    // while TLS is off and could not be used to turn it on.
    CommGroup tls = group("tlsServerGroup", 1109, {check("tlsEnableCheck", 1110, QStringLiteral("TLS_Server_Enable"))});
    tls.fields += inSection(
        {field(K::MultiLine, "tlsKeyEdit", 1111, QStringLiteral("TLS_Server_Key")),
         field(K::Masked, "tlsKeyPasswordEdit", 1112, QStringLiteral("TLS_Server_Key_Password")),
         field(K::MultiLine, "tlsServerCertificateEdit", 1113, QStringLiteral("TLS_Server_Server_Certificate")),
         field(K::MultiLine, "tlsRootCertificateEdit", 1114, QStringLiteral("TLS_Server_Root_Certificate")),
         check("tlsKnownCertificatesOnlyCheck", 1115, QStringLiteral("TLS_Server_Enable_Known_Cert"))},
        "tlsFields", {QStringLiteral("TLS_Server_Enable"), 1, false});
    return {server, tls};
}

// The groups between the PROFIBUS group and the programming port.
QList<CommGroup> secondSideGroups(int v)
{
    // These cases must name the elements commElements() lists for the same variant, because
    // commFileValues() gives an empty string for other names.
    switch (v) {
    case 0:
        return {group("modbusSlaveGroup", 40,
                      {choice("modbusBaudCombo", 41, "Modbus_Baud", ChoiceList::SerialBaud),
                       choice("modbusParityCombo", 42, "Modbus_Parity", ChoiceList::ModbusParity),
                       number("answerDelayEdit", 46, "Modbus_Answer_Delay"),
                       check("modbusInputRegisterCheck", 1087, QStringLiteral("Modbus_Slave_READ_INPUT_REG"))})};
    case 1: {
        CommGroup g = group("modbusTcpSlaveGroup", 397,
                            addressBlock(QStringLiteral("modbusTcp"), "modbusTcpGatewayCheck"));
        g.fields << number("modbusTcpPortEdit", 54, "Eth_PORT", 5)
                 << check("modbusTcpInputRegisterCheck", 1086, QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"));
        return {g};
    }
    case 2:
    case 3:
        return {ethernetGroup()};
    case 4: {
        CommGroup g = group("etherNetIpGroup", 49, addressBlock(QStringLiteral("etherNetIp"), "etherNetIpGatewayCheck"));
        CommField port = number("etherNetIpPortEdit", 54, "Eth_PORT", 5);
        port.readOnly = true;
        g.fields << port << number("etherNetIpInputBytesEdit", 59, "Num_Byte_IN", 3)
                 << number("etherNetIpOutputBytesEdit", 60, "Num_Byte_OUT", 3);
        return {g};
    }
    case 5:
    case 10:
        return {deviceNetGroup()};
    case 6: {
        CommGroup g = group("profinetGroup", 50, addressBlock(QStringLiteral("profinet"), "profinetGatewayCheck"));
        // Shown but not editable: the checks accept only 34964 for this variant, which is also the
        // default.
        CommField port = number("profinetPortEdit", 54, "Eth_PORT", 5);
        port.readOnly = true;
        g.fields << port << lowerCaseText("profinetStationNameEdit", 55, "Profinet_Name_Of_Station")
                 << check("profinetDiagnosticCheck", 1088, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"))
                 << check("profinetExtendedDiagnosticCheck", 1089, QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"));
        return {g};
    }
    case 7:
        return bacnetGroups();
    case 8:
    case 13:
        return {canopenGroup()};
    // No field here depends on the chosen type, so the address group shows for both.
    case 9:
        // The BACnet type names the remote devices of the client map.
        return {bacnetTypeGroup("BACnet_Master_Type"),
                group("ethernetGroup", 48, addressBlock(QStringLiteral("ethernet"), "ethernetGatewayCheck"))};
    case 11:
    case 12:
        return {group("canGroup", 1084, {choice("canBaudCombo", 1085, "CAN_Baud", ChoiceList::CanBaud)})};
    case 14:
        return iec61850Groups();
    // For an unknown variant the form is left with the PROFIBUS group alone.
    default:
        return {};
    }
}

QString text(int index, const QString &own, const LanguageTable &texts) { return index >= 0 ? texts.text(index) : own; }

// A value as the dialog shows it.
QString shownValue(const CommField &f, const QStringList &values, const LanguageTable &texts)
{
    switch (f.kind) {
    case K::Address:
        return values.join(u'.');
    case K::Choice:
        // A code past the end of the list is shown as it is, so "42" stays "42". Text that is not
        // a number converts to 0 and shows the first entry.
        return choiceEntries(f.list, texts).value(values.value(0).toInt(), values.value(0));
    case K::Check:
        return values.value(0) == QStringLiteral("1") ? QStringLiteral("Yes") : QStringLiteral("No");
    default:
        return values.value(0);
    }
}

// Needed besides FieldKind::Masked: TLS_Server_Key is a multi-line field, and only its element
// kind marks it as secret.
bool isSecret(const Variant &variant, const QString &element)
{
    for (const CommElement &e : commElements(variant))
        if (e.name == element)
            return e.kind == ValueKind::Secret;
    // Also the answer for address fields, whose element is a prefix such as "Eth_IP" and matches
    // no full name.
    return false;
}

} // namespace

// Text that is not an integer never equals the code. The plain condition then fails and the
// negated one holds.
bool FieldCondition::holds(const std::function<QString(const QString &)> &value) const
{
    bool ok = false;
    const int read = value(element).trimmed().toInt(&ok);
    // For code 1 with negate set, "0" gives false != true, so it holds, while "1" gives true !=
    // true and does not.
    return (ok && read == code) != negate;
}

QStringList CommField::elements() const
{
    // A field without an element, such as a note, gives an empty list.
    if (kind != FieldKind::Address)
        return element.isEmpty() ? QStringList() : QStringList{element};
    QStringList four;
    // Element numbers start at 1: "Eth_IP" with "_Dest" gives Eth_IP1_Dest to Eth_IP4_Dest, in the
    // order shownValue() joins them with dots.
    for (int i = 1; i <= 4; ++i)
        four << element + QString::number(i) + elementSuffix;
    return four;
}

// The PROFIBUS group must come first, since the bytes of variant 3 are added to groups[0].
QList<CommGroup> commForm(const Variant &variant)
{
    const int v = variant.number();
    QList<CommGroup> groups{group("profibusMasterGroup", 37,
                                  {number("profibusAddressEdit", 38, "Profi_ID", 3),
                                   choice("profibusBaudCombo", 39, "Profi_Baud", ChoiceList::ProfibusBaud)})};
    // The PROFIBUS-DP slave of variant 3 offers the bytes given here; its
    // GSD file is made from them.
    if (v == 3)
        groups[0].fields << withCaption(number("profibusInputBytesEdit", -1, "Profi_NB_IN", 3), "PROFIBUS input bytes")
                         << withCaption(number("profibusOutputBytesEdit", -1, "Profi_NB_OUT", 3),
                                        "PROFIBUS output bytes");
    groups += secondSideGroups(v);
    // The same variants for which commElements() adds the programming port and checksOf() tests
    // its address and mask.
    if (v == 0 || v == 5 || v == 8 || v == 11)
        groups << group("programmingPortGroup", 47,
                        {address(QStringLiteral("programmingAddressEdit"), 51, "Eth_IP"),
                         address(QStringLiteral("programmingMaskEdit"), 52, "Eth_SM")});
    return groups;
}

QString fieldCaption(const CommField &field, const LanguageTable &texts)
{
    return text(field.captionText, field.caption, texts);
}

// The alternate title wins while its condition holds, so the title depends on the current values
// and has to be asked for again when they change.
QString groupTitle(const CommGroup &group, const LanguageTable &texts,
                   const std::function<QString(const QString &)> &value)
{
    if (group.alternateWhen && group.alternateWhen->holds(value))
        return texts.text(group.alternateTitleText);
    return text(group.titleText, group.title, texts);
}

QString ShownParameter::name() const
{
    // With a note the name has three parts, group / note / caption, otherwise two. The note keeps
    // the companion address apart from the gateway's own in the same group.
    QStringList parts{group};
    if (!note.isEmpty())
        parts << note;
    parts << caption;
    return parts.join(QStringLiteral(" / "));
}

// Lists what the form would show for these values, in form order. Hidden groups and fields are
// left out, and the text of a secret is replaced before its entry is added.
QList<ShownParameter> shownParameters(const Variant &variant, const LanguageTable &texts,
                                      const std::function<QString(const QString &)> &value)
{
    QList<ShownParameter> shown;
    for (const CommGroup &g : commForm(variant)) {
        if (g.shownWhen && !g.shownWhen->holds(value))
            continue;
        const QString title = groupTitle(g, texts, value).trimmed();
        // Starts empty for each group, so a note covers the fields after it only as far as the end
        // of its own group or the next note.
        QString note;
        for (const CommField &f : g.fields) {
            if (f.kind == K::Note) {
                note = fieldCaption(f, texts).trimmed();
                continue;
            }
            if (f.shownWhen && !f.shownWhen->holds(value))
                continue;
            // With the box off there is one entry, "No", bound to the box element alone. With
            // Eth_EN_GAT at "0" the gateway octets are not listed.
            if (!f.gateElement.isEmpty() && !FieldCondition{f.gateElement, 1, false}.holds(value)) {
                shown << ShownParameter{
                    title, note, texts.text(f.gateCaptionText).trimmed(), QStringLiteral("No"), {f.gateElement}};
                continue;
            }
            // A gated field takes the caption of its box, so the parameter has the same name
            // whether the box is on or off.
            const QString caption = (f.gateElement.isEmpty() ? fieldCaption(f, texts) : texts.text(f.gateCaptionText));
            QStringList values;
            for (const QString &e : f.elements())
                values << value(e);
            ShownParameter p{title, note, caption.trimmed(), shownValue(f, values, texts), f.elements()};
            // Must run before the entry is added, because p.value holds the plain text until it is
            // replaced here. Whether the secret is set is read from the value itself.
            if (f.kind == K::Masked || isSecret(variant, f.element)) {
                p.secret = true;
                p.value = values.value(0).isEmpty() ? QStringLiteral("(not set)") : QStringLiteral("(set, not shown)");
            }
            // The box counts as part of the parameter: a gateway that is on has five elements,
            // Eth_EN_GAT first and then the four octets.
            if (!f.gateElement.isEmpty())
                p.elements.prepend(f.gateElement);
            shown << p;
        }
    }
    return shown;
}

// Reads all elements at once and returns a lookup over them. Without a secret store, or when a
// secret cannot be revealed, its value stays what editorValue() made of the stored text.
std::function<QString(const QString &)> commFileValues(const CommParametersFile &file, const Variant &variant,
                                                       const SecretStore *secrets)
{
    QMap<QString, QString> values;
    for (const CommElement &e : commElements(variant)) {
        const std::optional<QString> text = file.text(e.name);
        QString value = text ? editorValue(e, *text) : e.noFileValue;
        if (e.kind == ValueKind::Secret && text && secrets)
            if (const SecretStore::Result plain = secrets->reveal(*text); plain.ok)
                value = plain.text;
        values.insert(e.name, value);
    }
    // The MS/TP group has a check box with a name of its own for the same setting. The file has
    // one element for both, so its value is entered under the second name too.
    values.insert(QLatin1String(CommParameters::kMstpDescLimit), values.value(QStringLiteral("BACnet_Desc_Chars_Limit")));
    // The map is captured by value, so the lookup may outlive the file and the secret store. A
    // name that is not in the map gives an empty string.
    return [values](const QString &element) { return values.value(element); };
}

} // namespace gw
