/*
 * Writes small projects into a temporary home folder, runs checkProject and compileProject on the
 * same files and compares the two verdicts, messages and compiled bytes. CommProject supplies the
 * folder, the AppContext and a pargen.xml with chosen edits, and NetworkProject adds a PROFIBUS
 * network and its GSD file on top. The large test walks base projects, elements and texts; the
 * later tests pin single messages, byte positions and the further XML files. Both calls work on
 * what is on disk, so a test writes its files first and then checks and compiles. A compile that
 * succeeds with warnings counts as not passing, because check reports those warnings as failures.
 */
#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/value_text.h"
#include "comm/comm_elements.h"
#include "compiler/compile_project.h"
#include "support/comm_file.h"
#include "support/temp_home.h"
#include "update/project_checks.h"

// What `check` passes is exactly what compiles: for every number, choice
// and flag element of pargen.xml, whatever its text, check and compile either
// both refuse with the same message or both pass with the same value.

using namespace gw;

namespace {

// A project with pargen.xml only, written element by element as text.
class CommProject {
public:
    // m_context takes the path of m_home, so the temporary folder has to exist before the context
    // is built. The constructor makes the project folder P but writes no pargen.xml; a test calls
    // write() before it expects a compile to succeed.
    explicit CommProject(int variant) : m_context(Variant::lookup(variant), m_home.path())
    {
        QDir().mkpath(m_home.file("P"));
        m_context.useProjectFolder(m_home.file("P"));
    }

    // Hands out the one context of this project by reference. Files rewritten between two calls
    // belong to the same project folder, so a test can compile, change a file and compile again
    // without building a new context.
    AppContext &context() { return m_context; }
    const test::TempHome &home() const { return m_home; }

    // The values the dialog writes when there is no file, with `edits`.
    void write(const QList<std::pair<QString, QString>> &edits)
    {
        // Replaces the whole file at each call, so edits do not add up from one write to the next.
        // A caller that wants to keep its base edits passes them again together with the new one.
        m_home.write("P/pargen.xml", test::commParametersXml(m_context.variant.number(), edits));
    }

private:
    // The order of these two members matters: they are constructed in the order of declaration,
    // and m_context is given m_home.path(). Destruction runs the other way round, so the folder
    // outlives the context that points into it.
    test::TempHome m_home;
    AppContext m_context;
};

// The value every reader takes from `text`, as a canonical text; empty when
// it takes none.
QString canonical(const CommElement &e, const QString &text)
{
    // A flag has two texts, 0 and 1, and blanks around them are dropped. "05" or "2" gives an
    // empty result here although it is a number.
    if (e.kind == ValueKind::Flag)
        return text.trimmed() == u"0" || text.trimmed() == u"1" ? text.trimmed() : QString();
    const std::optional<qint64> n = decimalNumber(text);
    // The missing number is tested first, as *n may not be read without it. A choice must also lie
    // within its list: with 11 codes, 10 is kept, while 11 and -1 give an empty result. A plain
    // number is not held to a range here, since that is left to the check and the compiler.
    if (!n || (e.kind == ValueKind::Choice && (*n < 0 || *n >= choiceCount(e.list))))
        return {};
    // Writing the number back drops blanks and leading zeros, so a text read as 5 becomes "5"
    // whatever its spelling was.
    return QString::number(*n);
}

// Joins the name and the bytes of each bank file in the order of the list. One comparison of two
// results then notices a changed byte, a renamed file, a file more or less, or another order.
QByteArray bankBytes(const CompileResult &compiled)
{
    QByteArray all;
    for (const BankFile &f : compiled.files)
        all += f.name.toUtf8() + ':' + f.bytes;
    return all;
}

// The texts cover the spellings a number parser may treat differently: blanks, line breaks, a
// sign, leading zeros, hex prefixes, nothing at all, trailing characters and a digit outside
// ASCII. The numbers sit in neighbouring pairs, such as 255 and 256 or 65535 and 65536, so that a
// limit moved by one shows. The last text exceeds even an unsigned 64-bit integer. A text added
// here runs for each tested element of each base, at two or three compiles or checks apiece.
const QStringList kTexts{
    " 5",
    "\n5\n",
    "\t7 ",
    "+5",
    "05",
    "0x10",
    "$10",
    "",
    "5x",
    "5 5",
    QString::fromUtf8("٥"),
    "-1",
    "0",
    "1",
    "2",
    "125",
    "126",
    "127",
    "128",
    "244",
    "245",
    "255",
    "256",
    "455",
    "456",
    "500",
    "501",
    "34964",
    "65534",
    "65535",
    "65536",
    "4194303",
    "4194304",
    "100000",
    "100001",
    "4294967295",
    "4294967296",
    "99999999999999999999",
};

// A starting point for the large test: the variant and the edits that switch it into one mode. The
// edits are repeated in each write, so the mode stays the same while one element after another is
// varied.
struct Base {
    int variant;
    QList<std::pair<QString, QString>> edits;
};

// Every variant, variant 7 as BACnet/IP and as MS/TP, the CANopen start
// delay with and without its flag, the IEC 61850 gateway with its gateway box.
const QList<Base> kBases{
    {0, {}},
    {1, {}},
    {2, {}},
    {3, {}},
    {4, {}},
    {5, {}},
    {6, {}},
    {7, {}},
    {7, {{"BACnet_Type", "1"}}},
    {8, {}},
    {8, {{"CANopen_Net_Operational", "1"}}},
    {9, {}},
    {10, {}},
    {11, {}},
    {12, {}},
    {13, {}},
    {14, {}},
    {14, {{"IEC61850_Server_EN_GAT", "1"}}},
};

// For each text there are three ways to end: the compiler refuses and check must print its
// message, the compile has warnings and check must fail too, or both pass and the bytes must equal
// those of the plain number.
TEST(CheckEqualsCompile, EveryNumberChoiceAndFlagOfEveryVariant)
{
    for (const Base &base : kBases) {
        CommProject project(base.variant);
        project.write(base.edits);
        const CompileResult baseline = compileProject(project.context());
        // A base that is refused by itself would make check and compile agree on nearly every text
        // without testing the element. The test therefore stops here and names the variant.
        ASSERT_TRUE(baseline.ok) << base.variant << ": " << baseline.message.toStdString();
        for (const CommElement &e : commElements(project.context().variant)) {
            // Elements of other kinds have no canonical number to compare with, so they are left
            // at the values of the base.
            if (e.kind != ValueKind::Number && e.kind != ValueKind::Choice && e.kind != ValueKind::Flag)
                continue;
            for (const QString &text : kTexts) {
                SCOPED_TRACE(QStringLiteral("variant %1 %2 = \"%3\"").arg(base.variant).arg(e.name, text).toStdString());
                // The edit under test is appended to those of the base, and the file is written
                // anew, so the text of the previous round is gone.
                project.write(base.edits + QList<std::pair<QString, QString>>{{e.name, text}});
                const ProjectCheck check = checkProject(project.context(), true);
                const CompileResult compiled = compileProject(project.context());
                // Warnings do not stop the compiler, but check fails on them. Comparing
                // check.passed() with compiled.ok alone would report a difference for each compile
                // that merely warns.
                const bool compiles = compiled.ok && compiled.warnings.isEmpty();
                // This is an ASSERT because the branches below follow the compiler's verdict and
                // presume that check has come to the same one. The trace set above names the
                // variant, the element and the text that differ.
                ASSERT_EQ(check.passed(), compiles)
                    << check.failures.join(u'\n').toStdString() << " / " << compiled.message.toStdString();
                if (!compiled.ok) {
                    // The compiler's refusal is one of the lines check prints.
                    EXPECT_TRUE(check.failures.contains(compiled.message)
                                || check.failures.contains(QStringLiteral("Update Device: ") + compiled.message))
                        << compiled.message.toStdString();
                    continue;
                }
                // The compile went through with warnings and check has failed as well, which is
                // all that is asked of this text.
                if (!compiles)
                    continue;
                // Passed: the device gets the number the checks read.
                const QString value = canonical(e, text);
                // An empty value would mean that check and compile both accepted a text which
                // canonical() does not read, for instance a choice beyond its list. There would be
                // no plain number to compile for the comparison.
                ASSERT_FALSE(value.isEmpty());
                project.write(base.edits + QList<std::pair<QString, QString>>{{e.name, value}});
                // The project now holds the plain spelling. The earlier result is still in
                // `compiled`, so both sets of bytes can be compared after the file has changed.
                const CompileResult plain = compileProject(project.context());
                ASSERT_TRUE(plain.ok);
                EXPECT_EQ(bankBytes(compiled), bankBytes(plain));
            }
        }
    }
}

// Looks at the compiled bytes themselves, where the large test only compares two compiles with
// each other. A value stored at a wrong place would be the same in both of those compiles and go
// unnoticed there.
TEST(CheckEqualsCompile, BlanksAroundANumberCompileAsTheNumber)
{
    CommProject project(7);
    project.write({{"BACnet_Device_Identifier", " 2102 "}, {"Eth_PORT", "\n47809\n"}});
    ASSERT_TRUE(checkProject(project.context(), true).passed());
    const CompileResult compiled = compileProject(project.context());
    ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
    const QByteArray &bank = compiled.files[0].bytes;
    // The low byte comes first: 47809 is 0xBAC1, so byte 104 holds 0xC1 (193) and byte 105 holds
    // 0xBA (186), and 193 + 186 * 256 = 47809. The casts to uchar matter, as a plain char may be
    // signed and 0xC1 would then turn negative before the OR.
    EXPECT_EQ(uchar(bank[104]) | uchar(bank[105]) << 8, 47809);
    // The same order for 2102, which is 0x0836: 0x36 (54) and then 0x08, so 54 + 8 * 256 = 2102.
    EXPECT_EQ(uchar(bank[168]) | uchar(bank[169]) << 8, 2102);
}

// One element of pargen.xml and the text put into it; both also appear in the expected message
// exactly as they stand here.
struct ChoiceCase {
    const char *element;
    const char *text;
};

// Requires the same sentence from both sides, where the large test accepts the compiler's message
// anywhere among the failures. Here it has to be the first failure and equal to the compiler's
// message in full.
TEST(CheckEqualsCompile, ChoiceCodesOutsideTheirListAreRefusedNamingTheCodes)
{
    // Some numbers would become valid codes if they were narrowed before the range test: 256 is 0
    // in 8 bits and 65536 is 0 in 16 bits. 2147483648 is one more than a signed 32-bit integer
    // holds. The text " 5" shows that the message quotes the blank too, and the empty text is
    // refused rather than taken as 0.
    const ChoiceCase cases[] = {{"Profi_Baud", "-1"},    {"Profi_Baud", "126"},         {"Profi_Baud", "255"},
                                {"Profi_Baud", "256"},   {"Profi_Baud", "65536"},       {"BACnet_Type", ""},
                                {"BACnet_Type", "0x10"}, {"BACnet_Type", "2147483648"}, {"BACnet_Type", " 5"}};
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(std::string(c.element) + " = " + c.text);
        CommProject project(7);
        project.write({{c.element, c.text}});
        const ProjectCheck check = checkProject(project.context(), false);
        ASSERT_FALSE(check.passed());
        const QString expected = QStringLiteral("Set Communication: pargen.xml: the element %1 holds \"%2\", which is "
                                                "not one of its codes 0..")
                                     .arg(c.element, c.text);
        // front() may not be called on an empty list, so the test ends here if check failed
        // without saying why.
        ASSERT_FALSE(check.failures.isEmpty());
        EXPECT_TRUE(check.failures.front().startsWith(expected)) << check.failures.front().toStdString();
        const CompileResult compiled = compileProject(project.context());
        EXPECT_FALSE(compiled.ok);
        EXPECT_EQ(compiled.message, check.failures.front());
    }
    // The first code past the end: Profi_Baud has 11 codes, 0 to 10, so 11 is refused. This case
    // compares the entire message, including the list of names that the loop above leaves open.
    CommProject project(7);
    project.write({{"Profi_Baud", "11"}});
    // value(0) gives an empty string when there is no failure, so an unexpected pass shows up as a
    // failed comparison and not as an access beyond the list.
    EXPECT_EQ(checkProject(project.context(), false).failures.value(0),
              "Set Communication: pargen.xml: the element Profi_Baud holds \"11\", which is not one of its codes 0..10 "
              "(9600, 19200, 31.25K, 45.45K, 93.75K, 187.5K, 500K, 1.5M, 3.0M, 6.0M, 115.2K)");
}

// The project folder exists and is empty, so the missing file is the one cause. Check must answer
// with exactly one line: a further failure that merely follows from the missing file would break
// the comparison.
TEST(CheckEqualsCompile, WithoutPargenNothingCompilesInAnyVariant)
{
    for (int v = 0; v <= 14; ++v) {
        SCOPED_TRACE(v);
        test::TempHome home;
        QDir().mkpath(home.file("P"));
        AppContext context(Variant::lookup(v), home.path());
        context.useProjectFolder(home.file("P"));
        const QString message = QStringLiteral("Set Communication: pargen.xml is missing: save Set Communication first.");
        const ProjectCheck check = checkProject(context, true);
        EXPECT_EQ(check.failures, QStringList{message});
        const CompileResult compiled = compileProject(context);
        EXPECT_FALSE(compiled.ok);
        EXPECT_EQ(compiled.message, message);
    }
}

// A missing element is a warning for the compiler, which still succeeds, but a failure for check,
// which puts "Update Device: " before the same sentence.
TEST(CheckEqualsCompile, AMissingElementIsNamedByCheckAndCompile)
{
    CommProject project(8);
    project.write({});
    // Cuts the element out of the file just written. The search needs the exact spelling and the
    // default value 5; if either changes, nothing is replaced, no warning comes and the test fails
    // at the first contains().
    project.home().write("P/pargen.xml", project.home().read("P/pargen.xml").replace("<CANopen_ID>5</CANopen_ID>", ""));
    AppContext &context = project.context();
    const CompileResult compiled = compileProject(context);
    ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
    EXPECT_TRUE(compiled.warnings.contains(
        "pargen.xml: the element CANopen_ID is missing; the dialog shows \"5\" in its place: save Set Communication "
        "once so that the file holds it"))
        << compiled.warnings.join(u'\n').toStdString();
    const ProjectCheck check = checkProject(context, true);
    EXPECT_FALSE(check.passed());
    EXPECT_TRUE(check.failures.contains(
        "Update Device: pargen.xml: the element CANopen_ID is missing; the dialog shows \"5\" in its place: save Set "
        "Communication once so that the file holds it"));
}

// The value has 100000 sevens and an x, 100001 characters in all, and the x keeps it from being a
// number. The message shows the first 60 characters and the full length, so a damaged file cannot
// flood the output.
TEST(CheckEqualsCompile, HugeValuesAreQuotedShort)
{
    CommProject project(7);
    project.write({{"Profi_ID", QString(100000, u'7') + u'x'}});
    const ProjectCheck check = checkProject(project.context(), true);
    ASSERT_FALSE(check.failures.isEmpty());
    const QString first = check.failures.front();
    EXPECT_LT(first.size(), 200);
    EXPECT_TRUE(first.contains(QStringLiteral("\"%1…\" (100001 characters)").arg(QString(60, u'7'))))
        << first.toStdString();
}

// A slave of Net_Profi.xml with the modules of references `modules`.
QByteArray slaveXml(int address, int moduleCount, const QByteArray &extra = {})
{
    QByteArray modules;
    for (int i = 0; i < moduleCount; ++i)
        modules += "<Module><Refer>1</Refer></Module>";
    // The callers alter this text by searching for exact pieces, such as "<Prm_Data/>" or
    // "<ID>3</ID>". With another spelling here their replace() finds nothing and the slave stays
    // valid. `extra` goes in as the last children of the Device.
    return "<Device><ID>" + QByteArray::number(address)
           + "</ID><Name_GSD>s.gsd</Name_GSD><Model_N/><Vendor_N/><Index_N>1</Index_N><Prm_Data_Len>0</Prm_Data_Len>"
             "<Prm_Data/><Num_Inp>2</Num_Inp><Num_Out>0</Num_Out><Mod_Sel>"
           + modules
           + "</Mod_Sel><Min_Slave_Intervall>1</Min_Slave_Intervall>"
             "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev>"
           + extra + "</Device>";
}

// Variant 7 with its default parameters (master 20) and a network of `slaves`
// whose GSD file allows two modules.
class NetworkProject : public CommProject {
public:
    // The base class has already made P and selected it as the project folder. `slaves` is set
    // between the root tags as it is, so several slaveXml() results can simply be joined. A test
    // may overwrite the files afterwards, as long as it does so before it compiles.
    explicit NetworkProject(const QByteArray &slaves, int variant = 7) : CommProject(variant)
    {
        write({});
        home().write("P/GSD_File/s.gsd",
                     "#Profibus_DP\nModular_Station=1\nMax_Module=2\nModule = \"In\" 0x10\n1\nEndModule\n");
        home().write("P/Net_Profi.xml", "<NETWORK_PROFIBUS>" + slaves + "</NETWORK_PROFIBUS>");
    }
};

// The name appears in the trace of a failing case; the message is the compiler's complete text in
// UTF-8.
struct RefusalCase {
    const char *name;
    QByteArray slaves;
    const char *message;
};

// Each case breaks one rule in an otherwise complete network, so the message can be compared as a
// whole. A slave is named both by its place, counted from 1, and by its address: the second Device
// at address 3 is "slave 2 (address 3)".
TEST(CheckEqualsCompile, NetworksThatCannotCompileWhole)
{
    const RefusalCase cases[] = {
        {"two slaves at one address", slaveXml(3, 1) + slaveXml(3, 1),
         "Net_Profi.xml, slave 2 (address 3): the address 3 is also that of slave 1"},
        {"a slave at the master's address", slaveXml(20, 1),
         "Net_Profi.xml, slave 1 (address 20): the address 20 is the master's own (Profi_ID in pargen.xml)"},
        {"more modules than Max_Module", slaveXml(3, 3),
         "Net_Profi.xml, slave 1 (address 3): 3 modules are selected, but its GSD file s.gsd allows at most 2 "
         "(Max_Module)"},
        {"a parameter byte above 255", slaveXml(3, 1).replace("<Prm_Data/>", "<Prm_Data><Prm>256</Prm></Prm_Data>"),
         "Net_Profi.xml, slave 1 (address 3): the element Prm_Data holds \"256\", which is not a byte (0..255)"},
    };
    for (const RefusalCase &c : cases) {
        SCOPED_TRACE(c.name);
        NetworkProject project(c.slaves);
        const CompileResult compiled = compileProject(project.context());
        EXPECT_FALSE(compiled.ok);
        EXPECT_EQ(compiled.message, QString::fromUtf8(c.message));
        EXPECT_FALSE(checkProject(project.context(), true).passed());
    }
    // The counterpart at the limit: two modules are exactly what Max_Module=2 allows, and the
    // addresses 3 and 4 differ from each other and from the master's 20. It shows that the
    // refusals above come from the broken rule and not from the common files.
    NetworkProject fits(slaveXml(3, 2) + slaveXml(4, 1));
    const CompileResult compiled = compileProject(fits.context());
    EXPECT_TRUE(compiled.ok && compiled.warnings.isEmpty()) << compiled.message.toStdString();
}

// Three texts for the same attribute lead to three results: an absent slave gives a warning, a
// number outside a byte stops the compile, and the address of a present slave passes even with
// blanks around it.
TEST(CheckEqualsCompile, BacnetObjectsOfSlavesNotInTheNetwork)
{
    NetworkProject project(slaveXml(3, 1));
    // Replaces the file with a single read row that differs only in its PROFIBUS ID. The three
    // parts of the test share one project, so each compile has to follow its own write().
    const auto write = [&](const char *id) {
        project.home().write("P/BACnet_SetAccess.xml",
                             QByteArray("<BACnet_SetAccess><BACnet_in_Read><row Data_Type=\"Analog Input\" "
                                        "Eng_Unit=\"62\" ID_PROFIBUS=\"")
                                 + id
                                 + "\" Position=\"0\" Bit=\"0\" Length=\"2\" Swap=\"N\" Mnemonic=\"t\"/>"
                                   "</BACnet_in_Read><BACnet_in_Write/></BACnet_SetAccess>");
    };
    write("9");
    const CompileResult absent = compileProject(project.context());
    ASSERT_TRUE(absent.ok) << absent.message.toStdString();
    EXPECT_EQ(absent.warnings, QStringList{"BACnet_SetAccess.xml, BACnet_in_Read row 1: the PROFIBUS ID 9 is not a "
                                           "slave of the network; the object is compiled but gets no data"});
    // The compile above succeeded, yet its warning is enough to fail the check.
    EXPECT_FALSE(checkProject(project.context(), true).passed());

    write("-1"); // no byte can hold it
    const CompileResult negative = compileProject(project.context());
    EXPECT_FALSE(negative.ok);
    EXPECT_EQ(negative.message, "BACnet_SetAccess.xml, BACnet_in_Read row 1: the attribute ID_PROFIBUS holds \"-1\", "
                                "which is outside 0..255");
    EXPECT_FALSE(checkProject(project.context(), true).passed());

    write(" 3 ");
    const CompileResult present = compileProject(project.context());
    EXPECT_TRUE(present.ok && present.warnings.isEmpty()) << present.warnings.join(u'\n').toStdString();
}

TEST(CheckEqualsCompile, RepeatedElementsAreRefusedNamingFileElementAndLine)
{
    struct Case {
        const char *file;
        QByteArray xml;
        const char *element;
        const char *parent;
    };
    const Case cases[] = {
        {"Net_Profi.xml",
         "<NETWORK_PROFIBUS>\n" + slaveXml(3, 1).replace("<ID>3</ID>", "<ID>3</ID>\n<ID>4</ID>") + "</NETWORK_PROFIBUS>",
         "ID", "Device"},
        {"BACnet_SetAccess.xml",
         "<BACnet_SetAccess>\n<BACnet_in_Read/>\n<BACnet_in_Read/>\n<BACnet_in_Write/></BACnet_SetAccess>",
         "BACnet_in_Read", "BACnet_SetAccess"},
        {"pargen.xml", "<Par_Gen>\n<Profi_ID>3</Profi_ID>\n<Profi_ID>4</Profi_ID></Par_Gen>", "Profi_ID", "Par_Gen"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        // A new project per case leaves the other files valid. Only the one named in the case is
        // overwritten, so the refusal can come from nowhere else.
        NetworkProject fresh(slaveXml(3, 1));
        fresh.home().write(QStringLiteral("P/") + c.file, c.xml);
        const CompileResult compiled = compileProject(fresh.context());
        EXPECT_FALSE(compiled.ok);
        // The column is left open: this part ends before its number, and the next comparison looks
        // at the end of the message.
        const QString expected = QStringLiteral("%1 is not a valid XML file (line 3, column ").arg(c.file);
        EXPECT_TRUE(compiled.message.contains(expected)) << compiled.message.toStdString();
        EXPECT_TRUE(compiled.message.endsWith(QStringLiteral("the element <%1> appears a second time in <%2>; the tool "
                                                             "writes it once, and a second one would be ignored")
                                                  .arg(c.element, c.parent)))
            << compiled.message.toStdString();
        EXPECT_FALSE(checkProject(fresh.context(), true).passed());
    }
}

// A list ends at its first empty row, and what follows is not compiled. The warning names those
// rows, as a range for several and in the singular for one.
TEST(CheckEqualsCompile, RowsAfterAnEmptyRowAreNamed)
{
    CommProject canopen(8);
    canopen.write({});
    canopen.home().write(
        "P/SDO_Server_Access.xml",
        "<PROFIBUS_Master_to_SDO_Server_CANopen><SDO_Read><row Index=\"\"/><row Index=\"0x2000\" SubIndex=\"1\"/>"
        "<row Index=\"0x2001\" SubIndex=\"1\"/></SDO_Read><SDO_Write/></PROFIBUS_Master_to_SDO_Server_CANopen>");
    const CompileResult compiled = compileProject(canopen.context());
    ASSERT_TRUE(compiled.ok) << compiled.message.toStdString();
    EXPECT_TRUE(compiled.warnings.contains("SDO_Server_Access.xml, SDO_Read: rows 2–3 come after the empty row 1 and "
                                           "are not part of the list"))
        << compiled.warnings.join(u'\n').toStdString();
    EXPECT_FALSE(checkProject(canopen.context(), true).passed());

    // This row counts as empty although Enable, Type and the other attributes are filled, because
    // its Name is empty. Row 2 has a name and is lost behind it.
    CommProject iec(14);
    iec.write({});
    iec.home().write("P/IEC61850_Variables.xml",
                     "<IEC61850_Variables><row Enable=\"Y\" Name=\"\" Type=\"Int\" Position=\"0\" "
                     "Conversion=\"None\" MultiplicationFactor=\"None\"/><row Enable=\"Y\" Name=\"t\" Type=\"Int\" "
                     "Position=\"0\" Conversion=\"None\" MultiplicationFactor=\"None\"/></IEC61850_Variables>");
    const CompileResult variables = compileProject(iec.context());
    ASSERT_TRUE(variables.ok) << variables.message.toStdString();
    EXPECT_EQ(variables.warnings,
              QStringList{"IEC61850_Variables.xml: row 2 comes after the empty row 1 and is not part of the list"});
}

// The receiving side is consistent, with a count of 0 and an empty list, so the refusal comes from
// the sending side, which counts 2 and holds 1. The 3 in "slave 3" is the address here, as the
// network has a single slave.
TEST(CheckEqualsCompile, FrameCountAboveTheFramesInTheFile)
{
    const QByteArray frames =
        "<Num_Rec_Frames_CAN>0</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN/><Num_Send_Frames_CAN>2</Num_Send_Frames_CAN>"
        "<Def_Send_Frames_CAN><Def_Send_Frame_CAN><Cob_ID>0x181</Cob_ID><Type_Cob>11 bit</Type_Cob>"
        "<Dimension>1</Dimension><SendType>On Data Change</SendType><SendFrame>0</SendFrame><Menmonic/>"
        "</Def_Send_Frame_CAN></Def_Send_Frames_CAN>";
    NetworkProject project(slaveXml(3, 1, frames), 11);
    const CompileResult compiled = compileProject(project.context());
    EXPECT_FALSE(compiled.ok);
    EXPECT_TRUE(compiled.message.endsWith(
        "Net_Profi.xml, slave 3: the element Num_Send_Frames_CAN counts 2 frames, but Def_Send_Frames_CAN holds 1"))
        << compiled.message.toStdString();
}

} // namespace
