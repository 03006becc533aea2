/*
 * Builds the IEC 61850 image as one block of bytes: header, certificate table, variable table, a
 * lone 0 byte, then the texts. The table sizes are fixed first from the number of certificates and
 * variables, so the device address of the text area is known before a text is added. ByteImage
 * takes the fixed-size part while TextArea collects the texts and hands out their addresses, and
 * the two are joined at the end. readServerSettings supplies the server's part of the input.
 */
#include "compiler/iec_image.h"

#include <bit>

#include "app/value_text.h"
#include "comm/comm_parameters.h"
#include "compiler/byte_image.h"
#include "compiler/comm_parameters_reader.h"
#include "compiler/compile_error.h"

namespace gw::iec_image {

namespace {

using u32 = std::uint32_t;

// The texts behind the tables, each followed by a 0 byte, and the device
// address of each.
class TextArea {
public:
    explicit TextArea(u32 start) : m_start(start) {}

    // The address of the text; an empty text takes no room.
    u32 add(const QByteArray &text)
    {
        // Taken before the append, so it is where this text will start. With a start of 0x88037, a
        // 5-byte text gets that address and the next one gets 0x8803D, one byte being the closing
        // 0.
        const u32 address = next();
        if (!text.isEmpty())
            m_bytes += text + '\0';
        return address;
    }
    // Correct only if bytes() is placed at exactly the offset that m_start stands for.
    u32 next() const { return m_start + static_cast<u32>(m_bytes.size()); }
    const QByteArray &bytes() const { return m_bytes; }

private:
    // A device address, not an offset in the image.
    u32 m_start;
    QByteArray m_bytes;
};

std::uint32_t variableTypeCode(iec61850::VariableType type)
{
    // Int is also the result for a value outside the enumeration.
    switch (type) {
    case iec61850::VariableType::Float:
        return kTypeFloat;
    case iec61850::VariableType::DigitalBit:
        return kTypeDigitalBit;
    case iec61850::VariableType::Int:
        break;
    }
    return kTypeInt;
}

void writeVariable(ByteImage &image, qsizetype offset, u32 nameAddress, const iec61850::VariableRow &row,
                   QChar decimalSeparator)
{
    using namespace iec61850;
    // The type decides both the type code and the size field, so the two cannot disagree.
    const VariableType type = typeOf(row.type);
    const Factor factor = factorOf(row.factor, decimalSeparator);
    image.u32(offset, nameAddress);
    image.u32(offset + 4, variableTypeCode(type));
    // A position or start bit that is no number is stored as 0.
    image.u32(offset + 8, static_cast<u32>(integerOf(row.position).value_or(0)));
    image.u32(offset + 12, static_cast<u32>(integerOf(row.startBit).value_or(0)));
    // A digital bit has size 1, Int and Float have size 4.
    image.u32(offset + 16, type == VariableType::DigitalBit ? 1 : 4);
    image.u32(offset + 20, readsAsYes(row.readOnly) ? 1 : 0);
    // The float is stored as its bit pattern, not converted to an integer: 1.0, the value used
    // when the row gives no factor, becomes 0x3F800000.
    image.u32(offset + 24, std::bit_cast<u32>(factor.value.value_or(1.0f)));
    image.u32(offset + 28, static_cast<u32>(conversionCode(row.conversion)));
}

QList<iec61850::VariableRow> compiledVariables(const QList<iec61850::VariableRow> &rows)
{
    QList<iec61850::VariableRow> compiled;
    const QList<iec61850::VariableRow> listed = iec61850::listedRows(rows);
    for (int r = 0; r < listed.size(); ++r) {
        // Disabled rows are skipped before the name is checked, so a bad name in one of them does
        // not stop the compilation.
        if (!iec61850::isEnabled(listed[r]))
            continue;
        // build stores names with toLatin1, which cannot represent such characters; the check has
        // to come before that.
        if (iec61850::wideCharacterIn(listed[r].name))
            throw CompileError(QStringLiteral("IEC61850_Variables.xml, row %1: the name %2 holds characters above "
                                              "U+00FF, which the gateway cannot store")
                                   .arg(r + 1)
                                   .arg(quotedValue(listed[r].name)));
        compiled << listed[r];
    }
    return compiled;
}

// Where the bytes of the image go, for the message of an image too large.
struct Usage {
    // Counts the closing 0 bytes too.
    qsizetype serverTexts = 0;  // key, certificates and passwords of the server
    qsizetype certificates = 0; // known certificates with their table
    qsizetype variables = 0;
    qsizetype variableBytes = 0; // records and names
};

void checkCapacity(qsizetype size, const Usage &usage)
{
    // An image of exactly kCapacity bytes still fits. The parts named in the message add up to 55
    // bytes less than the total, which are the header and the lone 0 byte.
    if (size <= kCapacity)
        return;
    throw CompileError(QStringLiteral("The IEC 61850 image (bank2.bin) needs %1 bytes, but the gateway holds %2: the "
                                      "private key, server certificates and passwords take %3 bytes, the known "
                                      "certificates %4 and the %5 variables %6.")
                           .arg(size)
                           .arg(kCapacity)
                           .arg(usage.serverTexts)
                           .arg(usage.certificates)
                           .arg(usage.variables)
                           .arg(usage.variableBytes));
}

} // namespace

ServerSettings readServerSettings(const QString &commParametersPath, const Variant &variant, const SecretStore &secrets)
{
    const CommLoad load = loadCommParameters(commParametersPath, variant, secrets);
    if (!load.result)
        throw CompileError(load.result.message);
    const CommParameters &p = load.parameters;
    ServerSettings s;
    // A port that is missing or no number becomes 102, the same value as the default in
    // ServerSettings.
    s.port = static_cast<std::uint16_t>(decimalInt(p.value(QStringLiteral("IEC61850_Server_Port"))).value_or(102));
    s.tls = p.flag(QStringLiteral("TLS_Server_Enable"));
    s.knownCertificatesOnly = p.flag(QStringLiteral("TLS_Server_Enable_Known_Cert"));
    s.key = p.value(QStringLiteral("TLS_Server_Key"));
    s.keyPassword = p.value(QStringLiteral("TLS_Server_Key_Password"));
    s.serverCertificate = p.value(QStringLiteral("TLS_Server_Server_Certificate"));
    s.rootCertificate = p.value(QStringLiteral("TLS_Server_Root_Certificate"));
    s.password = p.value(QStringLiteral("IEC61850_Server_Password"));
    return s;
}

QByteArray build(const ServerSettings &server, const QList<iec61850::VariableRow> &variables,
                 const QStringList &certificates, QChar decimalSeparator)
{
    // Filtered first because the layout below depends on how many variables remain.
    const QList<iec61850::VariableRow> compiled = compiledVariables(variables);
    const QStringList known = server.tls && server.knownCertificatesOnly ? certificates : QStringList();
    const qsizetype certificateTable = kHeaderSize;
    const qsizetype variableTable = certificateTable + known.size() * kCertificateEntrySize;
    // With 2 certificates and 3 variables the certificate table is at 54, the variable table at 54
    // + 16 = 70 and this byte at 70 + 96 = 166, so the texts start at 167, address 0x880A7.
    const qsizetype emptyText = variableTable + compiled.size() * kVariableRecordSize; // the lone 0 byte
    const auto address = [](qsizetype offset) { return kLoadAddress + static_cast<u32>(offset); };

    ByteImage tables(emptyText + 1);
    // The start must equal the size of `tables`, because the texts are appended directly behind
    // it; otherwise the text addresses would be off.
    TextArea texts(address(emptyText + 1));
    // Without TLS the key and the certificates are left out; an empty key or
    // certificate points at the 0 byte after the variable table, an empty
    // password is address 0.
    const auto tlsText = [&](const QString &text, qsizetype addressOffset, qsizetype lengthOffset) {
        // The stored length is that of the UTF-8 bytes, not of the characters, and leaves out the
        // closing 0 byte.
        const QByteArray bytes = server.tls ? text.toUtf8() : QByteArray();
        tables.u32(addressOffset, bytes.isEmpty() ? address(emptyText) : texts.add(bytes));
        if (lengthOffset >= 0)
            tables.u32(lengthOffset, static_cast<u32>(bytes.size()));
    };
    const auto password = [&](const QString &text, qsizetype addressOffset) {
        tables.u32(addressOffset, text.isEmpty() ? 0 : texts.add(text.toUtf8()));
    };

    tables.u16(PortOffset, server.port);
    tables.u32(TlsEnableOffset, server.tls ? 1 : 0);
    tlsText(server.key, KeyAddressOffset, KeyLengthOffset);
    // The key password is dropped along with the key when TLS is off, whereas the server password
    // below is stored regardless of TLS.
    password(server.tls ? server.keyPassword : QString(), KeyPasswordAddressOffset);
    tlsText(server.serverCertificate, ServerCertificateAddressOffset, ServerCertificateLengthOffset);
    tlsText(server.rootCertificate, RootCertificateAddressOffset, RootCertificateLengthOffset);
    password(server.password, ServerPasswordAddressOffset);
    // Measured before the known certificates are added. The usage figures are differences of the
    // text area's size, so the three groups must be added in this order.
    const qsizetype serverTexts = texts.bytes().size();

    tables.u32(CertificateCountOffset, static_cast<u32>(known.size()));
    tables.u32(CertificateTableAddressOffset, address(certificateTable));
    for (qsizetype i = 0; i < known.size(); ++i) {
        const QByteArray bytes = known[i].toUtf8();
        // Entries have a fixed place in the table while their texts vary in length, so each entry
        // holds the address and then the length of its text.
        tables.u32(certificateTable + i * kCertificateEntrySize, texts.add(bytes));
        tables.u32(certificateTable + i * kCertificateEntrySize + 4, static_cast<u32>(bytes.size()));
    }
    const qsizetype certificateTexts = texts.bytes().size() - serverTexts;

    tables.u32(VariableCountOffset, static_cast<u32>(compiled.size()));
    tables.u32(VariableTableAddressOffset, address(variableTable));
    for (qsizetype i = 0; i < compiled.size(); ++i)
        writeVariable(tables, variableTable + i * kVariableRecordSize, texts.add(compiled[i].name.toLatin1()),
                      compiled[i], decimalSeparator);

    // Header and tables come first, so offset 0 of the result is what the device sees at
    // kLoadAddress.
    const QByteArray image = tables.bytes() + texts.bytes();
    const qsizetype nameTexts = texts.bytes().size() - serverTexts - certificateTexts;
    // Checked on the finished image, before it is returned, so that the message can state what
    // each part takes.
    checkCapacity(image.size(), {serverTexts, certificateTexts + known.size() * kCertificateEntrySize, compiled.size(),
                                 compiled.size() * kVariableRecordSize + nameTexts});
    return image;
}

} // namespace gw::iec_image
