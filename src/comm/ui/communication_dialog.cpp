#include "comm/ui/communication_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTimer>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "comm/comm_checks.h"

namespace gw {

// One control and the pargen.xml element it edits.
struct CommunicationDialog::Binding {
    QString element;
    QLineEdit *edit = nullptr;
    QComboBox *combo = nullptr;
    QCheckBox *check = nullptr;
    QPlainTextEdit *text = nullptr;
};

// Builds the groups of one variant into the dialog, row by row.
class CommunicationDialog::Builder {
public:
    Builder(CommunicationDialog &dialog) : d(dialog) {}

    QGroupBox *group(const QString &name, int captionText)
    {
        m_group = new QGroupBox(&d);
        m_group->setObjectName(name);
        m_form = new QFormLayout(m_group);
        m_form->setLabelAlignment(Qt::AlignRight);
        d.m_groups.insert(name, m_group);
        if (captionText >= 0)
            d.m_texts << std::pair{captionText, static_cast<QWidget *>(m_group)};
        return m_group;
    }

    // A field of decimal digits; `leading` replaces the label (a check box
    // that the field belongs to).
    QLineEdit *number(const QString &name, int labelText, const QString &element, int maxLength = 10,
                      QWidget *leading = nullptr)
    {
        QLineEdit *edit = lineEdit(name, element);
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d*")), edit));
        edit->setMaxLength(maxLength);
        if (leading)
            m_form->addRow(leading, edit);
        else
            row(labelText, edit);
        return edit;
    }

    QLineEdit *lowerCaseText(const QString &name, int labelText, const QString &element, int maxLength = 32767)
    {
        QLineEdit *edit = lineEdit(name, element);
        edit->setMaxLength(maxLength);
        QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
            if (text != text.toLower()) {
                const int cursor = edit->cursorPosition();
                edit->setText(text.toLower());
                edit->setCursorPosition(cursor);
            }
        });
        row(labelText, edit);
        return edit;
    }

    QLineEdit *masked(const QString &name, int labelText, const QString &element)
    {
        QLineEdit *edit = lineEdit(name, element);
        edit->setEchoMode(QLineEdit::Password);
        row(labelText, edit);
        return edit;
    }

    QPlainTextEdit *multiLine(const QString &name, int labelText, const QString &element)
    {
        auto *text = new QPlainTextEdit(m_group);
        text->setObjectName(name);
        text->setTabChangesFocus(true);
        text->setMinimumHeight(70);
        QObject::connect(text, &QPlainTextEdit::textChanged, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{element, nullptr, nullptr, nullptr, text};
        row(labelText, text);
        return text;
    }

    QComboBox *choice(const QString &name, int labelText, const QString &element, ChoiceList list)
    {
        auto *combo = new QComboBox(m_group);
        combo->setObjectName(name);
        combo->setProperty("choiceList", static_cast<int>(list));
        QObject::connect(combo, &QComboBox::activated, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{element, nullptr, combo};
        row(labelText, combo);
        return combo;
    }

    QCheckBox *check(const QString &name, int captionText, const QString &element, bool ownRow = true)
    {
        auto *box = new QCheckBox(m_group);
        box->setObjectName(name);
        QObject::connect(box, &QCheckBox::clicked, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{element, nullptr, nullptr, box};
        d.m_texts << std::pair{captionText, static_cast<QWidget *>(box)};
        if (ownRow)
            m_form->addRow(QString(), box);
        return box;
    }

    // Four octet fields "<prefix>1".."<prefix>4" in one row.
    QList<QLineEdit *> octets(const QString &prefix, int labelText, const QString &elementPrefix,
                              const QString &elementSuffix = {}, QCheckBox *leading = nullptr)
    {
        auto *holder = new QWidget(m_group);
        auto *line = new QHBoxLayout(holder);
        line->setContentsMargins(0, 0, 0, 0);
        QList<QLineEdit *> edits;
        for (int i = 1; i <= 4; ++i) {
            QLineEdit *edit = lineEdit(prefix + QString::number(i), elementPrefix + QString::number(i) + elementSuffix);
            edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,3}")), edit));
            edit->setMaxLength(3);
            edit->setFixedWidth(44);
            edit->setAlignment(Qt::AlignRight);
            edit->setParent(holder);
            edit->installEventFilter(&d);
            d.m_octets << edit;
            line->addWidget(edit);
            edits << edit;
        }
        line->addStretch(1);
        if (leading)
            m_form->addRow(leading, holder);
        else
            row(labelText, holder);
        return edits;
    }

    // IP address, mask, gateway box and gateway address of a group.
    QList<QLineEdit *> addressBlock(const QString &prefix, const QString &gatewayBox, bool chained = true)
    {
        QList<QLineEdit *> chain = octets(prefix + QStringLiteral("AddressEdit"), 51, QStringLiteral("Eth_IP"));
        chain += octets(prefix + QStringLiteral("MaskEdit"), 52, QStringLiteral("Eth_SM"));
        QCheckBox *box = check(gatewayBox, 53, QStringLiteral("Eth_EN_GAT"), false);
        chain += octets(prefix + QStringLiteral("GatewayEdit"), -1, QStringLiteral("Eth_GAT"), {}, box);
        if (chained)
            link(chain);
        return chain;
    }

    void link(const QList<QLineEdit *> &chain)
    {
        for (qsizetype i = 0; i + 1 < chain.size(); ++i)
            d.m_nextOctet.insert(chain[i], chain[i + 1]);
    }

    QLabel *label(int labelText)
    {
        auto *l = new QLabel(m_group);
        d.m_texts << std::pair{labelText, static_cast<QWidget *>(l)};
        m_form->addRow(l);
        return l;
    }

    QFormLayout *form() const { return m_form; }

    // The rows added until endSection() go into one widget that can be
    // hidden as a whole.
    QWidget *beginSection(const QString &name)
    {
        auto *section = new QWidget(m_group);
        section->setObjectName(name);
        m_outerForm = m_form;
        m_outerForm->addRow(section);
        m_form = new QFormLayout(section);
        m_form->setContentsMargins(0, 0, 0, 0);
        m_form->setLabelAlignment(Qt::AlignRight);
        return section;
    }
    void endSection() { m_form = m_outerForm; }

private:
    QLineEdit *lineEdit(const QString &name, const QString &element)
    {
        auto *edit = new QLineEdit(m_group);
        edit->setObjectName(name);
        QObject::connect(edit, &QLineEdit::textEdited, &d, &CommunicationDialog::markModified);
        d.m_bindings << Binding{element, edit};
        return edit;
    }

    void row(int labelText, QWidget *field)
    {
        auto *l = new QLabel(m_group);
        l->setBuddy(field);
        if (labelText >= 0)
            d.m_texts << std::pair{labelText, static_cast<QWidget *>(l)};
        m_form->addRow(l, field);
    }

    CommunicationDialog &d;
    QGroupBox *m_group = nullptr;
    QFormLayout *m_form = nullptr;
    QFormLayout *m_outerForm = nullptr;
};

namespace {

bool in(int variant, std::initializer_list<int> variants)
{
    return std::find(variants.begin(), variants.end(), variant) != variants.end();
}

void setCaption(QWidget *w, const QString &text)
{
    if (auto *group = qobject_cast<QGroupBox *>(w))
        group->setTitle(text);
    else if (auto *box = qobject_cast<QCheckBox *>(w))
        box->setText(text);
    else if (auto *label = qobject_cast<QLabel *>(w))
        label->setText(text);
}

} // namespace

CommunicationDialog::CommunicationDialog(const AppContext &context, UserPrompt &prompt, SecretStore secrets,
                                         QWidget *parent)
    : DialogFrame(context, QStringLiteral("communicationDialog"), parent),
      m_prompt(prompt),
      m_secrets(std::move(secrets)),
      m_parameters(context.variant)
{
    // No close box: OK and Cancel are the ways out.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    const int v = context.variant.number();
    Builder b(*this);
    QList<QGroupBox *> order;

    order << b.group(QStringLiteral("profibusMasterGroup"), 37);
    b.number(QStringLiteral("profibusAddressEdit"), 38, QStringLiteral("Profi_ID"), 3);
    b.choice(QStringLiteral("profibusBaudCombo"), 39, QStringLiteral("Profi_Baud"), ChoiceList::ProfibusBaud);

    if (v == 0) {
        order << b.group(QStringLiteral("modbusSlaveGroup"), 40);
        b.choice(QStringLiteral("modbusBaudCombo"), 41, QStringLiteral("Modbus_Baud"), ChoiceList::SerialBaud);
        b.choice(QStringLiteral("modbusParityCombo"), 42, QStringLiteral("Modbus_Parity"), ChoiceList::ModbusParity);
        b.number(QStringLiteral("answerDelayEdit"), 46, QStringLiteral("Modbus_Answer_Delay"));
        b.check(QStringLiteral("modbusInputRegisterCheck"), 1087, QStringLiteral("Modbus_Slave_READ_INPUT_REG"));
    }
    if (v == 1) {
        order << b.group(QStringLiteral("modbusTcpSlaveGroup"), 397);
        b.addressBlock(QStringLiteral("modbusTcp"), QStringLiteral("modbusTcpGatewayCheck"));
        b.number(QStringLiteral("modbusTcpPortEdit"), 54, QStringLiteral("Eth_PORT"), 5);
        b.check(QStringLiteral("modbusTcpInputRegisterCheck"), 1086, QStringLiteral("Modbus_TCP_Slave_READ_INPUT_REG"));
    }
    if (in(v, {2, 3})) {
        order << b.group(QStringLiteral("ethernetGroup"), 48);
        QList<QLineEdit *> chain = b.addressBlock(QStringLiteral("ethernet"), QStringLiteral("ethernetGatewayCheck"),
                                                  false);
        b.number(QStringLiteral("ethernetPortEdit"), 54, QStringLiteral("Eth_PORT"), 5);
        b.label(56);
        chain += b.octets(QStringLiteral("companionAddressEdit"), 57, QStringLiteral("Eth_IP"), QStringLiteral("_Dest"));
        b.link(chain);
        b.number(QStringLiteral("companionPortEdit"), 58, QStringLiteral("Eth_PORT_Dest"), 5);
        if (v == 3) {
            const std::pair<const char *, const char *> counts[] = {{"profibusInputBytesEdit", "Profi_NB_IN"},
                                                                    {"profibusOutputBytesEdit", "Profi_NB_OUT"}};
            const char *captions[] = {"PROFIBUS input bytes", "PROFIBUS output bytes"};
            for (int i = 0; i < 2; ++i) {
                QLineEdit *edit = b.number(QLatin1String(counts[i].first), -1, QLatin1String(counts[i].second), 3);
                if (auto *caption = qobject_cast<QLabel *>(b.form()->labelForField(edit)))
                    caption->setText(QLatin1String(captions[i]));
            }
        }
    }
    if (v == 4) {
        order << b.group(QStringLiteral("etherNetIpGroup"), 49);
        b.addressBlock(QStringLiteral("etherNetIp"), QStringLiteral("etherNetIpGatewayCheck"));
        b.number(QStringLiteral("etherNetIpPortEdit"), 54, QStringLiteral("Eth_PORT"), 5)->setReadOnly(true);
        b.number(QStringLiteral("etherNetIpInputBytesEdit"), 59, QStringLiteral("Num_Byte_IN"), 3);
        b.number(QStringLiteral("etherNetIpOutputBytesEdit"), 60, QStringLiteral("Num_Byte_OUT"), 3);
    }
    if (in(v, {5, 10})) {
        order << b.group(QStringLiteral("deviceNetSlaveGroup"), 61);
        b.number(QStringLiteral("deviceNetAddressEdit"), 62, QStringLiteral("DN_ID_Device"), 2);
        b.choice(QStringLiteral("deviceNetBaudCombo"), 63, QStringLiteral("DN_Baud"), ChoiceList::DeviceNetBaud);
        b.number(QStringLiteral("deviceNetInputBytesEdit"), 59, QStringLiteral("DN_Num_Byte_IN"), 3);
        b.number(QStringLiteral("deviceNetOutputBytesEdit"), 60, QStringLiteral("DN_Num_Byte_OUT"), 3);
    }
    if (v == 6) {
        order << b.group(QStringLiteral("profinetGroup"), 50);
        b.addressBlock(QStringLiteral("profinet"), QStringLiteral("profinetGatewayCheck"));
        b.number(QStringLiteral("profinetPortEdit"), 54, QStringLiteral("Eth_PORT"), 5)->setReadOnly(true);
        b.lowerCaseText(QStringLiteral("profinetStationNameEdit"), 55, QStringLiteral("Profinet_Name_Of_Station"));
        b.check(QStringLiteral("profinetDiagnosticCheck"), 1088, QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC"));
        b.check(QStringLiteral("profinetExtendedDiagnosticCheck"), 1089,
                QStringLiteral("PROFINET_ENABLE_EXTENDED_DIAGNOSTIC"));
    }
    if (v == 7) {
        QGroupBox *type = b.group(QStringLiteral("bacnetTypeGroup"), -1);
        type->setTitle(QStringLiteral(" BACnet Type "));
        order << type;
        QComboBox *typeBox = b.choice(QStringLiteral("bacnetTypeCombo"), -1, QStringLiteral("BACnet_Type"),
                                      ChoiceList::BacnetType);
        static_cast<QLabel *>(b.form()->labelForField(typeBox))->setText(QStringLiteral("Type"));
        connect(typeBox, &QComboBox::activated, this, &CommunicationDialog::updateGroupVisibility);

        order << b.group(QStringLiteral("bacnetMstpGroup"), 972);
        b.lowerCaseText(QStringLiteral("mstpDeviceNameEdit"), 976, QStringLiteral("BACnet_Ser_NAME_STA"), 15);
        b.choice(QStringLiteral("mstpBaudCombo"), 973, QStringLiteral("BACnet_Ser_Baudrate"), ChoiceList::SerialBaud);
        b.choice(QStringLiteral("mstpParityCombo"), 974, QStringLiteral("BACnet_Ser_Parity"), ChoiceList::MstpParity);
        b.number(QStringLiteral("mstpMacAddressEdit"), 975, QStringLiteral("BACnet_Ser_ID"), 3);
        b.number(QStringLiteral("mstpMaxMasterEdit"), 1093, QStringLiteral("BACnet_Ser_Max_Master"), 3);
        b.number(QStringLiteral("mstpMaxInfoFramesEdit"), 1094, QStringLiteral("BACnet_Ser_Max_Info_Frames"), 3);
        b.number(QStringLiteral("mstpDeviceInstanceEdit"), 1095, QStringLiteral("BACnet_Ser_DEV_IDE"), 7);
        b.number(QStringLiteral("mstpNetworkEdit"), 1096, QStringLiteral("BACnet_Ser_Network"), 5);
        b.check(QStringLiteral("mstpLongDescriptionsCheck"), 1097, QLatin1String(CommParameters::kMstpDescLimit));

        order << b.group(QStringLiteral("bacnetGroup"), -1);
        b.addressBlock(QStringLiteral("bacnet"), QStringLiteral("bacnetGatewayCheck"));
        m_bacnetIpOnly = b.beginSection(QStringLiteral("bacnetIpOnly"));
        b.number(QStringLiteral("bacnetPortEdit"), 54, QStringLiteral("Eth_PORT"), 5);
        b.lowerCaseText(QStringLiteral("bacnetDeviceNameEdit"), 400, QStringLiteral("BACnet_Device_Name"));
        b.number(QStringLiteral("bacnetDeviceIdentifierEdit"), 401, QStringLiteral("BACnet_Device_Identifier"), 5);
        b.check(QStringLiteral("bacnetLongDescriptionsCheck"), 1090, QStringLiteral("BACnet_Desc_Chars_Limit"));
        b.check(QStringLiteral("bacnetBbmdCheck"), 1091, QStringLiteral("BACnet_EN_BBMD"));
        b.check(QStringLiteral("bacnetFdrCheck"), 1092, QStringLiteral("BACnet_EN_FDR"));
        b.endSection();
    }
    if (v == 9) {
        QGroupBox *type = b.group(QStringLiteral("bacnetTypeGroup"), -1);
        type->setTitle(QStringLiteral(" BACnet Type "));
        order << type;
        QComboBox *typeBox = b.choice(QStringLiteral("bacnetTypeCombo"), -1, QStringLiteral("BACnet_Master_Type"),
                                      ChoiceList::BacnetType);
        static_cast<QLabel *>(b.form()->labelForField(typeBox))->setText(QStringLiteral("Type"));
        order << b.group(QStringLiteral("ethernetGroup"), 48);
        b.addressBlock(QStringLiteral("ethernet"), QStringLiteral("ethernetGatewayCheck"));
    }
    if (in(v, {8, 13})) {
        order << b.group(QStringLiteral("canopenGroup"), 399);
        b.number(QStringLiteral("canopenNodeIdEdit"), 62, QStringLiteral("CANopen_ID"), 3);
        b.choice(QStringLiteral("canopenBaudCombo"), 63, QStringLiteral("CANopen_Baud"), ChoiceList::CanBaud);
        b.check(QStringLiteral("canopenSetOperationalCheck"), 402, QStringLiteral("CANopen_Set_Operational"));
        QCheckBox *net = b.check(QStringLiteral("canopenNetworkStartCheck"), 403,
                                 QStringLiteral("CANopen_Net_Operational"), false);
        b.number(QStringLiteral("canopenStartDelayEdit"), -1, QStringLiteral("CANopen_Delay"), 3, net);
        b.number(QStringLiteral("canopenSdoTimeoutEdit"), 404, QStringLiteral("CANopen_SDO_Timeout"), 6);
    }
    if (in(v, {11, 12})) {
        order << b.group(QStringLiteral("canGroup"), 1084);
        b.choice(QStringLiteral("canBaudCombo"), 1085, QStringLiteral("CAN_Baud"), ChoiceList::CanBaud);
    }
    if (v == 14) {
        order << b.group(QStringLiteral("iec61850ServerGroup"), 1106);
        b.octets(QStringLiteral("iec61850AddressEdit"), 1117, QStringLiteral("IEC61850_Server_IP"));
        b.octets(QStringLiteral("iec61850MaskEdit"), 1118, QStringLiteral("IEC61850_Server_SM"));
        QCheckBox *gateway = b.check(QStringLiteral("iec61850GatewayCheck"), 1119,
                                     QStringLiteral("IEC61850_Server_EN_GAT"), false);
        b.octets(QStringLiteral("iec61850GatewayEdit"), -1, QStringLiteral("IEC61850_Server_GAT"), {}, gateway);
        b.number(QStringLiteral("iec61850PortEdit"), 1107, QStringLiteral("IEC61850_Server_Port"), 5);
        b.masked(QStringLiteral("iec61850PasswordEdit"), 1108, QStringLiteral("IEC61850_Server_Password"));

        order << b.group(QStringLiteral("tlsServerGroup"), 1109);
        QCheckBox *tls = b.check(QStringLiteral("tlsEnableCheck"), 1110, QStringLiteral("TLS_Server_Enable"));
        connect(tls, &QCheckBox::clicked, this, &CommunicationDialog::updateGroupVisibility);
        m_tlsFields = b.beginSection(QStringLiteral("tlsFields"));
        b.multiLine(QStringLiteral("tlsKeyEdit"), 1111, QStringLiteral("TLS_Server_Key"));
        b.masked(QStringLiteral("tlsKeyPasswordEdit"), 1112, QStringLiteral("TLS_Server_Key_Password"));
        b.multiLine(QStringLiteral("tlsServerCertificateEdit"), 1113, QStringLiteral("TLS_Server_Server_Certificate"));
        b.multiLine(QStringLiteral("tlsRootCertificateEdit"), 1114, QStringLiteral("TLS_Server_Root_Certificate"));
        b.check(QStringLiteral("tlsKnownCertificatesOnlyCheck"), 1115, QStringLiteral("TLS_Server_Enable_Known_Cert"));
        b.endSection();
    }
    if (in(v, {0, 5, 8, 11})) {
        order << b.group(QStringLiteral("programmingPortGroup"), 47);
        QList<QLineEdit *> chain = b.octets(QStringLiteral("programmingAddressEdit"), 51, QStringLiteral("Eth_IP"));
        chain += b.octets(QStringLiteral("programmingMaskEdit"), 52, QStringLiteral("Eth_SM"));
        b.link(chain);
    }
    for (QGroupBox *group : order)
        body()->addWidget(group);
    body()->addStretch(1);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    m_okButton->setDefault(true);
    setMinimumWidth(440);
    applyTexts();
    updateGroupVisibility();
}

CommunicationDialog::~CommunicationDialog() = default;

void CommunicationDialog::applyTexts()
{
    setWindowTitle(m_context.text(35));
    setSubtitle(m_context.text(36));
    for (const auto &[index, widget] : m_texts)
        setCaption(widget, m_context.text(index));
    m_okButton->setText(m_context.text(25));
    m_cancelButton->setText(m_context.text(26));
    // Choice lists are refilled with the current texts, keeping the codes.
    const bool filling = m_filling;
    m_filling = true;
    for (const Binding &b : m_bindings) {
        if (!b.combo)
            continue;
        const int code = b.combo->currentIndex();
        b.combo->clear();
        b.combo->addItems(
            choiceEntries(static_cast<ChoiceList>(b.combo->property("choiceList").toInt()), m_context.language));
        b.combo->setCurrentIndex(code < 0 ? 0 : code);
    }
    m_filling = filling;
}

bool CommunicationDialog::load()
{
    const CommLoad loaded = loadCommParameters(m_context.files.commParameters, m_context.variant, m_secrets);
    if (!loaded.result) {
        m_prompt.error(loaded.result.message);
        return false;
    }
    m_parameters = loaded.parameters;
    fillFields();
    updateGroupVisibility();
    m_modified = false;
    if (!loaded.problems.isEmpty())
        m_prompt.warning(QStringLiteral("pargen.xml holds values that cannot be compiled as they stand (a "
                                        "choice the list lacks is shown as its default); OK saves what the dialog "
                                        "shows:\n\n")
                         + loaded.problems.join(u'\n'));
    return true;
}

void CommunicationDialog::fillFields()
{
    m_filling = true;
    for (const Binding &b : m_bindings) {
        const QString value = m_parameters.value(b.element);
        if (b.edit)
            b.edit->setText(value);
        else if (b.combo)
            b.combo->setCurrentIndex(m_parameters.choice(b.element));
        else if (b.check)
            b.check->setChecked(m_parameters.flag(b.element));
        else if (b.text)
            b.text->setPlainText(value);
    }
    m_filling = false;
}

void CommunicationDialog::readFields(CommParameters &parameters) const
{
    for (const Binding &b : m_bindings) {
        if (b.edit)
            parameters.setValue(b.element, b.edit->text());
        else if (b.combo)
            parameters.setChoice(b.element, b.combo->currentIndex());
        else if (b.check)
            parameters.setFlag(b.element, b.check->isChecked());
        else if (b.text)
            parameters.setValue(b.element, b.text->toPlainText());
    }
}

void CommunicationDialog::markModified()
{
    if (!m_filling)
        m_modified = true;
}

// Variant 7 shows the group of the chosen BACnet type; variant 14 the TLS
// fields while TLS is enabled.
void CommunicationDialog::updateGroupVisibility()
{
    if (QGroupBox *bacnet = m_groups.value(QStringLiteral("bacnetGroup"))) {
        const bool mstp = findChild<QComboBox *>(QStringLiteral("bacnetTypeCombo"))->currentIndex() == kBacnetMstp;
        m_groups.value(QStringLiteral("bacnetMstpGroup"))->setVisible(mstp);
        bacnet->setTitle(m_context.text(mstp ? 48 : 398));
        m_bacnetIpOnly->setVisible(!mstp);
    }
    if (m_tlsFields)
        m_tlsFields->setVisible(findChild<QCheckBox *>(QStringLiteral("tlsEnableCheck"))->isChecked());
    // The window follows the groups shown once the layouts have seen the change.
    QTimer::singleShot(0, this, [this] {
        setMinimumHeight(minimumSizeHint().height());
        resize(width(), sizeHint().height());
    });
}

bool CommunicationDialog::eventFilter(QObject *watched, QEvent *event)
{
    auto *edit = qobject_cast<QLineEdit *>(watched);
    if (edit && event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->text() == QStringLiteral(".")
        && m_octets.contains(edit)) {
        // "." is never typed into an octet; along an address it moves on.
        QLineEdit *next = m_nextOctet.value(edit);
        if (next && next->isEnabled() && next->isVisibleTo(this)) {
            next->setFocus(Qt::TabFocusReason);
            next->selectAll();
        }
        return true;
    }
    return DialogFrame::eventFilter(watched, event);
}

void CommunicationDialog::confirm()
{
    CommParameters edited = m_parameters;
    readFields(edited);
    if (const std::optional<int> failure = validate(edited)) {
        m_prompt.error(commCheckMessage(*failure, m_context.language));
        return;
    }
    if (const QStringList warnings = tlsWarnings(edited);
        !warnings.isEmpty() && !m_prompt.question(warnings.join(u'\n') + QStringLiteral("\n\nSave anyway?")))
        return;
    if (const FileResult saved = saveCommParameters(m_context.files.commParameters, edited, m_secrets); !saved) {
        m_prompt.error(saved.message);
        return;
    }
    m_parameters = edited;
    accept();
}

void CommunicationDialog::reject()
{
    if (m_modified && !m_prompt.question(m_context.text(971)))
        return;
    DialogFrame::reject();
}

} // namespace gw
