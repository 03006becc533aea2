/*
 * Writes small gateway projects into a temporary folder, exports their BACnet object map as a
 * semicolon-separated table and compares the result byte for byte. The first tests call the export
 * and its file name helper directly. The later ones go through exportObjectMapAs, where a scripted
 * prompt gives the answers and records the messages shown. Each Project owns a folder of its own,
 * so files left by one test or case cannot influence another.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "maps/object_map_export.h"
#include "support/qt_printers.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

using namespace gw;

namespace {

// Address, position and length are fixed because the exported table shows none of them. The
// arguments go into the XML unescaped, so they must already be valid attribute text in UTF-8.
QByteArray row(const char *type, const char *unit, const char *mnemonic)
{
    return QByteArray("<row Data_Type=\"") + type + "\" Eng_Unit=\"" + unit
           + "\" ID_PROFIBUS=\"3\" Position=\"0\" Bit=\"\" "
             "Length=\"1\" Swap=\"N\" Mnemonic=\""
           + mnemonic + "\"/>";
}

struct Project {
    Project() : context(Variant::lookup(7), home.path()) { context.useProjectFolder(home.path()); }
    // Must stay declared before context: members are built in this order and the context is
    // constructed from home.path(). Destruction runs the other way round, so the folder outlives
    // the context.
    test::TempHome home;
    AppContext context;
};

TEST(ObjectMapExport, InstancesCountPerTypeReadRowsFirst)
{
    Project p;
    // Instances are counted per type, ignoring case and running on from the read list into the
    // write list: "Analog Input" gets 0, "analog input" 1, and the one in the write list 2. The
    // type "Mystery" is not known and gets no instance.
    p.home.write("BACnet_SetAccess.xml",
                 "<BACnet_to_Modbus><BACnet_in_Read>" + row("Analog Input", "62", "Boiler temperature 1")
                     + row("analog input", "300", "") + row("Binary Input", "95", "Pump; running")
                     + row("Mystery", "x", "m") + "</BACnet_in_Read><BACnet_in_Write>"
                     + row("Analog Out", "98", "Valve") + row("Analog Input", "236", "\xc3\xa9t\xc3\xa9")
                     + "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.201-->");
    // The folder "out" does not exist and the export does not create it, so the call has to report
    // failure.
    ASSERT_TRUE(exportObjectMap(p.context, p.home.file("out/map.csv")).ok == false); // folder missing
    ASSERT_TRUE(exportObjectMap(p.context, p.home.file("map.csv")));
    // Descriptions are cut to 16 characters, so "Boiler temperature 1" ends after "temperatu". A
    // semicolon inside a description is neither quoted nor replaced. The two UTF-8 bytes of é come
    // out as the single byte E9. A unit without a name shows its number, 300, and the non-numeric
    // "x" shows as -1.
    EXPECT_EQ(p.home.read("map.csv"),
              QByteArray("Var Description; Instance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"
                         "Boiler temperatu; 0; Analog Input; degrees-Celsius;Read;\r\n"
                         "; 1; analog input; unknown (300);Read;\r\n"
                         "Pump; running; 0; Binary Input; no-units;Read;\r\n"
                         "m; ; Mystery; unknown (-1);Read;\r\n"
                         "Valve; 0; Analog Out; percent;Write;\r\n"
                         "\xe9t\xe9; 2; Analog Input; minutes-per-degree-kelvin;Write;\r\n"));
}

TEST(ObjectMapExport, HeadingOnlyWithoutMapAndNothingOverAnUnreadableMap)
{
    Project p;
    // A project without a map file counts as an empty map, not as an error.
    ASSERT_TRUE(exportObjectMap(p.context, p.home.file("map.csv")));
    EXPECT_EQ(p.home.read("map.csv"),
              QByteArray("Var Description; Instance; BACnet Data Type; BACnet Eng. Unit; Read/Write\r\n"));

    // The XML stops before its closing tags and cannot be parsed. The existing old.csv must keep
    // its content after that, and the message has to name the map rather than the target file.
    p.home.write("BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>");
    p.home.write("old.csv", "old");
    const FileResult r = exportObjectMap(p.context, p.home.file("old.csv"));
    EXPECT_FALSE(r);
    EXPECT_TRUE(r.message.contains("BACnet_SetAccess.xml"));
    EXPECT_EQ(p.home.read("old.csv"), QByteArray("old"));
}

TEST(ObjectMapExport, ChosenNamesEndInCsv)
{
    // The extension is compared without regard to case and the user's spelling is kept. A
    // different extension is added to, not replaced, and "csv" without a dot is a plain name that
    // still needs one.
    const std::pair<const char *, const char *> cases[] = {
        {"map.CSV", "map.CSV"}, {"map.Csv", "map.Csv"}, {"map.txt", "map.txt.csv"}, {"map", "map.csv"}, {"csv", "csv.csv"}};
    for (const auto &[chosen, used] : cases)
        EXPECT_EQ(object_map_export::withCsvExtension(chosen), QString(used));
}

} // namespace

namespace {

TEST(ObjectMapStep, AsksBeforeOverwritingAndAppendsCsv)
{
    struct Case {
        const char *chosen;
        bool exists;
        QList<bool> answers;
        const char *written; // file expected to hold the table, or nullptr
        bool asked;
    };
    // The question belongs only to a file that already exists. Answering no makes the call return
    // false and leaves the old content in place.
    const Case cases[] = {
        {"new.txt", false, {}, "new.txt.csv", false},
        {"old.CSV", true, {true}, "old.CSV", true},
        {"old.csv", true, {false}, nullptr, true},
    };
    for (const Case &c : cases) {
        Project p;
        if (c.exists)
            p.home.write(c.chosen, "old");
        test::ScriptedPrompt prompt;
        prompt.answers = c.answers;
        EXPECT_EQ(exportObjectMapAs(p.context, prompt, p.home.file(c.chosen)), c.written != nullptr) << c.chosen;
        // Order matters here: the question comes before the report, and after a refusal nothing
        // more is shown. The report counts 0 rows because these projects hold no map.
        QStringList expected;
        if (c.asked)
            expected << "question: The File already exists! Do you want to overwrite the file?";
        if (c.written) // success says where the file went and what it holds
            expected << "information: The BACnet object map was written to " + p.home.file(c.written)
                            + ": 0 object rows.";
        EXPECT_EQ(prompt.shown, expected) << c.chosen;
        if (c.written)
            EXPECT_TRUE(p.home.read(c.written).startsWith("Var Description;")) << c.chosen;
        else
            EXPECT_EQ(p.home.read(c.chosen), QByteArray("old"));
    }
    Project p;
    test::ScriptedPrompt prompt;
    EXPECT_FALSE(exportObjectMapAs(p.context, prompt, QString())); // save dialog cancelled
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST(ObjectMapStep, SaysHowManyRowsWereWritten)
{
    Project p;
    // The rows carry only a type and a mnemonic, so absent attributes must not stop the export.
    // Two read rows and one write row make the 3 in the message.
    p.home.write("BACnet_SetAccess.xml",
                 "<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Mnemonic=\"T1\"/>"
                 "<row Data_Type=\"Binary Input\" Mnemonic=\"B1\"/></BACnet_in_Read><BACnet_in_Write>"
                 "<row Data_Type=\"Analog Out\" Mnemonic=\"Set\"/></BACnet_in_Write></BACnet_to_Modbus>");
    test::ScriptedPrompt prompt;
    ASSERT_TRUE(exportObjectMapAs(p.context, prompt, p.home.file("map")));
    EXPECT_EQ(prompt.shown, QStringList({"information: The BACnet object map was written to " + p.home.file("map.csv")
                                         + ": 3 object rows."}));
}

} // namespace
