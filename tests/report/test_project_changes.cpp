/*
 * Checks the comparison of two project folders, first as a list of readable lines and then through
 * the exit codes of the diff command. The tests start from two equal copies of the example project
 * and edit the second as text, so each reported line can be traced to an edit made here. The
 * table-driven test calls compareProjects directly; the command test goes through argument parsing
 * and also covers the comparison with the last sent copy.
 */
#include <gtest/gtest.h>

#include <QDir>

#include "app/app_context.h"
#include "app/sent_copy.h"
#include "cli/cli.h"
#include "report/project_changes.h"
#include "support/temp_home.h"

namespace gw {
namespace {

// One text replacement in a file of the NEW project. It changes the first place where `from`
// occurs, so `from` needs enough context to single out the right element.
struct Edit {
    const char *file;
    QByteArray from;
    QByteArray to;
};

// An empty list of expected lines means that the comparison has to find nothing.
struct ChangeCase {
    const char *name;
    QList<Edit> edits;
    QStringList expected; // the lines, or their beginnings where they end with "…"
};

// The example project twice, OLD and NEW, NEW edited.
struct TwoProjects {
    explicit TwoProjects(const QList<Edit> &edits)
    {
        home.copyExampleProject(QStringLiteral("OLD"));
        home.copyExampleProject(QStringLiteral("NEW"));
        // Each edit reads the file as the one before left it, so several edits may touch the same
        // file. The check inside reports a text that the example project does not contain.
        for (const Edit &e : edits) {
            QByteArray bytes = home.read(QStringLiteral("NEW/") + e.file);
            EXPECT_TRUE(bytes.contains(e.from)) << e.file << " " << e.from.toStdString();
            bytes.replace(bytes.indexOf(e.from), e.from.size(), e.to);
            home.write(QStringLiteral("NEW/") + e.file, bytes);
        }
    }
    report::ProjectChanges compare() const
    {
        return report::compareProjects(context, home.file("OLD"), home.file("NEW"));
    }
    test::TempHome home;
    AppContext context{Variant::lookup(7), home.path()};
};

// A trailing ellipsis makes the expected text a prefix: it is chopped off and the line only has to
// start with the rest. Otherwise the two must be equal.
bool matches(const QString &line, const QString &expected)
{
    return expected.endsWith(u'…') ? line.startsWith(expected.chopped(1)) : line == expected;
}

TEST(ProjectChanges, EachKindOfChangeIsOneLine)
{
    // Lines speak in the dialogs' terms, not the files': changing the one octet Eth_IP4 gives the
    // whole address before and after, and Profi_Baud 7 to 6 reads 1.5M to 500K. An added module
    // takes two edits, since its configuration and its parameters stand in separate lists, but it
    // gives one line.
    const QList<ChangeCase> cases = {
        {"identical projects", {}, {}},
        {"parameter changed",
         {{"pargen.xml", "<Eth_IP4>50</Eth_IP4>", "<Eth_IP4>51</Eth_IP4>"}},
         {"Parameter BACnet / IP ADDRESS: 192.168.2.50 \u2192 192.168.2.51"}},
        {"choice changed",
         {{"pargen.xml", "<Profi_Baud>7</Profi_Baud>", "<Profi_Baud>6</Profi_Baud>"}},
         {"Parameter PROFIBUS / Baudrate: 1.5M \u2192 500K"}},
        {"slave readdressed",
         {{"Net_Profi.xml", "<Device><ID>5</ID>", "<Device><ID>9</ID>"}},
         {"Slave 5 readdressed to 9: …"}},
        {"module added",
         {{"Net_Profi.xml", "</Mod_Sel>",
           "<Module><Refer>1</Refer><Desc_Mod/><Len_Conf_Mod>0</Len_Conf_Mod><Data_Conf_Mod/></Module></Mod_Sel>"},
          {"Net_Profi.xml", "</Mod_Sel_Prm>", "<Module><Len_Data_Prm>0</Len_Data_Prm><Data_Prm/></Module></Mod_Sel_Prm>"}},
         {"Slave 3: module added in slot 4: …"}},
        {"user parameter changed",
         {{"Net_Profi.xml", "<Prm_Data_Modify><Prm>1</Prm>", "<Prm_Data_Modify><Prm>0</Prm>"}},
         {"Slave 3: parameter Diagnostic alarm: On (1) \u2192 Off (0)"}},
        {"map row changed",
         {{"BACnet_BDT.xml", "Mnemonic=\"Spare\"", "Mnemonic=\"Reserve\""}},
         {"Broadcast Distribution Table Access: IP Address 10.10.0.5: Mnemonic Spare \u2192 Reserve"}},
        {"map row added",
         {{"BACnet_BDT.xml", "</BACnet_BDT>",
           "<row Enable=\"Y\" IP_Address=\"10.10.0.9\" SubNet_Mask=\"255.0.0.0\" Port=\"47808\"/></BACnet_BDT>"}},
         {"Broadcast Distribution Table Access: IP Address 10.10.0.9 added: …"}},
        {"BACnet object changed",
         {{"BACnet_SetAccess.xml", "Mnemonic=\"Burner running\"", "Mnemonic=\"Burner on\""}},
         {"BACnet objects: Object …"}},
    };
    for (const ChangeCase &c : cases) {
        const TwoProjects p(c.edits);
        const report::ProjectChanges changes = p.compare();
        ASSERT_TRUE(changes.result) << c.name << ": " << changes.result.message.toStdString();
        const std::string all = changes.lines.join('\n').toStdString();
        // Stops the test on a different count, because the loop below uses the same index in both
        // lists.
        ASSERT_EQ(changes.lines.size(), c.expected.size()) << c.name << ":\n" << all;
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(matches(changes.lines[i], c.expected[i])) << c.name << ":\n" << all;
    }
}

struct CliRun {
    int code;
    QString out;
    QString err;
};

// Runs the diff command inside the test process and returns its exit code with what it wrote to
// both streams.
CliRun runDiff(const QString &home, const QStringList &arguments)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    const int code = cli::execute(
        Variant::lookup(7),
        cli::parseInvocation(QStringList{"--home", home, "diff"} + arguments, cli::Program::window()), "/nowhere", o, e);
    // The text streams may still hold output, so they are flushed before the strings are copied
    // into the result.
    o.flush();
    e.flush();
    return {code, out, err};
}

// 0 the same, 1 different, 2 a project that cannot be read; with one
// argument the project against its last sent copy.
TEST(ProjectChanges, DiffCommandExitCodes)
{
    TwoProjects p({{"pargen.xml", "<Eth_PORT>47808</Eth_PORT>", "<Eth_PORT>47809</Eth_PORT>"}});
    const QString home = p.home.path(), older = p.home.file("OLD"), newer = p.home.file("NEW");
    EXPECT_EQ(runDiff(home, {older, older}).code, 0);
    const CliRun differ = runDiff(home, {older, newer});
    EXPECT_EQ(differ.code, 1);
    EXPECT_EQ(differ.out, "Parameter BACnet / Port: 47808 \u2192 47809\n");

    // With one argument and no sent copy there is nothing to compare with, which counts as 2 and
    // not as a difference.
    const CliRun never = runDiff(home, {newer});
    EXPECT_EQ(never.code, 2);
    EXPECT_TRUE(never.err.contains("never sent")) << never.err.toStdString();
    AppContext context(Variant::lookup(7), home);
    context.useProjectFolder(older);
    // Stores the present state of OLD as sent, so the same command now finds no difference until
    // the next write changes a file.
    ASSERT_TRUE(sent_copy::keep(context, "10.0.0.1", QDateTime(QDate(2026, 12, 15), QTime(10, 42))));
    EXPECT_EQ(runDiff(home, {older}).code, 0);
    p.home.write("OLD/BACnet_BDT.xml", "<BACnet_BDT/>");
    EXPECT_EQ(runDiff(home, {older}).code, 1);

    // The two projects differ in any case, but a file that cannot be parsed takes precedence and
    // gives 2.
    p.home.write("NEW/Net_Profi.xml", "<NETWORK_PROFIBUS><Device>");
    const CliRun broken = runDiff(home, {older, newer});
    EXPECT_EQ(broken.code, 2);
    EXPECT_TRUE(broken.err.contains("Net_Profi.xml")) << broken.err.toStdString();
    EXPECT_EQ(runDiff(home, {older, home + "/missing"}).code, 2);
}

} // namespace
} // namespace gw
