#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

#include "app/start_program.h"
#include "app/xml_file.h"
#include "update/updater_parameters.h"

namespace gw {

class AppContext;

// How the user asked for the update: the address (Ethernet), the port and
// bit rate (CAN, USB) and the four memory operations.
struct UpdateRequest {
    QString ip; // Ethernet: the four address fields joined with "."
    UpdateOptions options;
    int bacnetType = 0;   // variant 7: readBacnetType of the project
    QString port;         // CAN and USB: the port as listed
    int bitRateIndex = 0; // CAN: 0 "Search Baudrate", 1 "5000" ... 11 "1000000"
};

// The device address the open project gives the gateway in Set
// Communication (the Ethernet port, or the IEC 61850 server of variant 14),
// as the update dialog starts with it; empty when the project has no
// pargen.xml or no complete, valid address in it.
QString projectDeviceAddress(const AppContext &context);

// The USB dialog's choice list.
enum class UsbUpdateChoice { FirmwareAndConfiguration = 0, Firmware = 1, Configuration = 2 };

// The options of the USB dialog's choice and Read Back box.
UpdateOptions usbUpdateOptions(int choice, bool readBack);

// The four option tokens, always in the order write firmware, read
// firmware, write configuration, read configuration: "FW"/"NO", "FR"/"NO",
// "PW"/"NO", "PR"/"NO".
QStringList optionTokens(const UpdateOptions &options);

// The USB dialog names the port by its device path.
QString usbPortPath(const QString &port);

// The updater of the variant with its arguments, started in the home folder. Every
// argument is one list entry (paths are never quoted or split), so no
// character of a project or folder name can change the command. For the
// variants with a parameter file the list is empty.
ProgramCall updaterCall(const AppContext &context, const UpdateRequest &request);

// What became of one update attempt.
struct UpdateRun {
    FileResult parameterFile; // only written for the parameter-file variants
    ProgramCall call;
    ProgramOutcome outcome; // NotStarted when the parameter file failed
    // The copy of what was sent (bin/sent), kept after an update that wrote
    // the configuration; a failure to keep it does not undo the update.
    FileResult sentCopy;

    bool succeeded() const { return parameterFile.ok && outcome.succeeded(); }
    // One sentence for the user: the write failure, or the program's outcome
    // (and the copy of what was sent that could not be kept).
    QString message() const;
};

// Starts a program and waits for it; the dialogs pass
// runProgramWithIndicator, everything else startProgram.
using ProgramRunner = std::function<ProgramOutcome(const ProgramCall &)>;

// The update dialogs' Execute: writes Ethernet_Update.xml where the variant
// uses it (a failure stops here, the updater is not started), then starts
// the updater from the home folder through `runner` (empty: startProgram with its
// 150 s wait). A missing updater, a failed start, a non-zero exit and a
// program still running are all reported through the outcome. After a
// successful run that wrote the configuration, the project keeps a copy of
// what was sent (update/sent_copy.h), dated `now` (empty: the current time).
UpdateRun runUpdate(const AppContext &context, const UpdateRequest &request, const ProgramRunner &runner = {},
                    const QDateTime &now = {});

// The first half of Update Device: compiles the open project and writes its
// bank files. A failure names the file and the element, or the bank file
// that could not be written; the update must not go on then. What compiled
// differently from the project files (rows left out, modules missing from
// a GSD file) is added to `warnings`.
// `written`, when given, receives one line naming the bank files written
// with their sizes.
FileResult compileForUpdate(const AppContext &context, QStringList *warnings = nullptr, QString *written = nullptr);

} // namespace gw
