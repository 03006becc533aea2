#include <gtest/gtest.h>

#include <QMap>

#include "app/language_table.h"
#include "comm/comm_form.h"
#include "comm/comm_parameters.h"

namespace gw {
namespace {

// Every element pargen.xml holds has one control of the dialog, and no
// control edits an element the file does not hold.
TEST(CommForm, EveryElementOfEveryVariantHasOneField)
{
    for (int v = 0; v < Variant::kCount; ++v) {
        const Variant variant = Variant::lookup(v);
        QMap<QString, int> edited;
        for (const CommGroup &g : commForm(variant))
            for (const CommField &f : g.fields) {
                for (const QString &e : f.elements())
                    ++edited[e];
                if (!f.gateElement.isEmpty())
                    ++edited[f.gateElement];
            }
        // The MS/TP box is kept under its own key and written as the element.
        if (v == 7) {
            EXPECT_EQ(edited.take(QLatin1String(CommParameters::kMstpDescLimit)), 1);
        }
        QStringList inFile;
        for (const CommElement &e : commElements(variant))
            inFile << e.name;
        inFile.sort();
        EXPECT_EQ(QStringList(edited.keys()), inFile) << v;
        for (auto it = edited.begin(); it != edited.end(); ++it)
            EXPECT_EQ(it.value(), 1) << v << " " << it.key().toStdString();
    }
}

struct ShownCase {
    int variant;
    QMap<QString, QString> values;
    QStringList expected; // "name = value"
    QStringList absent;   // names not listed
};

QStringList shownLines(const ShownCase &c)
{
    const LanguageTable texts;
    QStringList lines;
    for (const ShownParameter &p :
         shownParameters(Variant::lookup(c.variant), texts, [&](const QString &e) { return c.values.value(e); }))
        lines << p.name() + QStringLiteral(" = ") + p.value;
    return lines;
}

// What a reader is shown: captions, addresses as one value, choices by their
// entry, and only what the chosen options use.
TEST(CommForm, ShownParametersFollowTheChosenOptions)
{
    const QMap<QString, QString> bacnet{{"Profi_ID", "2"},       {"Profi_Baud", "7"},     {"BACnet_Type", "0"},
                                        {"Eth_IP1", "10"},       {"Eth_IP2", "20"},       {"Eth_IP3", "30"},
                                        {"Eth_IP4", "40"},       {"Eth_EN_GAT", "0"},     {"Eth_PORT", "47808"},
                                        {"BACnet_EN_BBMD", "1"}, {"BACnet_Ser_ID", "17"}, {"BACnet_Ser_Parity", "2"}};
    QMap<QString, QString> mstp = bacnet;
    mstp["BACnet_Type"] = "1";
    QMap<QString, QString> gateway = bacnet;
    gateway.insert({{"Eth_EN_GAT", "1"}, {"Eth_GAT1", "10"}, {"Eth_GAT2", "20"}, {"Eth_GAT3", "30"}, {"Eth_GAT4", "1"}});
    const QList<ShownCase> cases = {
        {7,
         bacnet,
         {"PROFIBUS / ID Dev. = 2", "PROFIBUS / Baudrate = 1.5M", "BACnet Type / Type = BACnet/IP",
          "BACnet / IP ADDRESS = 10.20.30.40", "BACnet / GATEWAY = No", "BACnet / Port = 47808",
          "BACnet / Enable BBMD = Yes"},
         {"BACnet / MAC Address", "Eth_IP1"}},
        {7,
         mstp,
         {"BACnet Type / Type = BACnet MS/TP", "BACnet / MAC Address = 17", "BACnet / Parity = EVEN",
          "Ethernet / IP ADDRESS = 10.20.30.40"},
         {"Ethernet / Port", "Ethernet / Enable BBMD", "BACnet / Port"}},
        {7, gateway, {"BACnet / GATEWAY = 10.20.30.1"}, {}},
        {14,
         {{"TLS_Server_Enable", "0"}, {"IEC61850_Server_Password", "secret"}},
         {"IEC61850 Server / Password = (set, not shown)", "TLS (Transport Layer Security) Server / Enable TLS = No"},
         {"TLS (Transport Layer Security) Server / Key PWD", "secret"}},
        {14, {{"TLS_Server_Enable", "1"}}, {"TLS (Transport Layer Security) Server / Key PWD = (not set)"}, {}},
        {3,
         {{"Eth_IP1", "1"}, {"Eth_IP2", "2"}, {"Eth_IP3", "3"}, {"Eth_IP4", "4"}, {"Profi_NB_IN", "8"}},
         {"Ethernet / COMPANION BOARD / Port = ", "Ethernet / IP ADDRESS = 1.2.3.4", "PROFIBUS / PROFIBUS input bytes = 8"},
         {}},
        {8,
         {{"CANopen_Net_Operational", "1"}, {"CANopen_Delay", "12"}, {"CANopen_Baud", "6"}},
         {"CANopen / Network Start at Start-up. Delay (s) = 12", "CANopen / Baudrate = 500K"},
         {}},
    };
    for (const ShownCase &c : cases) {
        const QStringList lines = shownLines(c);
        for (const QString &line : c.expected)
            EXPECT_TRUE(lines.contains(line)) << c.variant << " " << line.toStdString() << "\n"
                                              << lines.join('\n').toStdString();
        for (const QString &name : c.absent)
            for (const QString &line : lines)
                EXPECT_FALSE(line.startsWith(name + " =") || line.contains(name))
                    << c.variant << " " << line.toStdString();
    }
}

} // namespace
} // namespace gw
