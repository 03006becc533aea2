/*
 * Runs the command line inside the test process: runProgram parses an argument list, executes it
 * for a chosen gateway variant and returns the exit code and both output streams as text. A
 * typical test writes project files into a temporary home, runs a command on them with --home in
 * front, and compares the messages and the files left behind. In these tests exit code 0 means
 * success, 1 that the command ran into or found a failure, and 2 that it could not accept its
 * arguments. Bank files made by compile are often checked by giving them to dump, so those tests
 * cover writer and reader together. The working folder and environment variables belong to the
 * whole process, so a test that changes them has to put them back.
 */
#include <gtest/gtest.h>

#include <QRegularExpression>
#include <random>

#include "cli/cli.h"
#include "cli/command.h"
#include "gen/eds_generator.h"
#include "gen/gsd_generator.h"
#include "gen/gsdml_generator.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "support/comm_file.h"
#include "support/lock_holder.h"
#include "support/offsets_project.h"
#include "support/own_fixtures.h"
#include "support/temp_home.h"
#include "support/tiny_disk.h"

namespace {

// What one run left: the exit code and the full text of both streams. They are kept apart because
// many tests check that a message went to the right one.
struct CliRun {
    int code;
    QString out;
    QString err;
};

// The one way into the program for these tests; run() adds the choice of program. The variant
// decides the product code, the files a project may have and the bank files compile writes.
CliRun runProgram(const gw::cli::Program &program, const QStringList &args, int variant = 7)
{
    QString out, err;
    QTextStream o(&out), e(&err);
    // /nowhere is a folder that no test creates, so a test that depends on a home folder names one
    // with --home.
    const int code = gw::cli::execute(gw::Variant::lookup(variant), gw::cli::parseInvocation(args, program), "/nowhere",
                                      o, e);
    // Makes sure that all the command wrote has reached out and err before they are copied into
    // the result.
    o.flush();
    e.flush();
    return {code, out, err};
}

// Runs the program that has a window, gwconfig, as variant 7 unless another number is given.
// Variant 7 is the CFM408 that many of the expected messages name.
CliRun run(const QStringList &args, int variant = 7) { return runProgram(gw::cli::Program::window(), args, variant); }

TEST(Cli, VersionPerVariant)
{
    EXPECT_EQ(run({"--version"}).out, "CFM408 1.201\n");
    EXPECT_EQ(run({"--version"}, 11).out, "CFM412 2.001\n");
    // --home is accepted in front of --version too and does not change the answer.
    EXPECT_EQ(run({"--home", "/tmp/x", "--version"}).out, "CFM408 1.201\n");
}

TEST(Cli, HelpListsCommands)
{
    const CliRun r = run({"--help"});
    EXPECT_EQ(r.code, 0);
    EXPECT_TRUE(r.out.contains("--version"));
    EXPECT_TRUE(r.out.contains("--home DIR"));
}

TEST(Cli, UsageErrors)
{
    const CliRun unknown = run({"frobnicate"});
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains("unknown command 'frobnicate'"));
    const CliRun noHome = run({"--home"});
    EXPECT_EQ(noHome.code, 2);
    EXPECT_TRUE(noHome.err.contains("Missing value after '--home'")) << noHome.err.toStdString();
    // An empty value is treated apart from a missing one: --home at the end lacks its value, while
    // --home= has one that is refused with a message of its own.
    EXPECT_EQ(run({"--home=", "check", "P"}).err, "gwconfig: --home needs a folder; see 'gwconfig --help'\n");
}

// Each program names itself; only gwconfig has a window to speak of.
TEST(CommandLine, EveryCommandHasItsOwnHelp)
{
    // Each program is crossed with each entry of commands() and both spellings of the help option,
    // so a new command is covered without a change here.
    for (const gw::cli::Program &program : {gw::cli::Program::window(), gw::cli::Program::commandsOnly()}) {
        for (const gw::cli::Command &command : gw::cli::commands()) {
            SCOPED_TRACE((program.name + ' ' + command.name).toStdString());
            for (const char *help : {"--help", "-h"}) {
                // A command name may consist of several words, so it is split to make each word an
                // argument of its own, as a shell would.
                const CliRun r = runProgram(program, command.name.split(' ') + QStringList{help});
                EXPECT_EQ(r.code, 0);
                EXPECT_EQ(r.err, "");
                EXPECT_TRUE(r.out.startsWith("Usage: " + program.name + ' ' + command.usage() + "\n\n"))
                    << r.out.toStdString();
                // simplified() turns line breaks and runs of blanks into single blanks, so the
                // help text is found even where the output wraps it. It also means that
                // command.help itself may hold no double blanks.
                EXPECT_TRUE(r.out.simplified().contains(command.help)) << r.out.toStdString();
                // Takes the last of the option's names with two dashes, so a command has to list
                // the long name after any one-letter form.
                for (const QCommandLineOption &option : command.options)
                    EXPECT_TRUE(r.out.contains("--" + option.names().last())) << option.names().last().toStdString();
            }
        }
        const CliRun help = runProgram(program, {"--help"});
        EXPECT_TRUE(help.out.startsWith("Usage: " + program.name + " [--home DIR] ")) << help.out.toStdString();
        // The word may appear exactly when the program has a window; hasWindow is false for one of
        // the two and then the help has to be without it.
        EXPECT_EQ(help.out.contains("window"), program.hasWindow) << help.out.toStdString();
    }
}

TEST(CommandLine, UsageErrorsAreOneLineWithAHint)
{
    gw::test::TempHome home;
    // The whole text is compared, down to "0 arguments" against "1 argument". If no command was
    // recognised the hint points to the general help; wrong arguments of a known command point to
    // that command's help; a bad value is named without a hint.
    const struct {
        QStringList arguments;
        QString said;
    } cases[] = {
        {{"frobnicate", "a", "b"}, "gwconfig: unknown command 'frobnicate'; see 'gwconfig --help'\n"},
        {{"--frobnicate"}, "gwconfig: Unknown option 'frobnicate'.; see 'gwconfig --help'\n"},
        {{"compile"}, "gwconfig compile: needs PROJECT_DIR, got 0 arguments; see 'gwconfig compile --help'\n"},
        {{"report", "P"},
         "gwconfig report: needs PROJECT_DIR OUTPUT.html, got 1 argument; see 'gwconfig report --help'\n"},
        {{"update", "P"}, "gwconfig update: --ip is needed; see 'gwconfig update --help'\n"},
        {{"generate", "gsd", "P", "O", "--date", "2024-13-01"}, "gwconfig: --date 2024-13-01 is not a valid value\n"},
        {{"generate", "xml", "P", "O"}, "gwconfig generate: xml is none of gsd, eds and gsdml\n"},
        // --home belongs before the command.
        {{"check", "P", "--home", home.path()}, "gwconfig check: Unknown option 'home'.; see 'gwconfig check --help'\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.arguments.join(' ').toStdString());
        const CliRun r = run(c.arguments);
        EXPECT_EQ(r.code, 2);
        EXPECT_EQ(r.out, "");
        EXPECT_EQ(r.err, c.said);
    }
}

// A folder named like an option is given after "--"; --home before the
// command is the home folder.
TEST(CommandLine, HomeOnlyBeforeTheCommand)
{
    // The project folder is really called --home. It has to be given as a relative name, since a
    // path in front would keep it from looking like an option, and so the test works from inside
    // the temporary home.
    gw::test::TempHome home;
    home.write("--home/pargen.xml", gw::test::commParametersXml(7, {{"Profi_ID", "3"}}));
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(home.path()));
    // The first --home is the option and takes the folder tool. The "--" ends the options of
    // check, so the second --home is the project folder.
    const CliRun checked = run({"--home", home.file("tool"), "check", "--", "--home"});
    // Put back before the checks, whatever the run gave: the current folder belongs to the whole
    // process and this one is deleted when the test ends.
    QDir::setCurrent(previous);
    EXPECT_EQ(checked.code, 0) << checked.err.toStdString() << checked.out.toStdString();
    // The folder tool did not exist before, so a PROJECTS folder in it shows that the first --home
    // was taken as the home.
    EXPECT_TRUE(QFileInfo(home.file("tool/PROJECTS")).isDir());
}

// An address that is no IPv4 address is an error, said on stderr.
TEST(CommandLine, PingSaysFailuresOnStderr)
{
    gw::test::TempHome home;
    const CliRun failed = run({"--home", home.path(), "ping", "::1"});
    EXPECT_EQ(failed.code, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_TRUE(failed.err.contains("cannot be resolved")) << failed.err.toStdString();
}

// The commands of the README's list are those of the help, with the same
// arguments and options.
TEST(CommandLine, HelpListsTheCommandsOfTheReadme)
{
    // GW_README has to be defined by the build as the path of the README.
    QFile readme(QStringLiteral(GW_README));
    ASSERT_TRUE(readme.open(QIODevice::ReadOnly | QIODevice::Text));
    const QString text = QString::fromUtf8(readme.readAll());
    // The leading line break makes sure that a heading at the start of a line is found and not a
    // mention of it in running text.
    const qsizetype list = text.indexOf("\n## Command line\n");
    ASSERT_GE(list, 0);
    // Takes the first code block after the heading. The fence with its line break is 4 characters
    // long, so start points at the first line inside the block, and the text is cut at the closing
    // fence.
    const qsizetype start = text.indexOf("```\n", list) + 4;
    const QStringList lines = text.mid(start, text.indexOf("```", start) - start).split('\n');
    // Skips the 9 characters of "gwconfig " and cuts at the first run of two or more blanks, which
    // separates a usage from its explanation. "gwconfig check PROJECT_DIR   Checks it" would give
    // "check PROJECT_DIR".
    QStringList readmeUsages;
    for (const QString &line : lines)
        if (line.startsWith("gwconfig ") && !line.startsWith("gwconfig --"))
            readmeUsages << line.mid(9).section(QRegularExpression("  +"), 0, 0);
    // In the help a command's usage is indented by exactly two blanks. Deeper lines belong to an
    // entry above, and those that begin with two dashes are options, so both are passed over.
    QStringList helpUsages;
    for (const QString &line : run({"--help"}).out.split('\n'))
        if (line.startsWith("  ") && !line.startsWith("   ") && !line.startsWith("  --"))
            helpUsages << line.mid(2);
    // Lists are compared as they stand, so the order of the commands has to agree as well.
    EXPECT_EQ(readmeUsages, helpUsages);
    for (const char *option : {"gwconfig --version", "gwconfig --help", "gwconfig --home DIR"})
        EXPECT_TRUE(text.mid(start).contains(option)) << option;
}

// Looks at parseInvocation alone: once --home is taken out, the command's name is the first
// argument left and its own arguments follow.
TEST(Cli, HomeOptionIsTakenOut)
{
    const gw::cli::Invocation inv = gw::cli::parseInvocation({"--home=/a", "check", "P"});
    EXPECT_EQ(inv.home, "/a");
    EXPECT_EQ(inv.arguments, QStringList({"check", "P"}));
}

// The parameters Set Communication saves when nothing was changed.
void writeDefaultCommParameters(const gw::test::TempHome &home, int variant = 7)
{
    home.write("PROJECTS/P/pargen.xml", gw::test::commParametersXml(variant));
}

// Sets the given values on a fresh set of variant 7 and saves it with the program's own writer,
// whereas writeDefaultCommParameters writes ready-made XML. Values from an earlier call do not
// carry over. The function returns void because a failing ASSERT leaves by a plain return; it ends
// this helper but not the test that called it.
void writeCommParameters(const gw::test::TempHome &home, const QList<std::pair<QString, QString>> &edits)
{
    QDir().mkpath(home.file("PROJECTS/P"));
    gw::CommParameters p(gw::Variant::lookup(7));
    for (const auto &[name, value] : edits)
        p.setValue(name, value);
    // The secret store is given a key file inside the test home, so the user's own key is neither
    // used nor made.
    ASSERT_TRUE(gw::saveCommParameters(home.file("PROJECTS/P/pargen.xml"), p, gw::SecretStore(home.file("key"))));
}

TEST(CliCheck, ReportsEveryFailure)
{
    gw::test::TempHome home;
    // Three values to complain about: a PROFIBUS address and a BACnet network of 0, both below
    // their lowest value 1, and a device name of 23 characters where 16 are kept.
    writeCommParameters(
        home, {{"Profi_ID", "0"}, {"BACnet_Ser_Network", "0"}, {"BACnet_Device_Name", "boiler_house_number_one"}});
    const CliRun bad = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    EXPECT_EQ(bad.code, 1);
    // One run has to name all three instead of stopping at the first. The name that is too long
    // comes last and only as a note.
    EXPECT_EQ(bad.out, "Set Communication: Error!! PROFIBUS Device ID must be between 1 and 125.\n"
                       "Set Communication: Error BACnet!! Network must be between 1 and 65534\n"
                       "Note: the BACnet device name \"boiler_house_number_one\" has 23 characters; the gateway keeps "
                       "the first 16.\n");

    // Starts again from the defaults, so the bad network number and the long name are gone and
    // silence is expected.
    writeCommParameters(home, {{"Profi_ID", "3"}});
    const CliRun good = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    EXPECT_EQ(good.code, 0);
    EXPECT_EQ(good.out, "");

    // A module its GSD file no longer has would be left out of the device.
    home.write("PROJECTS/P/GSD_File/s.gsd", "#Profibus_DP\nModule = \"In\" 0x10\n1\nEndModule\n");
    // The GSD file above defines one module, with reference 1, while the slave of this network
    // asks for reference 9.
    home.write("PROJECTS/P/Net_Profi.xml",
               "<NETWORK_PROFIBUS><Device><ID>4</ID><Name_GSD>s.gsd</Name_GSD><Model_N/><Vendor_N/><Index_N>1</Index_N>"
               "<Prm_Data_Len>0</Prm_Data_Len><Prm_Data/><Num_Inp>1</Num_Inp><Num_Out>0</Num_Out><Mod_Sel><Module>"
               "<Refer>9</Refer></Module></Mod_Sel><Min_Slave_Intervall>1</Min_Slave_Intervall>"
               "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device></NETWORK_PROFIBUS>");
    const CliRun module = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    // The message says that the module is left out, yet check still counts it as a failure and
    // returns 1.
    EXPECT_EQ(module.code, 1);
    EXPECT_EQ(module.out, "Update Device: Net_Profi.xml, slave 1 (address 4): the module with reference 9 is not in the "
                          "GSD file s.gsd; it is left out\n");
}

// The identifier bytes of all a slave's modules go into one configuration
// of at most 244 bytes: six modules of 35 bytes fit, seven do not.
TEST(CliCheck, ModulesAboveWhatOneSlaveHoldsAreRefused)
{
    gw::test::TempHome home;
    writeCommParameters(home, {{"Profi_ID", "3"}});
    home.write("PROJECTS/P/GSD_File/long.gsd", gw::test::readOwnFixture(gw::test::kLongModulesGsd));
    // Writes the same slave each time with a different number of equal modules, so the total
    // length of the identifier bytes is all that changes.
    const auto writeNetwork = [&home](int modules) {
        home.write("PROJECTS/P/Net_Profi.xml",
                   "<NETWORK_PROFIBUS><Device><ID>4</ID><Name_GSD>long.gsd</Name_GSD><Model_N/><Vendor_N/>"
                   "<Index_N>19533</Index_N><Prm_Data_Len>0</Prm_Data_Len><Prm_Data/><Num_Inp>0</Num_Inp>"
                   "<Num_Out>0</Num_Out><Mod_Sel>"
                       + QByteArray("<Module><Refer>2</Refer></Module>").repeated(modules)
                       + "</Mod_Sel><Min_Slave_Intervall>1</Min_Slave_Intervall>"
                         "<Mod_Conf_readed_from_Dev>0</Mod_Conf_readed_from_Dev></Device></NETWORK_PROFIBUS>");
    };
    // Six modules make 6 * 35 = 210 bytes, below the limit of 244. Seven make 245, the first count
    // above it.
    writeNetwork(6);
    const CliRun fits = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    EXPECT_EQ(fits.code, 0);
    EXPECT_EQ(fits.out, "");

    writeNetwork(7);
    const CliRun refused = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.out, "Update Device: Net_Profi.xml, slave 1 (address 4): the configuration data hold 245 bytes, "
                           "more than the 244 PROFIBUS allows\n");
    // compile has to refuse the same network instead of writing a file from it, and it says so on
    // stderr, where check reports on stdout.
    const CliRun compiled = run({"--home", home.path(), "compile", home.file("PROJECTS/P")});
    EXPECT_NE(compiled.code, 0);
    EXPECT_TRUE(compiled.err.contains("slave 1 (address 4): the configuration data hold 245 bytes"))
        << compiled.err.toStdString();
}

TEST(CliUpdate, CompilesWritesTheParameterFileAndStartsTheUpdater)
{
    gw::test::TempHome home;
    writeDefaultCommParameters(home);
    // The home holds no updater yet, so starting it fails. Compilation comes first, which is why
    // bank2.bin is there although the command returns 1.
    const CliRun missing = run({"--home", home.path(), "update", home.file("PROJECTS/P"), "--ip", "127.0.0.1"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("could not be started")) << missing.err.toStdString();
    EXPECT_EQ(home.read("PROJECTS/P/bin/bank2.bin").size(), 67840);

    // A shell script plays the updater. It lists the parameter file by its bare name, so ran.txt
    // proves both that the file was written before the start and that the updater runs with the
    // home as its current folder.
    home.write("Ethernet_Update.exe", "#!/bin/sh\nls Ethernet_Update.xml > ran.txt\nexit 0\n");
    // The file just written is not executable, and without this permission the start would fail as
    // it did above.
    QFile::setPermissions(home.file("Ethernet_Update.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const CliRun ok = run({"--home", home.path(), "update", home.file("PROJECTS/P"), "--ip", "127.0.0.1", "--firmware"});
    EXPECT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_EQ(home.read("ran.txt"), "Ethernet_Update.xml\n");

    // 300 does not fit in one part of an IPv4 address. It counts as a wrong argument, like leaving
    // out --ip, so both give 2 and not 1.
    EXPECT_EQ(run({"--home", home.path(), "update", home.file("PROJECTS/P"), "--ip", "300.1.1.1"}).code, 2);
    EXPECT_EQ(run({"--home", home.path(), "update", home.file("PROJECTS/P")}).code, 2);
}

TEST(CliUpdate, RefusesAProjectThatFailsTheChecksOfItsDialogs)
{
    gw::test::TempHome home;
    // The port is no number, so the check of the communication settings fails before anything is
    // built.
    home.write("PROJECTS/P/pargen.xml", "<Par_Gen><Eth_PORT>abc</Eth_PORT></Par_Gen>");
    home.write("Ethernet_Update.exe", "#!/bin/sh\ntouch ran.txt\n");
    QFile::setPermissions(home.file("Ethernet_Update.exe"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const CliRun refused = run({"--home", home.path(), "update", home.file("PROJECTS/P"), "--ip", "127.0.0.1"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("Set Communication: Error!! BACnet Port must be between 0 and 65535"))
        << refused.err.toStdString();
    // Neither step may have begun: no bank.bin was compiled, and the script, which would have made
    // ran.txt, was not started.
    EXPECT_FALSE(QFile::exists(home.file("PROJECTS/P/bin/bank.bin")));
    EXPECT_FALSE(QFile::exists(home.file("ran.txt")));
}

TEST(CliCheck, UnreadableFileAndMissingFolder)
{
    gw::test::TempHome home;
    // The element is never closed, so the XML cannot be read. check reports that on stderr, unlike
    // the findings about a readable project, which go to stdout.
    home.write("PROJECTS/P/pargen.xml", "<Par_Gen>");
    const CliRun broken = run({"--home", home.path(), "check", home.file("PROJECTS/P")});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains("pargen.xml"));
    const CliRun missing = run({"--home", home.path(), "check", home.file("PROJECTS/none")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("is not a project folder"));
}

// A project file nested 100 000 levels deep is refused at once by every
// command that reads it, whichever reader (DOM or streaming) it goes through.
TEST(CliCheck, DeeplyNestedProjectFilesAreRefused)
{
    // The XML is well formed, so its depth is the only reason to refuse it. A reader that called
    // itself for each level could run out of stack long before the end.
    const QByteArray deep = QByteArray("<a>").repeated(100000) + QByteArray("</a>").repeated(100000);
    const struct {
        const char *file;
        const char *command;
    } cases[] = {
        {"pargen.xml", "check"},
        {"pargen.xml", "compile"},
        {"Net_Profi.xml", "check"},
        {"Net_Profi.xml", "compile"},
        {"Profi_Opt.xml", "check"},
        {"BACnet_SetAccess.xml", "check"},
        {"BACnet_SetAccess.xml", "compile"},
        {"BACnet_SetAccess.xml", "export-objects"},
        {"BACnet_BDT.xml", "check"},
    };
    for (const auto &c : cases) {
        gw::test::TempHome home;
        // Each case gets a fresh home with good parameters, so the nested file is the only thing
        // wrong. If the case is pargen.xml itself, the next write replaces the good one.
        writeDefaultCommParameters(home);
        home.write(QStringLiteral("PROJECTS/P/") + c.file, deep);
        QStringList args{"--home", home.path(), c.command, home.file("PROJECTS/P")};
        // export-objects takes a target file as well; without one it would stop at its arguments
        // with 2 and never read the project.
        if (QByteArray(c.command) == "export-objects")
            args << home.file("objects.csv");
        const CliRun r = run(args);
        // The text is joined because the commands do not all report on the same stream and the
        // table does not say which one applies.
        const QString said = r.out + r.err;
        EXPECT_EQ(r.code, 1) << c.file << " " << c.command;
        EXPECT_TRUE(said.contains(c.file) && said.contains("nested deeper than 64 levels"))
            << c.file << " " << c.command << ": " << said.toStdString();
        EXPECT_FALSE(QFileInfo::exists(home.file("PROJECTS/P/bin/bank.bin"))) << c.file << " " << c.command;
    }
}

TEST(CliCompile, WritesTheBankFilesAndDumpDecodesThem)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    writeDefaultCommParameters(home);
    home.write("PROJECTS/P/BACnet_SetAccess.xml",
               "<BACnet_SetAccess><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" ID_PROFIBUS=\"3\" "
               "Position=\"0\" Bit=\"\" Length=\"2\" Swap=\"N\" Mnemonic=\"Flow\"/></BACnet_in_Read><BACnet_in_Write/>"
               "</BACnet_SetAccess>");
    const CliRun compiled = run({"--home", home.path(), "compile", project});
    ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();
    // compile prints one line for each file it wrote, with the size in bytes. Both sizes are
    // compared again when the files are checked or dumped.
    EXPECT_EQ(compiled.out, "bank.bin 4608\nbank2.bin 67840\n");
    EXPECT_EQ(home.read("PROJECTS/P/bin/bank.bin").size(), 4608);

    const CliRun general = run({"dump", home.file("PROJECTS/P/bin/bank.bin")});
    EXPECT_EQ(general.code, 0);
    EXPECT_TRUE(general.out.contains("object counts            1 0 0"));
    EXPECT_TRUE(general.out.contains("(correct)"));
    const CliRun objects = run({"dump", home.file("PROJECTS/P/bin/bank2.bin")});
    // The values of the XML row come back from the binary file: slave 3, position 0, length 2,
    // unit 62 and the name Flow. The empty Bit attribute is shown as bit 0.
    EXPECT_TRUE(objects.out.contains("0: ordinal 1 read  slave 3 position 0 bit 0 length 2 unit 62 \"Flow\""));

    // Breaks the parameters after a good compilation. The failed run has to leave the bank file of
    // the first one in place, with its old size.
    home.write("PROJECTS/P/pargen.xml", "<Par_Gen/>");
    const CliRun failed = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err, "pargen.xml: the element Profi_ID is missing\n");
    EXPECT_EQ(home.read("PROJECTS/P/bin/bank.bin").size(), 4608);
}

// A project received from someone else cannot make a command write outside
// it: a bin that is a link is refused, and a file the command writes in
// the project that is a link is replaced by a regular file.
TEST(CliCompile, LinksInTheProjectAreNeverWrittenThrough)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    home.copyExampleProject("PROJECTS/P");
    home.write("outside/target", "outside");
    QDir().mkpath(home.file("elsewhere"));

    // First case: bin itself points out of the project, so anything written below it would land in
    // elsewhere.
    ASSERT_TRUE(QFile::link(home.file("elsewhere"), project + "/bin"));
    const CliRun refused = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err,
              project + "/bin is a link to " + home.file("elsewhere")
                  + ", not a folder of its own: nothing is written through it. Replace the link by a folder.\n");
    // Hidden entries are counted too, so a temporary file left behind would be noticed.
    EXPECT_TRUE(QDir(home.file("elsewhere")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Removing a link deletes the link and not the folder it points to, so a real bin can take its
    // place.
    ASSERT_TRUE(QFile::remove(project + "/bin"));
    QDir().mkpath(project + "/bin");
    // Second case: bin is a real folder, but two of the files to be written are links to the same
    // file outside.
    ASSERT_TRUE(QFile::link(home.file("outside/target"), project + "/bin/bank.bin"));
    ASSERT_TRUE(QFile::link(home.file("outside/target"), project + "/Report.html"));
    const CliRun compiled = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(compiled.code, 0) << compiled.err.toStdString();
    const CliRun reported = run({"--home", home.path(), "report", project, project + "/Report.html"});
    EXPECT_EQ(reported.code, 0) << reported.err.toStdString();
    for (const char *written : {"bin/bank.bin", "Report.html"})
        EXPECT_FALSE(QFileInfo(project + '/' + written).isSymLink()) << written;
    EXPECT_EQ(home.read("PROJECTS/P/bin/bank.bin").size(), 4646);
    EXPECT_TRUE(home.read("PROJECTS/P/Report.html").startsWith("<!DOCTYPE html>"));
    // The outside file must hold its first content. Together with isSymLink being false this shows
    // that the link itself was replaced and not written through.
    EXPECT_EQ(home.read("outside/target"), "outside");
}

// A full disk says the system's reason, and that the bank files are the old ones.
TEST(CliCompile, AFullDiskSaysWhyAndKeepsTheOldBankFiles)
{
    // Mounting needs rights that a normal user lacks; without them the test is reported as skipped
    // and not as passed.
    gw::test::TinyDisk disk(QStringLiteral("256k"));
    if (!disk.mounted())
        GTEST_SKIP() << "a tiny tmpfs cannot be mounted here (needs root)";
    // Only the project lies on the tiny disk. The home stays on the normal one, so a shortage can
    // come only from writing into the project.
    gw::test::TempHome home;
    const QString project = disk.file("P");
    QDir().mkpath(project + "/bin");
    QFile pargen(project + "/pargen.xml");
    ASSERT_TRUE(pargen.open(QIODevice::WriteOnly) && pargen.write(gw::test::commParametersXml(7)) > 0);
    // Closed before the disk is filled, so that buffered bytes are written out while there is
    // still room.
    pargen.close();
    for (const char *name : {"bank.bin", "bank2.bin"}) {
        QFile old(project + "/bin/" + name);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly) && old.write("old " + QByteArray(name)) > 0);
    }
    disk.fillUpTo(16 * 1024, 256 * 1024);
    const CliRun compiled = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(compiled.code, 1);
    // The larger file is the one that fails; with these parameters bank2.bin takes 67840 bytes and
    // bank.bin 4608. Yet bank.bin must keep its old bytes as well, so no new file may be put in
    // place before both could be written.
    EXPECT_EQ(compiled.err, "Cannot write " + project + "/bin/bank2.bin: No space left on device. The bank files in "
                                + project + "/bin are unchanged.\n");
    for (const char *name : {"bank.bin", "bank2.bin"}) {
        QFile old(project + "/bin/" + name);
        ASSERT_TRUE(old.open(QIODevice::ReadOnly));
        EXPECT_EQ(old.readAll(), "old " + QByteArray(name));
    }
    // What was written before the failure has to be cleaned up: the project folder may hold no
    // further entry, not even a hidden one.
    EXPECT_EQ(QDir(project).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"bin", "pargen.xml"}));
}

TEST(CliCompile, OffsetVariantsWriteBothBankFilesAndDumpTheOffsets)
{
    for (int variant : {4, 10}) {
        gw::test::TempHome home;
        const QString project = home.file("PROJECTS/P");
        writeDefaultCommParameters(home, variant);
        // Each triple is a slave's address, its input bytes and its output bytes. Slave 3 has two
        // inputs and one output, slave 5 a single input.
        home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{3, 2, 1}, {5, 1, 0}}));
        home.write("PROJECTS/P/DefOffset.xml", gw::test::offsetsFile({gw::test::offsetsNode(3, {"None", "7"}, {"2"}),
                                                                      gw::test::offsetsNode(5, {"0"}, {})}));
        const CliRun compiled = run({"--home", home.path(), "compile", project}, variant);
        ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();
        EXPECT_TRUE(compiled.out.endsWith("\nbank2.bin 2048\n")) << compiled.out.toStdString();
        EXPECT_EQ(home.read("PROJECTS/P/bin/bank2.bin").size(), 2048);
        // 4608 bytes is what bank.bin takes in the tests whose project has no slaves, so the two
        // slaves here have to make it longer.
        EXPECT_GT(home.read("PROJECTS/P/bin/bank.bin").size(), 2048 + 2560);

        const CliRun dumped = run({"dump", home.file("PROJECTS/P/bin/bank2.bin")}, variant);
        // The dump goes by position in the block and not by slave. Slave 5 put its input at 0 and
        // slave 3 its second input at 7; the first input of slave 3 is set to None and has no
        // line. Outputs have a block of their own, so position 2 there cannot clash with an input.
        EXPECT_EQ(dumped.out, "Offset block, input array\n  0: slave 5 input byte 0\n  7: slave 3 input byte 1\n"
                              "Offset block, output array\n  2: slave 3 output byte 0\n");
    }
}

TEST(CliCheck, ReportsOffsetClashesOnOneLine)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{3, 1, 0}, {5, 1, 0}}));
    // Both slaves put their only input byte at position 9, which is the clash that has to be
    // reported.
    home.write("PROJECTS/P/DefOffset.xml",
               gw::test::offsetsFile({gw::test::offsetsNode(3, {"9"}, {}), gw::test::offsetsNode(5, {"9"}, {})}));
    const CliRun checked = run({"--home", home.path(), "check", project}, 5);
    EXPECT_EQ(checked.code, 1);
    // Only this line is looked for, since the project has no pargen.xml and the output may hold
    // more than the clash.
    EXPECT_TRUE(checked.out.contains("Define Offset: Error in ByteIN! The same byte of DeviceNet is used in two bytes "
                                     "PROFIBUS. (First ID = 3 Byte = 0, Second ID = 5 Byte = 0, position 9)\n"))
        << checked.out.toStdString();
}

TEST(CliCheck, ClientMapOfVariantNineIsCheckedAndNotCompiled)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    // No BACnet type chosen yet.
    home.write("PROJECTS/P/pargen.xml",
               gw::test::commParametersXml(9).replace("<BACnet_Master_Type>0</BACnet_Master_Type>", ""));
    // The last part of the address, 300, is above 255, so the row fails on its own account besides
    // the missing BACnet type.
    home.write("PROJECTS/P/BACnet_Master_Access.xml",
               "<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"10.0.0.300\"/></BACnet_Read>"
               "<BACnet_Write/></BACnet_Master_Access>");
    const CliRun checked = run({"--home", home.path(), "check", project}, 9);
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(checked.out.contains("Set BACnet Access: Select the BACnet Type in the \"Set Communication\" section\n"
                                     "Set BACnet Access: Error in Read, row 1!! IP Address is not correct\n"))
        << checked.out.toStdString();
    EXPECT_TRUE(checked.out.contains("Note: the BACnet client map (BACnet_Master_Access.xml) is kept with the project "
                                     "but is not part of the bank files.\n"));
    // The faults that check just reported do not stop compile, because the client map does not go
    // into the bank files. For this variant bank.bin is the only file written.
    const CliRun compiled = run({"--home", home.path(), "compile", project}, 9);
    EXPECT_EQ(compiled.code, 0) << compiled.err.toStdString();
    EXPECT_EQ(compiled.out, "bank.bin 4608\n");
}

TEST(CliCheck, CanopenMapsAgainstTheSavedNetworkAndTheirTablesInTheDump)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    writeDefaultCommParameters(home, 13);
    home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{3, 6, 4}}));
    // The receive row names slave 9, which the network does not have. The transmit row is in
    // order: slave 3 has six input bytes, so addresses 5 and 0 both exist.
    home.write("PROJECTS/P/PDO_Access.xml",
               "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"1\" PROFIBUS_ID=\"9\" "
               "Address_B1=\"0\" TimeOut=\"0\"/></Receive_PDO><Transmit_PDO><row COB-ID=\"0x201\" Dimension=\"2\" "
               "PROFIBUS_ID=\"3\" Address_B1=\"5\" Address_B2=\"0\" Send_Time=\"0\" On_Change=\"Y\"/></Transmit_PDO>"
               "</PROFIBUS_Master_to_PDO_CANopen>");
    const CliRun checked = run({"--home", home.path(), "check", project}, 13);
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(
        checked.out.contains("Set PDO Access: Error row 1!! [Receive PDO] The PROFIBUS ID is not an available slave\n"))
        << checked.out.toStdString();
    // The same row is named twice by one run, once by the rules of the dialog and once as
    // something compile would leave out.
    EXPECT_TRUE(checked.out.contains("Update Device: PDO_Access.xml, Receive_PDO row 1: the PROFIBUS ID 9 is not a slave "
                                     "of the network; the row is left out\n"));

    // compile drops the receive row and goes on with exit code 0, so the same project gives 1 with
    // check.
    const CliRun compiled = run({"--home", home.path(), "compile", project}, 13);
    ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();
    EXPECT_TRUE(compiled.out.endsWith("\nbank2.bin 57344\n")) << compiled.out.toStdString();
    const CliRun dumped = run({"dump", home.file("PROJECTS/P/bin/bank2.bin")}, 13);
    // A dimension of 2 fills the first two of eight address places, in the order given, and the
    // dump shows the unused ones as dashes.
    EXPECT_TRUE(dumped.out.contains("CANopen table 6 (transmit PDO) at 0x63000\n  0: slave 3, code 3, COB-ID 0x201, "
                                    "time 0, bytes 2, addresses 5 0 - - - - - -\n"))
        << dumped.out.toStdString();
    // The heading of table 6 follows that of table 5 directly, which shows that the receive table
    // is empty after its only row was left out.
    EXPECT_TRUE(dumped.out.contains("CANopen table 5 (receive PDO) at 0x62000\nCANopen table 6"));
}

TEST(CliCheck, CanFramesOfTheSavedNetworkAndBankCanInTheDump)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    // The network has a single slave, so replacing the closing Device tag puts the frame in
    // exactly once.
    QByteArray network = gw::test::offsetsNetwork({{3, 2, 2}});
    // 2048 is 0x800, one above 0x7FF, the highest identifier that 11 bits can hold.
    network.replace("</Device>", "<Num_Rec_Frames_CAN>1</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN><Def_Rec_Frame_CAN>"
                                 "<Cob_ID>2048</Cob_ID><Type_Cob>2.0A (11 bits)</Type_Cob><Dimension>1</Dimension>"
                                 "<TimeOut>0</TimeOut><DefByte1>2</DefByte1></Def_Rec_Frame_CAN></Def_Rec_Frames_CAN>"
                                 "</Device>");
    home.write("PROJECTS/P/Net_Profi.xml", network);
    home.write("PROJECTS/P/pargen.xml",
               gw::test::commParametersXml(12, {{"Profi_ID", "1"}, {"Profi_Baud", "7"}, {"CAN_Baud", "6"}}));
    const CliRun checked = run({"--home", home.path(), "check", project}, 12);
    EXPECT_EQ(checked.code, 1);
    EXPECT_TRUE(checked.out.contains("Receive Frames - PROFIBUS ID = 3: Error row 1!! CAN CobID must be between 0x000 "
                                     "and 0x7FF\n"))
        << checked.out.toStdString();

    // The identifier that check refuses does not stop compile; the frame is written with it, as
    // the dump below shows.
    const CliRun compiled = run({"--home", home.path(), "compile", project}, 12);
    ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();
    EXPECT_TRUE(compiled.out.endsWith("\nbank_can.bin 32768\n")) << compiled.out.toStdString();
    const CliRun dumped = run({"dump", home.file("PROJECTS/P/bin/bank_can.bin")}, 12);
    // DefByte1 is 2 in the project and appears here as 1, so the stored position is one lower. The
    // seven places not used are dashes.
    EXPECT_EQ(dumped.out, "CAN frames\n  0: slave 3 receive, COB-ID 0x800 (2.0A), timer 0, time-out 0, bytes 1, "
                          "map 1 - - - - - - -\n");
    const CliRun general = run({"dump", home.file("PROJECTS/P/bin/bank.bin")}, 12);
    EXPECT_TRUE(general.out.contains("  CAN frames               1\n")) << general.out.toStdString();
}

TEST(CliCompile, WarningsOnStderrAndDumpOfFilesThatAreNoBankFiles)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    writeDefaultCommParameters(home);
    home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{3, 1, 1}})); // its GSD file is missing
    // A missing GSD file is worth a warning and not a failure: the command returns 0 and the bank
    // files are written, as the rest of the test relies on.
    const CliRun compiled = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(compiled.code, 0);
    EXPECT_TRUE(compiled.err.startsWith("warning: Net_Profi.xml, slave 1 (address 3): the GSD file none.gsd is missing"))
        << compiled.err.toStdString();

    home.write("small.bin", "12345");
    const CliRun small = run({"dump", home.file("small.bin")});
    EXPECT_EQ(small.code, 1);
    // The message names the sizes that this variant accepts, a range for bank.bin, which grows
    // with the network, and a single size for bank2.bin.
    EXPECT_EQ(small.err, "gwconfig: " + QDir::toNativeSeparators(home.file("small.bin"))
                             + " is 5 bytes, so it is no bank file: the bank files of CFM408 are bank.bin (4608 to "
                               "98688 bytes) or bank2.bin (67840 bytes)\n");

    // A bank.bin whose slave record points far outside the image, then
    // random bytes of a bank.bin's size: reported, never followed.
    QByteArray bank = home.read("PROJECTS/P/bin/bank.bin");
    // Station records start at byte 2048 and take 20 bytes each, so record 3 begins at 2108. The
    // two fields at 8 and 16 inside it get huge values. The checksum covers only the general block
    // before 2048 and stays right, which lets dump go on to the records.
    bank.replace(2048 + 3 * 20 + 8, 4, QByteArray("\xFF\xFF\xFF\x7F", 4));
    bank.replace(2048 + 3 * 20 + 16, 4, QByteArray("\xFF\xFF\xFF\xFF", 4));
    home.write("broken.bin", bank);
    const CliRun broken = run({"dump", home.file("broken.bin")});
    EXPECT_EQ(broken.code, 0);
    EXPECT_TRUE(broken.out.contains("  record 3 points outside the image\n")) << broken.out.toStdString();
    // A fixed seed gives the same bytes on each run, so a failure can be repeated.
    std::mt19937 random(4646);
    QByteArray noise(4646, '\0');
    for (char &c : noise)
        c = static_cast<char>(random() & 0xFF);
    home.write("noise.bin", noise);
    const CliRun noisy = run({"dump", home.file("noise.bin")});
    EXPECT_EQ(noisy.code, 1);
    EXPECT_TRUE(noisy.err.contains("\nNot a bank file of CFM408: the checksum of the general block is "))
        << noisy.err.toStdString();
    EXPECT_FALSE(noisy.err.contains("PROFIBUS stations")); // behind a general block that is none
}

// The size serves as the seed as well, so a given size gives the same bytes in each run while
// different sizes differ from the start.
QByteArray randomBytes(qsizetype size)
{
    std::mt19937 random(static_cast<unsigned>(size));
    QByteArray bytes(size, '\0');
    for (char &c : bytes)
        c = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A bank file as the compiler writes it, with one little-endian word
// changed and, for the general block, its checksum made right again.
QByteArray withWord(QByteArray bank, qsizetype offset, quint32 value, bool fixChecksum)
{
    // Lowest byte first: the value 9 is written as 09 00 00 00. The array was passed by value, so
    // the caller's bank file is not changed.
    for (int i = 0; i < 4; ++i)
        bank[offset + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    // The general block ends with the sum of its first 2044 bytes, kept in the four bytes from
    // 2044 on. It has to be mended after a change in that block, or dump would stop at the
    // checksum and never reach the value under test. Changes behind byte 2048 do not need it.
    if (fixChecksum) {
        quint32 sum = 0;
        // char may be signed; without the cast a byte such as 0xFF would count as -1 instead of
        // 255.
        for (qsizetype i = 0; i < 2044; ++i)
            sum += static_cast<quint8>(bank[i]);
        for (int i = 0; i < 4; ++i)
            bank[2044 + i] = static_cast<char>((sum >> (8 * i)) & 0xFF);
    }
    return bank;
}

// Nothing that is no bank file of the variant is dumped with exit 0: not a
// folder or a device (never read), not a file of a size no bank file has,
// not bytes without the checksum, constants and station kinds of one.
TEST(CliDump, WhatIsNoBankFileIsRefused)
{
    gw::test::TempHome home;
    writeCommParameters(home, {{"Profi_ID", "3"}});
    // bank1.bin is variant 14's; bank.bin and bank2.bin are variant 7's.
    for (int variant : {14, 7})
        ASSERT_EQ(run({"--home", home.path(), "compile", home.file("PROJECTS/P")}, variant).code, 0);
    // Both variants write into the same bin folder and share the names bank.bin and bank2.bin.
    // Variant 7 runs last, so these two are its own, while bank1.bin remains from variant 14.
    const QByteArray bank = home.read("PROJECTS/P/bin/bank.bin");
    ASSERT_EQ(bank.size(), 4608);
    const QByteArray bank1 = home.read("PROJECTS/P/bin/bank1.bin");
    ASSERT_EQ(bank1.size(), 2560);
    // First the files that are real have to pass, so that the refusals below cannot come from a
    // dump that refuses everything.
    for (const char *real : {"bank.bin", "bank2.bin"}) {
        const CliRun dumped = run({"dump", home.file(QStringLiteral("PROJECTS/P/bin/") + real)});
        EXPECT_EQ(dumped.code, 0) << real << dumped.err.toStdString();
        EXPECT_EQ(dumped.err, "");
    }

    // 4607 and 98689 bytes lie one below and one above the sizes allowed for bank.bin. The format
    // constant is changed with a mended checksum. Station 5 begins at 2048 + 5 * 20 in bank.bin;
    // bank1.bin has no general block in front, so its station 7 begins at 7 * 20.
    const struct {
        const char *name;
        QByteArray bytes; // written to a file of that name unless it is a path
        QString path;
        int variant;
        QString said;
    } cases[] = {
        {"folder", {}, home.file("PROJECTS/P/bin"), 7, " is not a regular file, so it is no bank file"},
        {"device", {}, "/dev/zero", 7, "/dev/zero is not a regular file, so it is no bank file"},
        {"one byte short", bank.left(4607), {}, 7, " is 4607 bytes, so it is no bank file: the bank files of CFM408 are"},
        {"too large", randomBytes(98689), {}, 7, " is 98689 bytes, so it is no bank file"},
        {"random bytes of bank.bin's size",
         randomBytes(4608),
         {},
         7,
         "Not a bank file of CFM408: the checksum of the general block is"},
        {"format constant",
         withWord(bank, 0, 1, true),
         {},
         7,
         "Not a bank file of CFM408: the format constant is 1, not 125000"},
        {"station kind",
         withWord(bank, 2048 + 5 * 20, 9, false),
         {},
         7,
         "  5: unknown kind 9\nNot a bank file of CFM408: station 5 is of kind 9, which no bank file holds\n"},
        {"random bytes of bank1.bin's size", randomBytes(2560), {}, 14, "Not a bank file of CFM415: station 0 is of kind"},
        {"bank1.bin of another station kind",
         withWord(bank1, 7 * 20, 2, false),
         {},
         14,
         "Not a bank file of CFM415: station 7 is of kind 2, which no bank file holds\n"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // A system without this device passes over the case.
        if (c.path == "/dev/zero" && !QFile::exists(c.path))
            continue;
        QString path = c.path;
        // A case without a path brings its bytes, which go into a file named after it; the others
        // point at something that exists already.
        if (path.isEmpty()) {
            path = home.file(QStringLiteral("case/") + c.name);
            home.write(QStringLiteral("case/") + c.name, c.bytes);
        }
        const CliRun dumped = run({"dump", path}, c.variant);
        EXPECT_EQ(dumped.code, 1);
        // Lines decoded before the fault was found, such as "5: unknown kind 9", go to stderr with
        // the message, so a script that reads stdout gets nothing.
        EXPECT_EQ(dumped.out, "");
        EXPECT_TRUE(dumped.err.contains(c.said)) << dumped.err.toStdString();
    }
}

TEST(CliCheck, VariantFourteenChecksCompilesAndDumpsWithoutSecrets)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    // Secrets of files from before they were sealed are read as they stand.
    home.write("PROJECTS/P/pargen.xml", gw::test::commParametersXml(14, {{"Profi_ID", "3"},
                                                                         {"Profi_Baud", "7"},
                                                                         {"IEC61850_Server_Password", "pw"},
                                                                         {"TLS_Server_Enable", "1"},
                                                                         {"TLS_Server_Key", "PRIVATE-KEY"},
                                                                         {"TLS_Server_Enable_Known_Cert", "1"}}));
    // %1 is the place for the position, so the same variable can be written once out of range and
    // once in range.
    const QByteArray variable = "<IEC61850_Variables><row Name=\"Level\" Type=\"Int\" Position=\"%1\" "
                                "Conversion=\"None\" MultiplicationFactor=\"None\"/></IEC61850_Variables>";
    // 1438 is one above the highest position allowed; 1437 further down is the highest and has to
    // pass.
    home.write("PROJECTS/P/IEC61850_Variables.xml", QByteArray(variable).replace("%1", "1438"));
    home.write("PROJECTS/P/TLS_Known_Cert.xml",
               "<TLS_Server_Known_Cert><row Certificate=\"junk\"/></TLS_Server_Known_Cert>");
    const QString warning = "TLS Known Certificates: warning: Row 1: the certificate is not a PEM certificate "
                            "(\"-----BEGIN CERTIFICATE-----\" ... \"-----END CERTIFICATE-----\"); the gateway would "
                            "reject it.\n";
    // The key is there, the certificates are not.
    const QString emptyCertificates =
        "Set Communication: warning: TLS is enabled but the server certificate is empty: the gateway cannot accept "
        "TLS connections without it.\nSet Communication: warning: TLS is enabled but the root certificate is empty: "
        "the gateway cannot accept TLS connections without it.\n";
    // The error and the warnings come out in one run, and it is the error alone that makes the
    // exit code 1. The second run, with the position put right, prints the same warnings and
    // returns 0.
    CliRun checked = run({"--home", home.path(), "check", project}, 14);
    EXPECT_EQ(checked.code, 1);
    EXPECT_EQ(checked.out,
              "IEC61850 Access: Error row 1!! Position must be between 0 and 1437\n" + emptyCertificates + warning);

    home.write("PROJECTS/P/IEC61850_Variables.xml", QByteArray(variable).replace("%1", "1437"));
    checked = run({"--home", home.path(), "check", project}, 14);
    EXPECT_EQ(checked.code, 0); // warnings only
    EXPECT_EQ(checked.out, emptyCertificates + warning);

    // Warnings do not hold up the compilation, and this variant writes three files instead of two.
    const CliRun compiled = run({"--home", home.path(), "compile", project}, 14);
    EXPECT_EQ(compiled.code, 0) << compiled.err.toStdString();
    EXPECT_EQ(compiled.out, "bank.bin 2048\nbank1.bin 2560\nbank2.bin 121\n");
    // bank2.bin holds the private key, so nobody but its owner may read or write it. The mask
    // 0x7777 takes in the rights of owner, user, group and others; Qt reports the owner's rights a
    // second time as those of the current user, hence four flags for two rights.
    EXPECT_EQ(QFile::permissions(home.file("PROJECTS/P/bin/bank2.bin")) & 0x7777,
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);
    const CliRun dumped = run({"dump", home.file("PROJECTS/P/bin/bank2.bin")}, 14);
    // PRIVATE-KEY has 11 characters, and the length is all the dump tells of it. The certificate
    // "junk" is described by its 4 bytes in the same way.
    EXPECT_TRUE(dumped.out.contains("  private key              11 bytes\n")) << dumped.out.toStdString();
    EXPECT_TRUE(dumped.out.contains("  1: 4 bytes, not a PEM certificate\n")) << dumped.out.toStdString();
    EXPECT_FALSE(dumped.out.contains("PRIVATE-KEY"));
}

// The user's configuration folder of one test; the key of SecretStore::user()
// lives there.
class ConfigFolder {
public:
    // The old value is saved in the initialiser list, before the body changes the variable.
    // qgetenv gives an empty result both for an empty and for an unset variable, so m_had keeps
    // the difference.
    explicit ConfigFolder(const QString &folder)
        : m_old(qgetenv("XDG_CONFIG_HOME")), m_had(qEnvironmentVariableIsSet("XDG_CONFIG_HOME"))
    {
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(folder));
    }
    // Puts the variable back, or removes it if there was none, because later tests in the same
    // process read the same environment.
    ~ConfigFolder()
    {
        if (m_had)
            qputenv("XDG_CONFIG_HOME", m_old);
        else
            qunsetenv("XDG_CONFIG_HOME");
    }

private:
    QByteArray m_old;
    bool m_had;
};

// A secret sealed under another key than the user's: said once, on stderr,
// and not again as a compilation failure on stdout.
TEST(CliCheck, SecretThatCannotBeDecryptedIsReportedOnce)
{
    gw::test::TempHome home;
    // Has to stand before the first use of SecretStore::user(), which would otherwise reach the
    // real user's key. Declared after home, it is undone before that folder is deleted.
    const ConfigFolder config(home.file("config"));
    // Sealing something makes the user's key. The run below then finds a key that does not fit,
    // which is another case than finding none.
    ASSERT_TRUE(gw::SecretStore::user().seal("the user's own key is made").ok);
    QDir().mkpath(home.file("PROJECTS/P"));
    gw::CommParameters p(gw::Variant::lookup(14));
    p.setValue("IEC61850_Server_Password", "pw");
    // Sealed under other.key, which the command does not know of; it tries the user's key and has
    // to fail on the password.
    ASSERT_TRUE(gw::saveCommParameters(home.file("PROJECTS/P/pargen.xml"), p, gw::SecretStore(home.file("other.key"))));

    const CliRun checked = run({"--home", home.path(), "check", home.file("PROJECTS/P")}, 14);
    EXPECT_EQ(checked.code, 1);
    // The message names the file, the element and the key that was tried, and the comparison in
    // full also shows that it comes only once.
    EXPECT_EQ(checked.err, QDir::toNativeSeparators(home.file("PROJECTS/P/pargen.xml"))
                               + ": the element IEC61850_Server_Password cannot be decrypted: the value was encrypted "
                                 "with another key than "
                               + QDir::toNativeSeparators(gw::SecretStore::user().keyPath()) + "\n");
    EXPECT_FALSE(checked.out.contains("decrypt")) << checked.out.toStdString();
}

// While another program has the project open, a command that would write
// into it says who has it and writes nothing; reading, or writing
// elsewhere, goes on.
TEST(CliLock, CommandsThatWriteIntoAProjectOpenElsewhereAreRefused)
{
    gw::test::TempHome home;
    writeCommParameters(home, {{"Profi_ID", "3"}});
    const QString project = home.file("PROJECTS/P");
    // The lock is held by a separate process, as its own program name and process number in the
    // message show.
    gw::test::LockHolder holder(project);
    ASSERT_TRUE(holder.locked());
    // Only the start and the closing sentence of the message are compared; what follows "on"
    // depends on the machine that runs the test.
    const QString held = "gwconfig: The project " + QDir::toNativeSeparators(project)
                         + " is open in project_lock_holder (process " + QString::number(holder.processId()) + " on ";
    // Each row names the command, its arguments and the file it would have written inside the
    // project. The variant is 7 unless given; the last row needs 3, the variant that writes a GSD
    // file.
    const struct {
        const char *name;
        QStringList arguments;
        const char *written;
        int variant = 7;
    } writers[] = {
        {"compile", {"compile", project}, "bin/bank.bin"},
        {"update", {"update", project, "--ip", "127.0.0.1"}, "bin/bank.bin"},
        {"report", {"report", project, project + "/Report.html"}, "Report.html"},
        {"export-objects", {"export-objects", project, project + "/objects.csv"}, "objects.csv"},
        {"generate", {"generate", "gsd", project, project + "/gateway.gsd"}, "gateway.gsd", 3},
    };
    for (const auto &w : writers) {
        SCOPED_TRACE(w.name);
        const CliRun refused = run(QStringList{"--home", home.path()} + w.arguments, w.variant);
        EXPECT_EQ(refused.code, 1);
        EXPECT_TRUE(refused.err.startsWith(held)) << refused.err.toStdString();
        EXPECT_TRUE(refused.err.endsWith(
            ". A command that writes into the project runs only while no other program has it open.\n"));
        // None of these files existed before, so finding one would mean that the command wrote
        // before it looked at the lock.
        EXPECT_FALSE(QFileInfo::exists(project + '/' + w.written));
    }
    // check only reads, and this report goes to the home instead of the project, so neither is
    // held up by the lock.
    EXPECT_EQ(run({"--home", home.path(), "check", project}).code, 0);
    EXPECT_EQ(run({"--home", home.path(), "report", project, home.file("Report.html")}).code, 0);

    // Once the other program lets go the same command has to succeed, and it must leave no lock
    // file of its own behind.
    holder.release();
    const CliRun compiled = run({"--home", home.path(), "compile", project});
    EXPECT_EQ(compiled.code, 0) << compiled.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(project + "/.gwconfig.lock"));
}

TEST(CliGenerate, WritesTheGeneratorsBytesOrSaysWhatIsMissing)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    // A network without pargen.xml: the numbers of input and output bytes are not known, and the
    // message points to the dialog that sets them.
    home.write("PROJECTS/P/Net_Profi.xml", "<NETWORK_PROFIBUS/>");
    const CliRun missing = run({"--home", home.path(), "generate", "gsd", project, home.file("out.gsd")}, 3);
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains("Set Communication")) << missing.err.toStdString();
    EXPECT_FALSE(QFile::exists(home.file("out.gsd")));

    home.write("PROJECTS/P/pargen.xml",
               "<Par_Gen><Profi_NB_IN>100</Profi_NB_IN><Profi_NB_OUT>10</Profi_NB_OUT></Par_Gen>");
    const CliRun written = run({"--home", home.path(), "generate", "gsd", project, home.file("out.gsd")}, 3);
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // Compared with what the generator gives for the same 100 input and 10 output bytes, so the
    // command may add or change nothing on the way to the file.
    EXPECT_EQ(home.read("out.gsd"), gw::gsd_generator::fileBytes({100, 10}, gw::Variant::deviceDescriptionSettings()));

    // A kind that does not exist is a wrong argument and gives 2, while data missing from the
    // project gave 1.
    EXPECT_EQ(run({"--home", home.path(), "generate", "xml", project, home.file("x")}, 3).code, 2);
}

TEST(CliGenerate, OnlyTheFileThatDescribesTheVariantsGateway)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    QDir().mkpath(project);
    // Each message names the variants that do write the file, so giving this ability to another
    // variant means changing the text here.
    const struct {
        const char *kind;
        int variant;
        const char *message;
    } refusals[] = {
        {"eds", 7, "gwconfig: this build (variant 7) writes no EDS file; variants 8 and 13 do\n"},
        {"gsd", 8, "gwconfig: this build (variant 8) writes no GSD file; variant 3 does\n"},
        {"gsdml", 3, "gwconfig: this build (variant 3) writes no GSDML file; variant 6 does\n"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.kind);
        const CliRun refused = run({"--home", home.path(), "generate", r.kind, project, home.file("out")}, r.variant);
        EXPECT_EQ(refused.code, 1);
        EXPECT_EQ(refused.err, r.message);
        EXPECT_FALSE(QFileInfo::exists(home.file("out")));
    }
    // Variant 13 is one of the two that the EDS message names, and an empty project folder is
    // enough for it.
    EXPECT_EQ(run({"--home", home.path(), "generate", "eds", project, home.file("out.eds")}, 13).code, 0);
}

// The map lists move through CSV files: list, export, import; an import
// with a failing row names it and writes nothing.
TEST(CliMap, ListsExportAndImport)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{3, 6, 4}}));
    // All eight addresses are spelled out, the empty ones included, so that the file can be
    // compared byte for byte after it has been exported and imported again.
    const QByteArray map = "<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"1\" "
                           "PROFIBUS_ID=\"3\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                           "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"100\" "
                           "Mnemonic=\"flow\"/></Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>";
    home.write("PROJECTS/P/PDO_Access.xml", map);

    const CliRun listed = run({"--home", home.path(), "map", "list", project}, 8);
    ASSERT_EQ(listed.code, 0) << listed.err.toStdString();
    EXPECT_TRUE(listed.out.startsWith("pdo-receive\tSet PDO Access: Receive PDO\npdo-transmit\t"))
        << listed.out.toStdString();
    // One line for each list that this variant has, six in all.
    EXPECT_EQ(listed.out.count('\n'), 6);

    const CliRun exported = run({"--home", home.path(), "map", "export", project, "pdo-receive", home.file("r.csv")}, 8);
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    // The row holds identifier, dimension, slave, eight addresses of which only the first is
    // filled, time-out and name. Lines end in a carriage return and a line feed.
    EXPECT_TRUE(home.read("r.csv").contains("\r\n0x181,1,3,0,,,,,,,,100,flow\r\n")) << home.read("r.csv").toStdString();
    const CliRun imported = run({"--home", home.path(), "map", "import", project, "pdo-receive", home.file("r.csv")}, 8);
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(home.read("PROJECTS/P/PDO_Access.xml"), map);

    // A receive PDO fills output bytes of the slave. Slave 3 has four of them, 0 to 3, so address
    // 4 is the first one past the end.
    home.write("bad.csv", QByteArray(home.read("r.csv")).replace("0x181,1,3,0", "0x181,1,3,4"));
    const CliRun refused = run({"--home", home.path(), "map", "import", project, "pdo-receive", home.file("bad.csv")}, 8);
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.startsWith("Error row 1!! [Receive PDO] Address Byte1 must be between 0 and 3\n"))
        << refused.err.toStdString();
    EXPECT_EQ(home.read("PROJECTS/P/PDO_Access.xml"), map);
    // bdt as the name of the list is refused with 1; leaving out both the name and the target file
    // is a wrong use of the command and gives 2.
    EXPECT_EQ(run({"--home", home.path(), "map", "export", project, "bdt", home.file("x.csv")}, 8).code, 1);
    EXPECT_EQ(run({"--home", home.path(), "map", "export", project}, 8).code, 2);
}

// The BACnet objects of a slave of the example project come back from
// their CSV file byte for byte; the slave is named with --slave.
TEST(CliMap, BacnetObjectsOfOneSlave)
{
    gw::test::TempHome home;
    home.copyExampleProject("PROJECTS/B");
    const QString project = home.file("PROJECTS/B");
    const CliRun listed = run({"--home", home.path(), "map", "list", project});
    EXPECT_TRUE(listed.out.startsWith("bacnet-read\tBACnet Set Access: BACnet in Read")) << listed.out.toStdString();
    EXPECT_TRUE(listed.out.contains(" (one per slave: --slave ID)\nbacnet-write\t"));

    // Written once by the tool, so that the file is as the tool writes it.
    const QStringList exportRead = {"--home",      home.path(),        "map",     "export", project,
                                    "bacnet-read", home.file("r.csv"), "--slave", "5"};
    ASSERT_EQ(run(exportRead).code, 0);
    ASSERT_EQ(
        run({"--home", home.path(), "map", "import", project, "bacnet-read", home.file("r.csv"), "--slave", "5"}).code,
        0);
    // Taken after the first import, so that the later comparison is between two files written by
    // the tool and not with the layout of the example.
    const QByteArray saved = home.read("PROJECTS/B/BACnet_SetAccess.xml");
    const CliRun exported = run(exportRead);
    ASSERT_EQ(exported.code, 0) << exported.err.toStdString();
    EXPECT_TRUE(home.read("r.csv").endsWith("\r\nAnalog Input,27,2,0,2,Y,Pump speed\r\n"))
        << home.read("r.csv").toStdString();
    const CliRun imported = run(
        {"--home", home.path(), "map", "import", project, "bacnet-read", home.file("r.csv"), "--slave", "5"});
    EXPECT_EQ(imported.code, 0) << imported.err.toStdString();
    EXPECT_EQ(home.read("PROJECTS/B/BACnet_SetAccess.xml"), saved);

    // The only row asks for position 99. The import has to name the row and leave the saved
    // objects as they were.
    home.write("far.csv", "Data Type,Position,Length,Eng. Unit\r\nAnalog Input,99,2,27\r\n");
    const CliRun refused = run(
        {"--home", home.path(), "map", "import", project, "bacnet-read", home.file("far.csv"), "--slave", "5"});
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains("row 1")) << refused.err.toStdString();
    EXPECT_EQ(home.read("PROJECTS/B/BACnet_SetAccess.xml"), saved);

    // Without --slave the arguments are incomplete, which gives 2. Slave 9 is a proper argument
    // that this network cannot meet, which gives 1.
    EXPECT_EQ(run({"--home", home.path(), "map", "export", project, "bacnet-read", home.file("x.csv")}).code, 2);
    const CliRun absent = run(
        {"--home", home.path(), "map", "export", project, "bacnet-read", home.file("x.csv"), "--slave", "9"});
    EXPECT_EQ(absent.code, 1);
    EXPECT_EQ(absent.err, "The network has no slave at address 9\n");
}

TEST(CliReport, WritesTheReportOfAProject)
{
    gw::test::TempHome home;
    home.copyExampleProject("PROJECTS/B");
    const CliRun written = run({"--home", home.path(), "report", home.file("PROJECTS/B"), home.file("r.html")});
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // On success the command prints the path of the file it wrote and nothing else.
    EXPECT_EQ(written.out, QDir::toNativeSeparators(home.file("r.html")) + "\n");
    EXPECT_TRUE(home.read("r.html").contains("<td>Pump speed set</td>"));
    EXPECT_EQ(run({"--home", home.path(), "report", home.file("PROJECTS/B")}).code, 2);
    // The folder none does not exist, so the file cannot be made; the message has to name it.
    const CliRun unwritable = run({"--home", home.path(), "report", home.file("PROJECTS/B"), home.file("none/r.html")});
    EXPECT_EQ(unwritable.code, 1);
    EXPECT_TRUE(unwritable.err.contains("r.html")) << unwritable.err.toStdString();
}

TEST(CliGenerate, EdsAndGsdmlWithAFixedDate)
{
    gw::test::TempHome home;
    const QString project = home.file("PROJECTS/P");
    QDir().mkpath(project);
    const gw::DeviceDescriptionSettings settings = gw::Variant::deviceDescriptionSettings();

    // Date and time are fixed because they go into the file; with the current time the comparison
    // below could not be made.
    const CliRun eds = run({"--home", home.path(), "generate", "eds", project, home.file("out.eds"), "--date",
                            "2019-03-07", "--time", "09:00"},
                           8);
    ASSERT_EQ(eds.code, 0) << eds.err.toStdString();
    EXPECT_EQ(home.read("out.eds"),
              gw::eds_generator::fileBytes({}, QDateTime(QDate(2019, 3, 7), QTime(9, 0)), settings));

    // Slave 5 is written before slave 3 on purpose: the expected project below lists them by
    // address, so the command has to sort them.
    home.write("PROJECTS/P/Net_Profi.xml", gw::test::offsetsNetwork({{5, 2, 4}, {3, 10, 0}}));
    QDir().mkpath(home.file("out"));
    // The target is a folder and not a file, since the command makes the file name itself from the
    // user part and the date.
    const QStringList gsdml = {"--home", home.path(),      "generate", "gsdml",
                               project,  home.file("out"), "--date",   "2024-05-09"};
    const CliRun refused = run(gsdml + QStringList{"--user-part", "a b"}, 6);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "Error! Space (\" \") is not admitted\n");
    // A user part that would lead out of the target folder is refused too, and after both refusals
    // the folder has to be empty still.
    EXPECT_EQ(run(gsdml + QStringList{"--user-part", "../x"}, 6).code, 1);
    EXPECT_TRUE(QDir(home.file("out")).isEmpty());

    const CliRun written = run(gsdml + QStringList{"--user-part", "A"}, 6);
    ASSERT_EQ(written.code, 0) << written.err.toStdString();
    // The user part A and the date 20240509, taken from --date without its dashes, end the name.
    const QString name = "GSDML-V2.35-Veltra-GWM407_A-20240509.xml";
    EXPECT_EQ(written.out, QDir::toNativeSeparators(home.file("out/" + name)) + "\n");
    // Built by hand from the numbers given to offsetsNetwork, so the test covers the reading of
    // the network as well as the writing.
    gw::gsdml_generator::Project expected;
    expected.slaves = {{3, 10, 0}, {5, 2, 4}};
    EXPECT_EQ(home.read("out/" + name), gw::gsdml_generator::fileBytes(expected, settings));
}

} // namespace
