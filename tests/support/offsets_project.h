#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace gw::test {

// A slave of Net_Profi.xml with every element the compiler requires; its
// GSD file none.gsd (offsetsGsd) has no modules, and without it the slave
// compiles without module data and a warning.
struct OffsetsSlave {
    int address;
    int inputs;
    int outputs;
};

inline QByteArray offsetsNetwork(const QList<OffsetsSlave> &slaves)
{
    QString xml = QStringLiteral("<NETWORK_PROFIBUS>");
    for (const OffsetsSlave &s : slaves)
        xml += QStringLiteral(
                   "<Device><ID>%1</ID><Name_GSD>none.gsd</Name_GSD><Model_N>\"IO %1\"</Model_N><Vendor_N>\"Test\"</Vendor_N>"
                   "<Index_N>4660</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data/><Num_Inp>%2</Num_Inp>"
                   "<Num_Out>%3</Num_Out><Mod_Sel/><Min_Slave_Intervall>6</Min_Slave_Intervall>"
                   "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device>")
                   .arg(s.address)
                   .arg(s.inputs)
                   .arg(s.outputs);
    return (xml + QStringLiteral("</NETWORK_PROFIBUS>")).toUtf8();
}

// The GSD file the slaves of offsetsNetwork name, for GSD_File/none.gsd.
inline QByteArray offsetsGsd()
{
    return "#Profibus_DP\nGSD_Revision = 1\nVendor_Name = \"Test\"\nModel_Name = \"IO\"\nIdent_Number = 0x1234\n";
}

// One <Nodo_DNET> of DefOffset.xml; `id` < 0 leaves out the ID attribute as
// files of earlier versions do. Offsets are given per byte; mnemonics are
// empty.
inline QByteArray offsetsNode(int id, const QStringList &inputs, const QStringList &outputs)
{
    QByteArray xml = id < 0 ? QByteArray("<Nodo_DNET>") : "<Nodo_DNET ID=\"" + QByteArray::number(id) + "\">";
    const auto rows = [](const QStringList &offsets) {
        QByteArray r;
        for (const QString &o : offsets)
            r += "<row Offset=\"" + o.toUtf8() + "\" Mnemonic=\"\"/>";
        return r;
    };
    return xml + "<ByteIN>" + rows(inputs) + "</ByteIN><ByteOUT>" + rows(outputs) + "</ByteOUT></Nodo_DNET>";
}

inline QByteArray offsetsFile(const QList<QByteArray> &nodes)
{
    return "<Define_Offset>" + nodes.join() + "</Define_Offset>";
}

} // namespace gw::test
