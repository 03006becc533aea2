#include "update/updater_parameters.h"

#include <QDir>

#include "comm/comm_parameters.h"
#include "app/value_text.h"

namespace gw {

namespace {

QString filePath(const QString &folder, const QString &relative)
{
    return QDir::toNativeSeparators(folder + u'/' + relative);
}

// One memory operation; the defaults are the values every operation shares.
struct Operation {
    // The layout functions fill these fields by position, so their order must not change; two
    // swapped strings would still compile.
    QString fileName;
    QString startAddress;
    QString bankType;
    bool readBack = false;
    QString writeCss;
    QString addressCss;
    QString commandCss;
    // "1" on the last operation of a list and "0" on those before it.
    QString goToAppAfter;
};

void appendOperation(QDomDocument &doc, QDomElement &operations, const Operation &op, bool secondLayout)
{
    // A QDomElement is a handle to a shared node, so children added after appendChild still end up
    // in the document.
    QDomElement e = doc.createElement(QStringLiteral("Operation"));
    operations.appendChild(e);
    const auto add = [&](const char *name, const QString &text) { appendTextElement(doc, e, QLatin1String(name), text); };
    add("Ope_Protection_Enabled", QString());
    add("Ope_GoToBoot_Before", QStringLiteral("0"));
    add("Ope_GoToApp_Before", QStringLiteral("0"));
    // Left empty in each operation; the address is written once, as IP_Address_Dev.
    add("Ope_IP_Address", QString());
    add("Ope_Port", QStringLiteral("2008"));
    add("Ope_Port_Sec", QStringLiteral("2007"));
    add("Ope_Erase_Memory", QStringLiteral("0"));
    add("Ope_FileName", op.fileName);
    add("Ope_Start_Address", op.startAddress);
    add("Ope_Memory_Type", QStringLiteral("0"));
    add("Ope_Bank_Type", op.bankType);
    add("Ope_Read_Back", op.readBack ? QStringLiteral("1") : QStringLiteral("0"));
    add("Ope_Write_CSS", op.writeCss);
    add("Ope_Address_CSS", op.addressCss);
    add("Ope_Command_CSS", op.commandCss);
    // Placed before Ope_GoToApp_After, which therefore closes the element in both layouts.
    if (secondLayout) {
        add("Ope_Write_Internal_Data", QStringLiteral("0"));
        add("Ope_WID_Address", QStringLiteral("0x07810"));
        add("Ope_WID_Command", QStringLiteral("0x02"));
        add("Ope_WID_Data", QStringLiteral("0x00, 0x00, 0x00, 0x01"));
    }
    add("Ope_GoToApp_After", op.goToAppAfter);
}

QList<Operation> firstLayoutOperations(const Variant &variant, const ParameterFileInput &in)
{
    const bool v7 = variant.number() == 7;
    const UpdateOptions &o = in.options;
    QList<Operation> ops;
    // A read option has no operation of its own: readFirmware without firmware adds nothing. The
    // last value depends on whether a configuration operation follows, so that only the final one
    // carries "1".
    if (o.firmware)
        ops.append({filePath(in.dirMaster, variant.firmwareImage()), QStringLiteral("0x8000"), QStringLiteral("1"),
                    o.readFirmware, QStringLiteral("1"), QStringLiteral("0x78100"), QStringLiteral("0x0B"),
                    o.configuration ? QStringLiteral("0") : QStringLiteral("1")});
    if (o.configuration) {
        ops.append({filePath(in.projectDir, QStringLiteral("bin/bank.bin")), QStringLiteral("0x68000"),
                    QStringLiteral("2"), o.readConfiguration, QStringLiteral("0"), QStringLiteral("0x50100"),
                    QStringLiteral("0x0B"), v7 ? QStringLiteral("0") : QStringLiteral("1")});
        // Variant 7 has a second bank, so bank.bin passes the "1" on to bank2.bin. With both
        // memories ticked, variant 7 gets three operations and variant 6 two.
        if (v7)
            ops.append({filePath(in.projectDir, QStringLiteral("bin/bank2.bin")), QStringLiteral("0x4F700"),
                        QStringLiteral("2"), o.readConfiguration, QStringLiteral("0"), QStringLiteral("0x50100"),
                        QStringLiteral("0x0B"), QStringLiteral("1")});
    }
    return ops;
}

QList<Operation> secondLayoutOperations(const Variant &variant, const ParameterFileInput &in)
{
    const UpdateOptions &o = in.options;
    QList<Operation> ops;
    if (o.firmware)
        ops.append({filePath(in.dirMaster, variant.firmwareImage()), QStringLiteral("0x8000"), QStringLiteral("1"),
                    o.readFirmware, QStringLiteral("1"), QStringLiteral("0x07A00"), QStringLiteral("0x02"),
                    o.configuration ? QStringLiteral("0") : QStringLiteral("1")});
    if (o.configuration) {
        const struct {
            const char *file;
            const char *address;
            const char *goToApp;
        } banks[] = {
            {"bin/bank.bin", "0x07000", "0"}, {"bin/bank1.bin", "0x80000", "0"}, {"bin/bank2.bin", "0x88000", "1"}};
        for (const auto &b : banks)
            ops.append({filePath(in.projectDir, QLatin1String(b.file)), QLatin1String(b.address), QStringLiteral("2"),
                        o.readConfiguration, QStringLiteral("0"), QStringLiteral("0x07A00"), QStringLiteral("0x02"),
                        QLatin1String(b.goToApp)});
    }
    return ops;
}

} // namespace

// updaterCall and runUpdate both ask this function, so the variants that get an empty argument
// list are the same ones that get a file.
bool usesParameterFile(const Variant &variant)
{
    const int n = variant.number();
    return n == 6 || n == 7 || n == 14;
}

// Any type other than kBacnetTypeMstp, including the 0 that readBacnetType returns on failure,
// selects the other code.
QString protectionCode(const Variant &variant, int bacnetType)
{
    return variant.protectionCode(bacnetType == kBacnetTypeMstp);
}

int readBacnetType(const QString &commParametersPath)
{
    const std::optional<QDomDocument> doc = readCommParametersDocument(commParametersPath);
    if (!doc)
        return 0;
    return decimalInt(rootChildText(*doc, QStringLiteral("BACnet_Type")).value_or(QString())).value_or(0);
}

QDomDocument ethernetUpdateDocument(const Variant &variant, const ParameterFileInput &input)
{
    const bool second = variant.number() == 14;
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Ethernet_Update"));
    doc.appendChild(root);
    const auto add = [&](const char *name, const QString &text) {
        return appendTextElement(doc, root, QLatin1String(name), text);
    };
    add("Version", QStringLiteral("1000"));
    add("Title", QStringLiteral("Veltra - %1 Ethernet Update").arg(variant.configuratorCode()));
    add("IP_Address_Dev", input.ip);
    add("Application_Port", QStringLiteral("10000"));
    add("Boot_Port", QStringLiteral("2008"));
    add("Boot_Port_Sec", QStringLiteral("2007"));
    add("Address_Protection", second ? QStringLiteral("0x07800") : QStringLiteral("0x78000"));
    QDomElement protections = add("Protections", QString());
    appendTextElement(doc, protections, QStringLiteral("Protection"), protectionCode(variant, input.bacnetType));
    QDomElement operations = add("Operations", QString());
    const QList<Operation> ops = second ? secondLayoutOperations(variant, input) : firstLayoutOperations(variant, input);
    for (const Operation &op : ops)
        appendOperation(doc, operations, op, second);
    return doc;
}

// The plain slash is enough because Qt accepts it on every platform; the paths inside the document
// are converted to native separators instead.
QString ethernetUpdateFilePath(const QString &dirExe) { return dirExe + QStringLiteral("/Ethernet_Update.xml"); }

FileResult writeEthernetUpdateFile(const Variant &variant, const QString &dirExe, const ParameterFileInput &input)
{
    return saveXmlFile(ethernetUpdateFilePath(dirExe), ethernetUpdateDocument(variant, input), AtLink::Follow);
}

} // namespace gw
