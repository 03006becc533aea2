/*
 * Tests how an update request becomes a call of an updater program, and what happens around that
 * call. The first part compares program, working folder and arguments as plain text for each
 * variant, with paths under /gw that the tests never create. The second part, FakeUpdater,
 * installs shell scripts under the updaters' names and lets runUpdate start them, so it sees what
 * really reaches the program and how its exit code is reported. The last test covers
 * compileForUpdate, which writes the bank files. The copy in bin/sent is tied to the result of the
 * run, so its test goes through its updates in a fixed order.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QDomDocument>
#include <QFile>
#include <sys/stat.h>

#include "app/app_context.h"
#include "app/sent_copy.h"
#include "update/updater_call.h"
#include "support/comm_file.h"
#include "support/temp_home.h"

using gw::AppContext;
using gw::ProgramOutcome;
using gw::UpdateOptions;
using gw::UpdateRequest;
using gw::Variant;

namespace {

// One row of the table below: a request for a variant, and the program name and argument list
// expected for it. The program is given without its folder, which the test adds.
struct CallCase {
    int variant;
    UpdateRequest request;
    const char *program;
    QStringList arguments;
};

// Needs no state of its own; it only carries the CallCase to the test.
class UpdaterArguments : public testing::TestWithParam<CallCase> {};

TEST_P(UpdaterArguments, EachPartIsOneArgument)
{
    const CallCase &c = GetParam();
    AppContext context(Variant::lookup(c.variant), QStringLiteral("/gw"));
    context.useProjectFolder(QStringLiteral("/gw/PROJECTS/p"));
    const gw::ProgramCall call = gw::updaterCall(context, c.request);
    EXPECT_EQ(call.program, QStringLiteral("/gw/") + QLatin1String(c.program));
    EXPECT_EQ(call.workingDirectory, "/gw");
    // The lists are compared element by element, so a path split at a blank, or two parts joined
    // into one argument, is a difference.
    EXPECT_EQ(call.arguments, c.arguments);
}

const QString kIp = QStringLiteral("192.168.1.10");

// Leaves the serial port and the bit rate at their defaults. A request made without options still
// writes the configuration, which the test of the sent copy relies on.
UpdateRequest ethernet(const QString &ip, UpdateOptions options = {}, int bacnetType = 0)
{
    UpdateRequest r;
    r.ip = ip;
    r.options = options;
    r.bacnetType = bacnetType;
    return r;
}

// The counterpart for variants reached through a port; the IP address stays at its default.
UpdateRequest serial(const QString &port, UpdateOptions options, int bitRateIndex = 0)
{
    UpdateRequest r;
    r.options = options;
    r.port = port;
    r.bitRateIndex = bitRateIndex;
    return r;
}
// The four flags are given by position, in the order of the tokens FW, FR, PW, PR. Thus {true,
// true, false, false} becomes FW FR NO NO: an option that is off sends NO in its place, and the
// later arguments keep their positions.
constexpr UpdateOptions kAll{true, true, true, true};
const QStringList kAllTokens = {"FW", "FR", "PW", "PR"};
// The last argument takes three forms: the file bank.bin, the folder bin, and the folder with a
// slash at its end. The expected calls keep them apart, so a changed slash fails the test.
const QString kBank = QStringLiteral("/gw/PROJECTS/p/bin/bank.bin");
const QString kBin = QStringLiteral("/gw/PROJECTS/p/bin");
const QString kBinSlash = QStringLiteral("/gw/PROJECTS/p/bin/");

// The eight arguments of the TCP updaters in their fixed order: address, port 2007, four tokens,
// image and bank target. Only the image, the target and the tokens differ between variants.
QStringList tcp(const char *image, const QString &last, const QStringList &tokens = kAllTokens)
{
    return QStringList{kIp, "2007"} + tokens + QStringList{QStringLiteral("/gw/MASTER/") + QLatin1String(image), last};
}

// The Ethernet_Update.exe variants get an empty list, because that program reads its request from
// a file. The serial variants 10 and 12 pass the bit rate index after the port; variant 13 passes
// none and has /dev/ put before its port name. Upper and lower case in the image names count, as
// in SimM411.sim and simM412.sim. The variant number forms the test name, and names must be
// unique, so a second case for one variant would need another naming function.
INSTANTIATE_TEST_SUITE_P(
    EveryVariant, UpdaterArguments,
    testing::Values(CallCase{0, ethernet(kIp, kAll), "TCP_M401_Update.exe", tcp("simM401.sim", kBank)},
                    CallCase{1, ethernet(kIp, UpdateOptions{true, true, false, false}), "TCP_M402_Update.exe",
                             tcp("simM402.sim", kBank, {"FW", "FR", "NO", "NO"})},
                    CallCase{2, ethernet(kIp, UpdateOptions{false, true, true, false}), "TCP_M403_Update.exe",
                             tcp("simM403.sim", kBank, {"NO", "FR", "PW", "NO"})},
                    CallCase{3, ethernet(kIp, kAll), "TCP_M404_Update.exe", tcp("simM404.sim", kBank)},
                    CallCase{4, ethernet(kIp, kAll), "TCP_M405_Update.exe", tcp("simM405.sim", kBin)},
                    CallCase{5, ethernet(kIp, kAll), "TCP_M406_Update.exe", tcp("simM406.sim", kBin)},
                    CallCase{6, ethernet(kIp, kAll), "Ethernet_Update.exe", {}},
                    CallCase{7, ethernet(kIp, kAll, 1), "Ethernet_Update.exe", {}},
                    CallCase{8, ethernet(kIp, UpdateOptions{false, false, false, true}), "TCP_M409_Update.exe",
                             tcp("simM409.sim", kBin, {"NO", "NO", "NO", "PR"})},
                    CallCase{9, ethernet(kIp, kAll), "TCP_M401_Update.exe", tcp("simM401.sim", kBank)},
                    CallCase{10, serial("COM3", kAll, 0), "CAN_M411_Update.exe",
                             QStringList{"COM3", "0"} + kAllTokens + QStringList{"/gw/MASTER/SimM411.sim", kBinSlash}},
                    CallCase{11, ethernet(kIp, kAll), "TCP_M412_Update.exe", tcp("simM412.sim", kBin)},
                    CallCase{12, serial("ttyUSB1", UpdateOptions{true, false, true, false}, 11), "CAN_M413_Update.exe",
                             QStringList{"ttyUSB1", "11", "FW", "NO", "PW", "NO", "/gw/MASTER/SimM413.sim", kBinSlash}},
                    CallCase{13, serial("ttyACM0", gw::usbUpdateOptions(2, true)), "USB_M414_Update.exe",
                             QStringList{"/dev/ttyACM0", "NO", "NO", "PW", "PR", "/gw/MASTER/simM414.sim", kBinSlash}},
                    CallCase{14, ethernet(kIp, kAll), "Ethernet_Update.exe", {}}),
    [](const auto &info) { return "Variant" + std::to_string(info.param.variant); });

// Choice 0 writes firmware and configuration, 1 the firmware alone and 2 the configuration alone.
// Reading back applies just to a part that is written: choice 2 with read-back gives NO NO PW PR,
// not FR.
TEST(UsbUpdateOptions, ChoiceAndReadBackGiveTheTokens)
{
    const struct {
        int choice;
        bool readBack;
        QStringList tokens;
    } cases[] = {
        {0, true, {"FW", "FR", "PW", "PR"}}, {0, false, {"FW", "NO", "PW", "NO"}},
        {1, true, {"FW", "FR", "NO", "NO"}}, {1, false, {"FW", "NO", "NO", "NO"}},
        {2, true, {"NO", "NO", "PW", "PR"}}, {2, false, {"NO", "NO", "PW", "NO"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(gw::optionTokens(gw::usbUpdateOptions(c.choice, c.readBack)), c.tokens)
            << c.choice << ' ' << c.readBack;
}

// A home folder whose path holds blanks, quotes and shell characters, with a
// project folder of the same kind and a fake updater that records what it
// was given.
class FakeUpdater : public testing::Test {
protected:
    // The names contain blanks, both kinds of quotes, a semicolon, $( ) and an ampersand. A call
    // put together as a shell line, or a path placed in XML without escaping, would break on them.
    // If a folder cannot be made, the ASSERT ends the setup and the test body does not run.
    void SetUp() override
    {
        dirExe = home.file(QStringLiteral("gw home \"quoted\" 'single'; $(x)"));
        ASSERT_TRUE(QDir().mkpath(dirExe + "/MASTER"));
        projectDir = dirExe + QStringLiteral("/PROJECTS/plant \"A\" & 'B'");
        ASSERT_TRUE(QDir().mkpath(projectDir + "/bin"));
    }

    // The script keeps the .exe name; its first line makes the system run it with /bin/sh. Opening
    // for writing empties an existing file, so a second call replaces the updater of the first.
    // The file is closed before it is used, because Linux does not execute a file that is still
    // open for writing.
    void installUpdater(const QString &name, const QByteArray &body)
    {
        const QString path = dirExe + u'/' + name;
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + body);
        file.close();
        file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    }

    // Gives empty bytes when the file is missing. An updater that never ran therefore shows as an
    // empty record in the comparison.
    QByteArray read(const QString &name) const
    {
        QFile file(dirExe + u'/' + name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    gw::test::TempHome home;
    QString dirExe;
    QString projectDir;
};

// Records the working folder and each argument on its own line.
const QByteArray kRecordArguments = "{ pwd; printf '%s\\n' \"$@\"; } > called.txt\n";

TEST_F(FakeUpdater, TcpUpdaterGetsEachPathAsOneArgument)
{
    installUpdater("TCP_M402_Update.exe", kRecordArguments);
    AppContext context(Variant::lookup(1), dirExe);
    context.useProjectFolder(projectDir);
    const gw::UpdateRun run = gw::runUpdate(context, ethernet("10.1.2.3", UpdateOptions{true, true, false, false}));
    ASSERT_TRUE(run.succeeded()) << run.message().toStdString();
    // The script writes one line per value, and skipping empty parts drops the piece after the
    // last line break. A path broken at a blank would appear as additional lines.
    const QStringList lines = QString::fromUtf8(read("called.txt")).split(u'\n', Qt::SkipEmptyParts);
    // The first line is the working folder as the shell reports it. It is compared with the
    // canonical path, since the temporary folder may itself lie behind a link.
    EXPECT_EQ(lines, QStringList({QDir(dirExe).canonicalPath(), "10.1.2.3", "2007", "FW", "FR", "NO", "NO",
                                  dirExe + "/MASTER/simM402.sim", projectDir + "/bin/bank.bin"}));
    EXPECT_TRUE(run.message().contains("finished successfully (exit code 0)"));
}

// The script prints its number of arguments and then the parameter file by its bare name. That
// works only if the file is written before the start and the home folder is the working folder.
TEST_F(FakeUpdater, EthernetUpdaterFindsTheParameterFileAndNoArguments)
{
    installUpdater("Ethernet_Update.exe", "{ echo \"$#\"; cat Ethernet_Update.xml; } > seen.txt\n");
    AppContext context(Variant::lookup(7), dirExe);
    context.useProjectFolder(projectDir);
    const gw::UpdateRun run = gw::runUpdate(context, ethernet("10.1.2.3", kAll, 1));
    ASSERT_TRUE(run.succeeded()) << run.message().toStdString();
    const QByteArray seen = read("seen.txt");
    EXPECT_TRUE(seen.startsWith("0\n<Ethernet_Update>")) << seen.left(40).toStdString();
    EXPECT_TRUE(seen.contains("<IP_Address_Dev>10.1.2.3</IP_Address_Dev>"));
    EXPECT_TRUE(seen.contains(QByteArray("<Protection>") + gw::protection::kVariant7BacnetMstp + "</Protection>"));
    // mid(2) cuts off the "0" and the line break that the script put before the XML. Parsing it
    // also proves the escaping: the project path holds an ampersand, which would make the document
    // invalid if written raw, and text() must give back the path as it was.
    QDomDocument doc;
    ASSERT_TRUE(doc.setContent(seen.mid(2)));
    const QDomElement last = doc.documentElement().firstChildElement("Operations").lastChildElement("Operation");
    EXPECT_EQ(last.firstChildElement("Ope_FileName").text(), projectDir + "/bin/bank2.bin");
}

// Three updates on one context meet three states of the same program file: absent, ending with
// code 3, and present without the right to run. The first and the last must both be NotStarted,
// with messages that tell them apart.
TEST_F(FakeUpdater, FailuresAreReportedWithTheProgram)
{
    const QString program = dirExe + "/TCP_M401_Update.exe";
    AppContext context(Variant::lookup(0), dirExe);
    context.useProjectFolder(projectDir);

    // No updater has been installed yet at this point. The message must give the full path, the
    // home folder and the manual's code, so that the user can tell which file is wanted and where.
    const gw::UpdateRun missing = gw::runUpdate(context, ethernet("10.1.2.3"));
    EXPECT_FALSE(missing.succeeded());
    EXPECT_EQ(missing.outcome.kind, ProgramOutcome::Kind::NotStarted);
    EXPECT_TRUE(missing.message().contains(program)) << missing.message().toStdString();
    EXPECT_TRUE(missing.message().contains("the updater TCP_M401_Update.exe that Update Device needs is not in the "
                                           "tool's home folder "
                                           + QDir::toNativeSeparators(dirExe)))
        << missing.message().toStdString();
    EXPECT_TRUE(missing.message().contains(context.variant.manualCode()));

    installUpdater("TCP_M401_Update.exe", "exit 3\n");
    const gw::UpdateRun failed = gw::runUpdate(context, ethernet("10.1.2.3"));
    EXPECT_FALSE(failed.succeeded());
    EXPECT_TRUE(failed.message().contains("exit code 3")) << failed.message().toStdString();

    // A file that may not run is named and the reason said in words, not
    // as the system's "execvp: Permission denied".
    QFile(program).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The script from the previous step is still there with its content; just the right to execute
    // it has been taken away.
    const gw::UpdateRun denied = gw::runUpdate(context, ethernet("10.1.2.3"));
    EXPECT_EQ(denied.outcome.kind, ProgramOutcome::Kind::NotStarted);
    EXPECT_TRUE(denied.message().contains(program)) << denied.message().toStdString();
    EXPECT_TRUE(denied.message().contains("is not executable")) << denied.message().toStdString();
    EXPECT_FALSE(denied.message().contains("execvp"));
}

TEST_F(FakeUpdater, ParameterFileFailureKeepsTheUpdaterFromStarting)
{
    installUpdater("Ethernet_Update.exe", "touch started.txt\n");
    // A folder of that name stands where the parameter file should go, so the file cannot be
    // opened for writing. Unlike removed permissions, this also holds when the tests run as root.
    ASSERT_TRUE(QDir(dirExe).mkdir("Ethernet_Update.xml"));
    AppContext context(Variant::lookup(14), dirExe);
    context.useProjectFolder(projectDir);
    const gw::UpdateRun run = gw::runUpdate(context, ethernet("10.1.2.3"));
    EXPECT_FALSE(run.succeeded());
    EXPECT_EQ(run.outcome.kind, ProgramOutcome::Kind::NotStarted);
    EXPECT_TRUE(run.message().contains("Ethernet_Update.xml")) << run.message().toStdString();
    // The script would create this file in the home folder as soon as it ran, so its absence shows
    // that the program was not started with missing or old parameters.
    EXPECT_FALSE(QFile::exists(dirExe + "/started.txt"));
}

// The project keeps what reached the device: after a successful update that
// wrote the configuration only, and a second one replaces the first copy.
TEST_F(FakeUpdater, OnlyASuccessfulConfigurationUpdateLeavesTheSentCopy)
{
    // Makes the folders on the way and replaces an existing file. The bytes are on disk when the
    // lambda returns, because the local QFile closes itself.
    auto write = [](const QString &path, const QByteArray &bytes) {
        QDir().mkpath(QFileInfo(path).path());
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    };
    write(projectDir + "/Net_Profi.xml", "<NETWORK_PROFIBUS/>");
    write(projectDir + "/GSD_File/a.gsd", "#Profibus_DP");
    write(projectDir + "/bin/bank.bin", "one");
    write(projectDir + "/Report.html", "<html>");
    AppContext context(Variant::lookup(1), dirExe);
    context.useProjectFolder(projectDir);
    const QString sent = projectDir + "/bin/sent";
    // A fixed time is handed to runUpdate, so the date in the record can be compared exactly and
    // does not depend on the clock.
    const QDateTime when(QDate(2026, 12, 15), QTime(10, 42));

    // The two updates that must leave no copy come first. After a successful one the folder
    // exists, and its absence could no longer show anything.
    installUpdater("TCP_M402_Update.exe", "exit 3\n");
    EXPECT_FALSE(gw::runUpdate(context, ethernet("10.1.2.3"), {}, when).succeeded());
    EXPECT_FALSE(QFileInfo::exists(sent)) << "a failed update is no update";

    installUpdater("TCP_M402_Update.exe", "exit 0\n");
    ASSERT_TRUE(
        gw::runUpdate(context, ethernet("10.1.2.3", UpdateOptions{true, true, false, false}), {}, when).succeeded());
    EXPECT_FALSE(QFileInfo::exists(sent)) << "the firmware alone sends no bank file";

    const gw::UpdateRun run = gw::runUpdate(context, ethernet("10.1.2.3"), {}, when);
    ASSERT_TRUE(run.succeeded()) << run.message().toStdString();
    EXPECT_TRUE(run.sentCopy.ok) << run.sentCopy.message.toStdString();
    // Collects the files at all depths by their path below the copy. The iterator promises no
    // order, so the list is sorted, which puts capitals before small letters. Report.html is in
    // the project but must not be among them.
    QStringList files;
    for (QDirIterator it(sent, QDir::Files, QDirIterator::Subdirectories); it.hasNext();)
        files << QDir(sent).relativeFilePath(it.next());
    files.sort();
    EXPECT_EQ(files, QStringList({"GSD_File/a.gsd", "Net_Profi.xml", "bin/bank.bin", "sent.xml"}));
    // Reads the record back through the public function. The ASSERT has to come before the record
    // is used, since an absent one has no fields.
    const std::optional<gw::sent_copy::SentRecord> record = gw::sent_copy::lastSent(projectDir);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->date, when);
    EXPECT_EQ(record->device, "10.1.2.3");
    EXPECT_EQ(record->version, context.variant.configuratorCode() + " " + context.variant.version());

    // The next update replaces the copy whole: a file gone from the project is gone from it.
    QFile::remove(projectDir + "/GSD_File/a.gsd");
    write(projectDir + "/bin/bank.bin", "two");
    // Another address and a day later, so that the record can be told from the first one.
    ASSERT_TRUE(gw::runUpdate(context, ethernet("10.1.2.4"), {}, when.addDays(1)).succeeded());
    EXPECT_FALSE(QFileInfo::exists(sent + "/GSD_File/a.gsd"));
    QFile bank(sent + "/bin/bank.bin");
    ASSERT_TRUE(bank.open(QIODevice::ReadOnly));
    EXPECT_EQ(bank.readAll(), "two");
    EXPECT_EQ(gw::sent_copy::lastSent(projectDir)->device, "10.1.2.4");
    // After the replacement no other visible folder may remain beside the copy, such as one used
    // while exchanging old and new.
    EXPECT_EQ(QDir(projectDir + "/bin").entryList(QDir::Dirs | QDir::NoDotAndDotDot), QStringList{"sent"});
}

// Update Device writes the bank files as compile does: a bin that is a
// link is refused, and a failure says that the old bank files are kept;
// either way nothing is said to have been written.
TEST(CompileForUpdate, RefusesABinLinkAndSaysTheOldSetIsKeptOnAFailure)
{
    gw::test::TempHome home;
    const QString project = home.file("P"), bin = home.file("P/bin");
    AppContext context(Variant::lookup(7), home.path());
    context.useProjectFolder(project);
    QDir().mkpath(home.file("elsewhere"));
    home.write("P/pargen.xml", gw::test::commParametersXml(7));
    // The link needs an existing project folder and a free name, so pargen.xml is written first
    // and no bin is made before.
    ASSERT_TRUE(QFile::link(home.file("elsewhere"), bin));
    QString written;
    const gw::FileResult refused = gw::compileForUpdate(context, nullptr, &written);
    EXPECT_EQ(refused.message,
              bin + " is a link to " + home.file("elsewhere")
                  + ", not a folder of its own: nothing is written through it. Replace the link by a folder.");
    // Hidden entries are included, so even a temporary file written through the link would be
    // noticed.
    EXPECT_TRUE(QDir(home.file("elsewhere")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Removes the link itself and not the folder it points to. The next two writes then create a
    // real bin with an old set of bank files.
    ASSERT_TRUE(QFile::remove(bin));
    home.write("P/bin/bank.bin", "old bank");
    home.write("P/bin/bank2.bin", "old bank2");
    ASSERT_EQ(mkfifo(QFile::encodeName(bin + "/pipe").constData(), 0600), 0); // cannot be kept in the new set
    const gw::FileResult failed = gw::compileForUpdate(context, nullptr, &written);
    EXPECT_FALSE(failed);
    // The system's own reason stands between this beginning and the ending compared below, so its
    // wording is left open.
    EXPECT_TRUE(failed.message.startsWith("Cannot keep " + bin + "/pipe with the new files: "))
        << failed.message.toStdString();
    EXPECT_TRUE(failed.message.endsWith(". The bank files in " + bin + " are unchanged."))
        << failed.message.toStdString();
    // Both old files must be intact, as a set with one new and one old file would not belong
    // together.
    EXPECT_EQ(home.read("P/bin/bank.bin"), "old bank");
    EXPECT_EQ(home.read("P/bin/bank2.bin"), "old bank2");
    // The same string was passed to both calls, so this covers the refused link as well as the
    // failed exchange.
    EXPECT_TRUE(written.isEmpty());
}

} // namespace
