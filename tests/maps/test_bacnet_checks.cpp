/*
 * Runs the BACnet checks of a whole project against files in a temporary folder. A test saves
 * slaves through Project, may then replace single files by hand, and asks for the failures and
 * notes of what is on disk. Files changed by hand have to be written after save, since save writes
 * the network and the object map itself. Failures and notes are separate results: shared bytes
 * appear in the notes and leave the failures untouched.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/xml_tree.h"
#include "maps/bacnet_checks.h"
#include "profibus/network.h"
#include "support/qt_printers.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

// The unit is fixed to a valid one, so that position, length and type alone decide the outcome. No
// start bit is set, which rules out types whose check asks for a bit.
BacnetObjectRule rule(const char *type, const char *position, const char *length)
{
    BacnetObjectRule r;
    r.objectType = type;
    r.engineeringUnit = "95";
    r.position = position;
    r.length = length;
    return r;
}

// The order of the members matters: home is declared first because context is built from its path,
// and it is destroyed last, after context is gone.
struct Project {
    explicit Project(int variant = 7) : context(Variant::lookup(variant), home.path())
    {
        context.useProjectFolder(home.path());
    }
    // A failed ASSERT leaves just this function, and the calling test goes on with whatever files
    // were written. The function has to return void for ASSERT to compile.
    void save(const std::vector<Slave> &devices)
    {
        ASSERT_TRUE(writeNetProfi(context.files.network, context.variant, devices));
        ASSERT_TRUE(bacnet_set_access::write(context.files.bacnetAccess, devices, context.variant));
    }
    test::TempHome home;
    AppContext context;
};

Slave slave(int id, int in, int out)
{
    Slave d;
    d.address = id;
    d.inputLength = in;
    d.outputLength = out;
    return d;
}

TEST(BacnetCheckFailures, EachSlaveJudgedWithItsOwnData)
{
    Project p;
    Slave a = slave(3, 4, 2);
    // With 4 input bytes the first rule ends at 0 + 4 - 1 = 3 and fits, while the second ends at
    // byte 4 and fails. They also overlap on bytes 1 to 3, but the failed row takes no part in the
    // notes, so slave 3 has none.
    a.bacnetReadRules = {rule("Analog Input", "0", "4"), rule("Analog Input", "1", "4")};
    a.bacnetWriteRules = {rule("Analog Out", "0", "4")};
    Slave b = slave(9, 8, 0);
    // These cover bytes 4 to 7 and 5 to 6 of 8, so both pass. The same ranges would fail on slave
    // 3, which shows that each slave's own length is used.
    b.bacnetReadRules = {rule("Analog Input", "4", "4"), rule("Analog Input", "5", "2")};
    p.save({a, b});
    // The second row's address is bad but the row is disabled, so just the port of the first is
    // reported.
    p.home.write("BACnet_BDT.xml", "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" "
                                   "Port=\"99999\"/><row Enable=\"N\" IP_Address=\"bad\"/></BACnet_BDT>");
    const BacnetCheck check = bacnetChecks(p.context);
    EXPECT_EQ(check.failures,
              QStringList({"BACnet Access, PROFIBUS slave 3: Error row 2!! [BACnet in Read] Too many bytes to save "
                           "starting from the Position indicate: position 1 and length 4 end at byte 4, the slave "
                           "has 4 input bytes",
                           "BACnet Access, PROFIBUS slave 3: Error row 1!! [BACnet in Write] Too many bytes to save "
                           "starting from the Position indicate: position 0 and length 4 end at byte 3, the slave "
                           "has 2 output bytes",
                           "Set BDT Access: Error row 1!! Port must be between 0 and 65535"}));
    // Shared bytes are noted, not refused.
    EXPECT_EQ(check.notes, QStringList({"BACnet Access, PROFIBUS slave 9: Warning: BACnet in Read rows 1 and 2 use "
                                        "the same data (byte 5)"}));
}

// A list of many copies of one object is noted in its first ten rows and
// a count, not a line per row.
TEST(BacnetCheckFailures, SharedDataIsNotedOnceAList)
{
    Project p;
    Slave a = slave(3, 4, 0);
    // Of the 25 equal rows, 24 repeat an earlier one. Ten of them get a note each and the
    // remaining 14 share one, which makes 11 notes.
    for (int i = 0; i < 25; ++i)
        a.bacnetReadRules << rule("Analog Input", "0", "2");
    p.save({a});
    const QStringList notes = bacnetChecks(p.context).notes;
    ASSERT_EQ(notes.size(), 11);
    EXPECT_EQ(notes[0], QString("BACnet Access, PROFIBUS slave 3: Warning: BACnet in Read rows 1 and 2 use the same "
                                "data (byte 0)"));
    EXPECT_EQ(notes[10], QString("BACnet Access, PROFIBUS slave 3: Warning: 14 more rows of BACnet in Read use the "
                                 "same data as an earlier row"));
}

TEST(BacnetCheckFailures, CleanProjectsAndOtherVariantsPass)
{
    // Nothing is saved here, so a project without its network and map files has to pass as well.
    Project empty;
    EXPECT_TRUE(bacnetCheckFailures(empty.context).isEmpty());

    Project p;
    Slave a = slave(3, 4, 2);
    a.bacnetReadRules = {rule("Binary Value", "3", "")};
    p.save({a});
    EXPECT_TRUE(bacnetCheckFailures(p.context).isEmpty());

    // The table file is cut off and would be refused in variant 7. Passing here shows that the
    // file is not judged for variant 1.
    Project other(1);
    other.home.write("BACnet_BDT.xml", "<BACnet_BDT><row");
    EXPECT_TRUE(bacnetCheckFailures(other.context).isEmpty());
}

TEST(BacnetCheckFailures, RefusesWhatTheGatewayCannotHold)
{
    Project p;
    Slave a = slave(3, 200, 200);
    // 1024 objects lie below the usual limit of 2047 but one above the 1023 that applies once the
    // description setting is switched on below. They share the same bytes, which gives notes and
    // no failures.
    for (int i = 0; i < 1024; ++i)
        a.bacnetReadRules << rule("Analog Value", "0", "4");
    a.bacnetWriteRules << rule("Unknown Thing", "0", "4"); // not stored, not counted
    p.save({a});
    EXPECT_TRUE(bacnetCheckFailures(p.context).isEmpty());

    p.home.write("pargen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    EXPECT_EQ(bacnetCheckFailures(p.context),
              QStringList({"BACnet Access: !! Too many BACnet objects: 1024 are mapped, the gateway holds at most 1023 "
                           "with descriptions of up to 32 characters"}));

    // Disabled rows escape the checks on their values but still take up places in the table, so
    // eleven of them are too many.
    QByteArray eleven = "<BACnet_BDT>";
    for (int i = 0; i < 11; ++i)
        eleven += "<row Enable=\"N\"/>";
    p.home.write("BACnet_BDT.xml", eleven + "</BACnet_BDT>");
    const QStringList failures = bacnetCheckFailures(p.context);
    // The failure on the object count does not stop the checks: the table's failure follows it in
    // the same list.
    ASSERT_EQ(failures.size(), 2);
    EXPECT_TRUE(failures[1].startsWith("Set BDT Access: ")) << failures[1].toStdString();
    EXPECT_TRUE(failures[1].endsWith("BACnet_BDT.xml: 11 rows, but the broadcast distribution table holds at most 10"));
}

TEST(BacnetCheckFailures, UnreadableFilesAndOrphanRowsAreNamed)
{
    Project p;
    p.save({slave(3, 4, 4)});
    // The second row names slave 7, while the network has just slave 3. It also lacks a unit,
    // position and length, but the missing slave is the one thing reported. The row number counts
    // within its section.
    p.home.write("BACnet_SetAccess.xml",
                 "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"1\" ID_PROFIBUS=\"3\" "
                 "Position=\"0\" Length=\"1\"/><row Data_Type=\"Analog Input\" ID_PROFIBUS=\"7\"/></BACnet_in_Read>"
                 "<BACnet_in_Write/></BACnet_to_Modbus>");
    EXPECT_EQ(bacnetCheckFailures(p.context),
              QStringList({"BACnet Access: BACnet_in_Read row 2 names no PROFIBUS slave of the network "
                           "(ID_PROFIBUS \"7\")"}));

    // The root is never closed. A map that cannot be read gives one failure naming the file, with
    // no failures about rows beside it.
    p.home.write("BACnet_SetAccess.xml", "<BACnet_to_Modbus>");
    const QStringList failures = bacnetCheckFailures(p.context);
    ASSERT_EQ(failures.size(), 1);
    EXPECT_TRUE(failures[0].startsWith("BACnet Access: ") && failures[0].contains("BACnet_SetAccess.xml"));
}

// The checks of Update Device check the map on the stream the compiler
// reads; the failures are those of a reading of the map itself.
TEST(BacnetCheckFailures, TheNetworksReadingOfTheMapJudgesAsTheMapItself)
{
    Project p;
    p.save({slave(3, 4, 4)});
    p.home.write("pargen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
    QByteArray rows;
    // 1022 valid rows leave room for one more object under the limit of 1023, so the rows placed
    // around them decide whether the limit is passed.
    for (int i = 0; i < 1022; ++i)
        rows += "<row Data_Type=\"Binary Value\" Eng_Unit=\"95\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"0\" "
                "Length=\"1\"/>";
    const QList<QByteArray> maps = {
        // Rows naming no slave in both sections, the write section first;
        // the one of a known type is the object too many.
        "<BACnet_to_Modbus><BACnet_in_Write><row Data_Type=\"Analog Out\" ID_PROFIBUS=\"\"/>"
        "<row Data_Type=\"Nothing\" ID_PROFIBUS=\"x\"/></BACnet_in_Write><BACnet_in_Read>"
            + rows + "<row Data_Type=\"Analog Input\"/></BACnet_in_Read></BACnet_to_Modbus>",
        "<BACnet_to_Modbus><BACnet_in_Read>" + rows + "<row Data_Type=\"Analog Thing\" ID_PROFIBUS=\"-3\"/>"
            + "</BACnet_in_Read><BACnet_in_Write/></BACnet_to_Modbus>",
    };
    for (const QByteArray &map : maps) {
        p.home.write("BACnet_SetAccess.xml", map);
        ProfibusNetwork network;
        // The network has to be loaded before the streamed check is made, because that check is
        // built on its slaves.
        ASSERT_TRUE(network.load(p.context.files, p.context.variant, nullptr, ProfibusNetwork::BacnetLists::Skipped));
        BacnetMapCheck streamed(network.slaves, p.context.language);
        XmlFileCache cache;
        // The reader has to be registered before the stream call that feeds it. It holds streamed
        // by reference, so that object must still exist during the pass.
        cache.addStreamReader(p.context.files.bacnetAccess,
                              [&](const QXmlStreamReader &reader, int depth) { streamed.element(reader, depth); });
        int elements = 0;
        // The one pass serves the caller's own function too. Counting its elements proves that the
        // registered reader did not use up the stream.
        ASSERT_TRUE(cache.stream(p.context.files.bacnetAccess, [&](const QXmlStreamReader &, int) { ++elements; }));
        EXPECT_GT(elements, 1000);
        const QStringList read = bacnetCheckFailures(p.context);
        // Without this, two empty lists would compare equal and the test would prove nothing.
        EXPECT_FALSE(read.isEmpty());
        EXPECT_EQ(bacnetCheckFailures(p.context, nullptr, &streamed), read);
    }
}

} // namespace
