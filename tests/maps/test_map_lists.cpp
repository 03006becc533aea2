#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/csv.h"
#include "maps/bacnet_bdt.h"
#include "maps/bacnet_client.h"
#include "maps/can_frames.h"
#include "maps/canopen_maps.h"
#include "maps/iec61850_variables.h"
#include "maps/known_certificates.h"
#include "maps/map_lists.h"
#include "profibus/data_offsets.h"
#include "profibus/network.h"
#include "support/offsets_project.h"
#include "support/temp_home.h"

namespace gw {
namespace {

using canopen::MapKind;

// A CANopen project whose three maps hold two valid rows in each list,
// checked against slave 3 (6 input and 4 output bytes).
struct CanopenProject {
    CanopenProject() : context(Variant::lookup(8), home.path())
    {
        context.useProjectFolder(home.path());
        Slave s;
        s.address = 3;
        s.inputLength = 6;
        s.outputLength = 4;
        slaves = {s};
        const QList<QStringList> rows[3][2] = {
            {{{"0x181", "2", "3", "0", "1"}, {"0x182", "1", "3", "2"}},
             {{"0x201", "1", "3", "3"}, {"0x202", "2", "3", "0", "1"}}},
            {{{"5", "0x6000", "1", "2", "100", "3", "2", "3"}, {"6", "0x6001", "0", "1", "50", "3", "0"}},
             {{"6", "0x6200", "0", "4", "50", "N", "3", "0", "1", "2", "3"},
              {"7", "0x6201", "2", "1", "0", "Y", "3", "5"}}},
            {{{"0x2000", "1", "1", "3", "1"}, {"0x2000", "2", "2", "3", "4", "5"}}, {{"0x2001", "0", "2", "3", "2", "3"}}},
        };
        for (MapKind kind : {MapKind::Pdo, MapKind::SdoClient, MapKind::SdoServer}) {
            canopen::MapGrids grids = canopen::makeGrids(kind);
            for (size_t list = 0; list < 2; ++list)
                for (int r = 0; r < rows[static_cast<int>(kind)][list].size(); ++r) {
                    const QStringList &cells = rows[static_cast<int>(kind)][list][r];
                    for (int c = 0; c < cells.size(); ++c)
                        grids[list].setText(r + 1, c + 1, cells[c]);
                    grids[list].setText(r + 1, static_cast<int>(canopen::layout(kind).lists[list].attributes.size()),
                                        QStringLiteral("m%1").arg(r)); // Mnemonic, last
                }
            if (kind == MapKind::Pdo)
                for (int r = 1; r <= 2; ++r) {
                    grids[0].setText(r, canopen::PdoTimeColumn, "100");
                    grids[1].setText(r, canopen::PdoTimeColumn, "10");
                }
            EXPECT_TRUE(canopen::write(kind, canopen::filePath(kind, context.files), grids).ok);
        }
    }
    map_lists::MapList list(const char *name) const { return *map_lists::find(context, QLatin1String(name)); }
    QByteArray file(const map_lists::MapList &l) const { return home.read(QFileInfo(l.file).fileName()); }

    test::TempHome home;
    AppContext context;
    std::vector<Slave> slaves;
};

// The CSV file a list exports, read back as a spreadsheet would hand it.
QList<QStringList> exported(const CanopenProject &p, const map_lists::MapList &list)
{
    const map_lists::Saved saved = map_lists::exportSaved(p.context, list);
    EXPECT_TRUE(saved.result.ok) << saved.result.message.toStdString();
    return csv::readFileBytes(csv::fileBytes(saved.table)).rows;
}

TEST(MapLists, ExportThenImportGivesBackTheSameFile)
{
    CanopenProject p;
    const QList<map_lists::MapList> lists = map_lists::lists(p.context);
    ASSERT_EQ(lists.size(), 6);
    for (const map_lists::MapList &list : lists) {
        SCOPED_TRACE(list.name.toStdString());
        const QByteArray before = p.file(list);
        QList<QStringList> table = exported(p, list);
        EXPECT_EQ(table.size(), list.name == "sdo-server-write" ? 2 : 3); // captions and the used rows
        map_lists::Imported imported = map_lists::importTable(p.context, list, table, p.slaves);
        EXPECT_TRUE(imported.written) << imported.failures.join('\n').toStdString();
        EXPECT_EQ(p.file(list), before);

        // Columns in another order, and named by their attributes, give the
        // same file.
        for (QStringList &row : table)
            std::reverse(row.begin(), row.end());
        for (int c = 0; c < table[0].size(); c += 2)
            table[0][c] = list.columns[list.columns.size() - 1 - c].attribute;
        imported = map_lists::importTable(p.context, list, table, p.slaves);
        EXPECT_TRUE(imported.written);
        EXPECT_TRUE(imported.notes.isEmpty());
        EXPECT_EQ(p.file(list), before);
    }
}

TEST(MapLists, AnImportWithFailingRowsChangesNothingAndNamesThem)
{
    CanopenProject p;
    const map_lists::MapList receive = p.list("pdo-receive");
    const QByteArray before = p.file(receive);
    QList<QStringList> table = exported(p, receive);
    table[1][0] = "0x800"; // COB-ID above 0x7FF
    table << table[2];     // a third row
    table[3][2] = "9";     // no such slave
    table[0] << "Remark";  // no column of the list
    const map_lists::Imported refused = map_lists::importTable(p.context, receive, table, p.slaves);
    EXPECT_FALSE(refused.written);
    EXPECT_EQ(refused.failures, (QStringList{"Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF",
                                             "Error row 3!! [Receive PDO] The PROFIBUS ID is not an available slave"}));
    EXPECT_EQ(refused.notes, QStringList{"The column \u201CRemark\u201D is no column of Set PDO Access: Receive PDO and "
                                         "was left out"});
    EXPECT_EQ(p.file(receive), before);

    // More rows than the list holds, and a check box that is none.
    QList<QStringList> tooMany = {exported(p, receive)[0]};
    for (int r = 0; r < 31; ++r)
        tooMany << QStringList{QString::number(0x181 + r), "1", "3", "0"};
    EXPECT_EQ(map_lists::importTable(p.context, receive, tooMany, p.slaves).failures,
              QStringList{"The file holds 31 rows; Set PDO Access: Receive PDO holds at most 30"});
    const map_lists::MapList transmit = p.list("pdo-transmit");
    QList<QStringList> onChange = exported(p, transmit);
    const int column = static_cast<int>(onChange[0].indexOf(transmit.columns[canopen::PdoOnChangeColumn - 1].caption));
    onChange[1][column] = "maybe";
    EXPECT_EQ(map_lists::importTable(p.context, transmit, onChange, p.slaves).failures,
              QStringList{"Row 1, \u201COn Change\u201D: \u201Cmaybe\u201D is no check-box value (Y or N, 1 or 0, x or "
                          "blank)"});
    EXPECT_EQ(p.file(transmit), p.file(receive)); // one file, unchanged
}

// The lists of the BACnet and IEC 61850 gateways, written by their own
// writers, come back byte for byte from their CSV files.
TEST(MapLists, EveryListOfEveryVariantComesBackFromItsCsvFile)
{
    test::TempHome home;
    AppContext bacnet(Variant::lookup(7), home.path());
    bacnet.useProjectFolder(home.path());
    ASSERT_TRUE(bacnet_bdt::write(bacnet.files.bacnetBdt,
                                  {{"Y", "192.168.2.10", "255.255.255.0", "47808", "north"},
                                   {"N", "10.0.0.1", "255.0.0.0", "47809", "say \"hi\", twice"}},
                                  bacnet.variant)
                    .ok);
    AppContext iec(Variant::lookup(14), home.path());
    iec.useProjectFolder(home.path());
    iec61850::VariableRow flow;
    flow.name = "Flow";
    flow.type = "Float";
    flow.position = "4";
    flow.startBit = "0";
    flow.conversion = "None";
    flow.factor = "None";
    flow.mnemonic = "m\u00b3/h";
    iec61850::VariableRow alarm = flow;
    alarm.name = "Alarm";
    alarm.type = "Digital (Bit)";
    alarm.readOnly = "Y";
    alarm.startBit = "3";
    ASSERT_TRUE(iec61850::write(iec.files.iec61850Variables, {flow, alarm}).ok);
    ASSERT_TRUE(known_certificates::write(iec.files.tlsKnownCertificates,
                                          {{true, "-----BEGIN CERTIFICATE-----\nAAA\n-----END CERTIFICATE-----", "a"},
                                           {false, "second\nline", "b"}})
                    .ok);

    AppContext client(Variant::lookup(9), home.path());
    client.useProjectFolder(home.path());
    home.write("pargen.xml", "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>");
    GridTable readGrid = bacnet_client::makeReadGrid(), writeGrid = bacnet_client::makeWriteGrid();
    const QStringList readRow{"10.0.0.7", "Analog Input", "1", "Present Value (85)", "4", "1000", "3", "0",
                              "0",        "Flow"};
    const QStringList writeRow{
        "10.0.0.7", "Analog Output", "Real", "2", "Present Value (85)", "1", "4", "Y", "N", "", "3", "4", "0", "Valve"};
    for (int r = 1; r <= 2; ++r) {
        for (int c = 1; c <= readRow.size(); ++c)
            readGrid.setText(r, c, readRow[c - 1]);
        for (int c = 1; c <= writeRow.size(); ++c)
            writeGrid.setText(r, c, writeRow[c - 1]);
    }
    ASSERT_TRUE(bacnet_client::write(client.files.bacnetClientMap, readGrid, writeGrid, 0, client.variant).ok);

    const std::pair<const AppContext *, QStringList> variants[] = {
        {&bacnet, {"bacnet-read", "bacnet-write", "bdt"}},
        {&client, {"bacnet-client-read", "bacnet-client-write"}},
        {&iec, {"iec61850-variables", "known-certificates"}}};
    for (const auto &[context, names] : variants) {
        QStringList listed;
        for (const map_lists::MapList &list : map_lists::lists(*context))
            listed << list.name;
        EXPECT_EQ(listed, names);
        for (const QString &name : names) {
            SCOPED_TRACE(name.toStdString());
            const map_lists::MapList list = *map_lists::find(*context, name);
            if (list.perSlave)
                continue; // the command-line tests take the lists of a slave
            const QByteArray before = home.read(QFileInfo(list.file).fileName());
            const map_lists::Saved saved = map_lists::exportSaved(*context, list);
            ASSERT_TRUE(saved.result.ok);
            EXPECT_EQ(saved.table.size(), 3);
            const QList<QStringList> table = csv::readFileBytes(csv::fileBytes(saved.table)).rows;
            const map_lists::Imported imported = map_lists::importTable(*context, list, table, {});
            EXPECT_TRUE(imported.written) << imported.failures.join('\n').toStdString();
            EXPECT_EQ(home.read(QFileInfo(list.file).fileName()), before);
        }
    }

    // A failing BDT row is named; a missing Enable column starts each row
    // enabled, as a new row of the dialog does.
    const map_lists::MapList bdt = *map_lists::find(bacnet, "bdt");
    const QByteArray before = home.read("BACnet_BDT.xml");
    const map_lists::Imported refused = map_lists::importTable(bacnet, bdt,
                                                               {{"IP Address", "Port"}, {"192.168.2.300", "47808"}}, {});
    EXPECT_FALSE(refused.written);
    ASSERT_EQ(refused.failures.size(), 1);
    EXPECT_TRUE(refused.failures[0].startsWith(bacnet.text(1325) + "1")) << refused.failures[0].toStdString();
    EXPECT_EQ(home.read("BACnet_BDT.xml"), before);
    GridTable grid = bacnet_bdt::makeGrid();
    EXPECT_TRUE(map_lists::fill(bdt, {{"IP_Address"}, {"10.1.1.1"}}, grid).failures.isEmpty());
    EXPECT_EQ(bacnet_bdt::usedRows(grid).value(0).enable, "Y");
}

// The CAN frames of a slave, byte mappings included, come back from their
// CSV file into Net_Profi.xml byte for byte.
TEST(MapLists, CanFramesOfOneSlave)
{
    test::TempHome home;
    AppContext context(Variant::lookup(11), home.path());
    context.useProjectFolder(home.path());
    Slave s;
    s.address = 3;
    s.inputLength = 4;
    s.outputLength = 4;
    s.canReceiveFrameCount = 2;
    s.canReceiveFrames[0] = {"0x100", "2.0A (11 bits)", "2", "100", "flow", {"1", "2", "0", "0", "0", "0", "0", "0"}};
    s.canReceiveFrames[1] = {"0x101", "2.0B (29 bits)", "1", "0", "", {"3", "0", "0", "0", "0", "0", "0", "0"}};
    s.canSendFrameCount = 1;
    s.canSendFrames[0] = {
        "0x200", "2.0A (11 bits)", "1", "On Timer", "50", "level", {"4", "0", "0", "0", "0", "0", "0", "0"}};
    ASSERT_TRUE(writeNetProfi(context.files.network, context.variant, {s}).ok);
    const QByteArray before = home.read("Net_Profi.xml");
    for (const char *name : {"can-receive", "can-send"}) {
        SCOPED_TRACE(name);
        const map_lists::MapList list = *map_lists::find(context, QLatin1String(name));
        EXPECT_TRUE(list.perSlave);
        const map_lists::Saved saved = map_lists::exportSaved(context, list, 3);
        ASSERT_TRUE(saved.result.ok) << saved.result.message.toStdString();
        EXPECT_EQ(saved.table.size(), name == QLatin1String("can-receive") ? 3 : 2);
        EXPECT_TRUE(saved.table[0].contains("DefByte1"));
        const map_lists::Imported imported = map_lists::importTable(context, list, saved.table, {}, 3);
        EXPECT_TRUE(imported.written) << imported.failures.join('\n').toStdString();
        EXPECT_EQ(home.read("Net_Profi.xml"), before);
    }
    const map_lists::MapList receive = *map_lists::find(context, "can-receive");
    QList<QStringList> table = map_lists::exportSaved(context, receive, 3).table;
    table[1][0] = "0x800"; // above a standard CobID
    const map_lists::Imported refused = map_lists::importTable(context, receive, table, {}, 3);
    EXPECT_EQ(refused.failures.size(), 1);
    EXPECT_TRUE(refused.failures.value(0).startsWith("Error row 1")) << refused.failures.value(0).toStdString();
    EXPECT_EQ(home.read("Net_Profi.xml"), before);
}

// Texts that name a choice in another case, or with blanks around, come in
// as the choice; others stay as typed and are left to the list's checks.
TEST(MapLists, ImportedChoicesTakeTheListsSpelling)
{
    test::TempHome home;
    AppContext context(Variant::lookup(12), home.path());
    context.useProjectFolder(home.path());
    const map_lists::MapList send = *map_lists::find(context, "can-send");
    const map_lists::ListColumn &type = send.columns[1];
    const map_lists::ListColumn &frameType = send.columns[3];
    ASSERT_EQ(type.attribute, QString("Type_Cob"));
    ASSERT_EQ(frameType.attribute, QString("SendType"));
    const std::tuple<const map_lists::ListColumn *, const char *, const char *> cases[] = {
        {&type, "2.0a (11 BITS)", "2.0A (11 bits)"},
        {&type, " 2.0B (29 bits) ", "2.0B (29 bits)"},
        {&type, "2.0C", "2.0C"},
        {&frameType, "on timer", "On Timer"},
        {&frameType, "ON DATA CHANGE", "On Data Change"},
    };
    for (const auto &[column, typed, stored] : cases)
        EXPECT_EQ(map_lists::canonicalChoice(*column, typed), QString(stored)) << typed;

    GridTable grid = can_frames::makeGrid(can_frames::Direction::Send);
    const map_lists::Filled filled = map_lists::fill(
        send, {{"Cob_ID", "Type_Cob", "SendType"}, {"0x200", "2.0a (11 bits)", "on timer"}}, grid);
    EXPECT_TRUE(filled.failures.isEmpty());
    EXPECT_EQ(grid.text(1, type.gridColumn), QString("2.0A (11 bits)"));
    EXPECT_EQ(grid.text(1, frameType.gridColumn), QString("On Timer"));
}

// The data offsets of a slave: a row per byte, back byte for byte; more
// rows than the slave has bytes, or a position used twice, are refused.
TEST(MapLists, DataOffsetsOfOneSlave)
{
    test::TempHome home;
    AppContext context(Variant::lookup(5), home.path());
    context.useProjectFolder(home.path());
    home.write("Net_Profi.xml", test::offsetsNetwork({{3, 2, 1}, {4, 1, 0}}));
    data_offsets::OffsetsLoad load = data_offsets::load(context.files);
    ASSERT_TRUE(load.result.ok) << load.result.message.toStdString();
    load.slaves[0].inputs[0] = {"10", "flow"};
    load.slaves[0].outputs[0] = {"3", ""};
    load.slaves[1].inputs[0] = {"11", "level"};
    ASSERT_TRUE(data_offsets::write(context.files.dataOffsets, load.slaves).ok);
    const QByteArray before = home.read("DefOffset.xml");

    const map_lists::MapList inputs = *map_lists::find(context, "offsets-input");
    const map_lists::Saved saved = map_lists::exportSaved(context, inputs, 3);
    ASSERT_TRUE(saved.result.ok) << saved.result.message.toStdString();
    EXPECT_EQ(saved.table.mid(1), (QList<QStringList>{{"10", "flow"}, {"None", ""}}));
    EXPECT_TRUE(map_lists::importTable(context, inputs, saved.table, {}, 3).written);
    EXPECT_EQ(home.read("DefOffset.xml"), before);

    QList<QStringList> three = saved.table;
    three << QStringList{"12", "extra"};
    EXPECT_EQ(map_lists::importTable(context, inputs, three, {}, 3).failures,
              QStringList{"The file holds 3 rows; " + inputs.title + " holds at most 2"});
    QList<QStringList> twice = saved.table;
    twice[2][0] = "11"; // slave 4 has input position 11
    const map_lists::Imported duplicate = map_lists::importTable(context, inputs, twice, {}, 3);
    EXPECT_FALSE(duplicate.written);
    EXPECT_EQ(duplicate.failures.size(), 1);
    EXPECT_EQ(home.read("DefOffset.xml"), before);
}

TEST(Csv, FieldsAsSpreadsheetsWriteThem)
{
    const QList<QStringList> rows = {{"a", "b,c", "say \"hi\""}, {"two\nlines", "", "\u00e9"}};
    const QByteArray bytes = csv::fileBytes(rows);
    EXPECT_EQ(bytes, QByteArray("\xEF\xBB\xBF"
                                "a,\"b,c\",\"say \"\"hi\"\"\"\r\n\"two\nlines\",,\xC3\xA9\r\n"));
    EXPECT_EQ(csv::readFileBytes(bytes).rows, rows);
    EXPECT_EQ(csv::readFileBytes("x;y\n1,2").rows, (QList<QStringList>{{"x;y"}, {"1", "2"}}));
    EXPECT_EQ(csv::readFileBytes("a,\"open\n").error, "a quoted field is not closed before the end of the file");
    EXPECT_EQ(csv::readFileBytes("\xFF\xFE").error, "the file is not UTF-8 text");
}

} // namespace
} // namespace gw
