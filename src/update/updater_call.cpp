#include "update/updater_call.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/value_text.h"
#include "comm/comm_parameters.h"
#include "compiler/compile_project.h"
#include "app/sent_copy.h"

namespace gw {

namespace {

QString inFolder(const QString &folder, const QString &relative)
{
    return QDir::toNativeSeparators(folder + u'/' + relative);
}

// The last argument of the TCP updaters: the bank file itself or the bin
// folder, by variant.
QString tcpBankArgument(const AppContext &context)
{
    switch (context.variant.number()) {
    case 4:
    case 5:
    case 8:
    case 11:
        return inFolder(context.projectDir, QStringLiteral("bin"));
    default:
        return inFolder(context.projectDir, QStringLiteral("bin/bank.bin"));
    }
}

// The CAN and USB updaters take the bin folder with a trailing separator.
QString binFolderArgument(const AppContext &context) { return inFolder(context.projectDir, QStringLiteral("bin/")); }

} // namespace

QString projectDeviceAddress(const AppContext &context)
{
    const QString prefix = context.variant.number() == 14 ? QStringLiteral("IEC61850_Server_IP")
                                                          : QStringLiteral("Eth_IP");
    QStringList parts;
    for (const std::optional<QString> &part : addressParts(context.files.commParameters, prefix)) {
        if (!part)
            return {};
        parts << part->trimmed();
    }
    const QString address = parts.join(u'.');
    return splitIp(address).valid ? address : QString();
}

UpdateOptions usbUpdateOptions(int choice, bool readBack)
{
    // Read Back applies only to what is written: choice 2 with it set gives {false, false, true,
    // true}. A number outside the enum, such as -1 from a combo box without a selection, ends in
    // the last return and means both memories.
    switch (static_cast<UsbUpdateChoice>(choice)) {
    case UsbUpdateChoice::Firmware:
        return {true, readBack, false, false};
    case UsbUpdateChoice::Configuration:
        return {false, false, true, readBack};
    case UsbUpdateChoice::FirmwareAndConfiguration:
        break;
    }
    return {true, readBack, true, readBack};
}

QStringList optionTokens(const UpdateOptions &o)
{
    // "NO" keeps the place of an option that is off, so the arguments after the tokens do not
    // shift. Firmware with its read back alone gives FW, FR, NO, NO.
    const QString no = QStringLiteral("NO");
    return {o.firmware ? QStringLiteral("FW") : no, o.readFirmware ? QStringLiteral("FR") : no,
            o.configuration ? QStringLiteral("PW") : no, o.readConfiguration ? QStringLiteral("PR") : no};
}

QString usbPortPath(const QString &port)
{
#ifdef Q_OS_WIN
    // Windows needs this prefix to open COM10 and above; "COM12" becomes "\\.\COM12".
    return QStringLiteral("\\\\.\\") + port;
#else
    return port.startsWith(u'/') ? port : QStringLiteral("/dev/") + port;
#endif
}

ProgramCall updaterCall(const AppContext &context, const UpdateRequest &request)
{
    const Variant &variant = context.variant;
    ProgramCall call;
    call.program = inFolder(context.folders.home, variant.updaterProgram());
    call.workingDirectory = context.folders.home;
    const QString image = inFolder(context.folders.masterDir, variant.firmwareImage());
    switch (variant.updateDialog()) {
    case UpdateDialogKind::Ethernet:
        // The arguments are positional: address, port, four tokens, image, bank path.
        if (!usesParameterFile(variant))
            call.arguments << request.ip << QStringLiteral("2007") << optionTokens(request.options) << image
                           << tcpBankArgument(context);
        break;
    case UpdateDialogKind::Can:
        // The rate goes as its list position, so the last entry is passed as "11".
        call.arguments << request.port << QString::number(request.bitRateIndex) << optionTokens(request.options)
                       << image << binFolderArgument(context);
        break;
    case UpdateDialogKind::Usb:
        // Without a rate argument the image is sixth here, where the CAN call has it seventh.
        call.arguments << usbPortPath(request.port) << optionTokens(request.options) << image
                       << binFolderArgument(context);
        break;
    }
    return call;
}

QString UpdateRun::message() const
{
    if (!parameterFile.ok)
        return parameterFile.message;
    if (!sentCopy.ok)
        return outcome.describe(call.program) + QStringLiteral(" The copy of what was sent could not be kept: ")
               + sentCopy.message;
    return outcome.describe(call.program);
}

namespace {

// Where the configuration went: the address, or the port of a serial update.
QString sentDevice(const Variant &variant, const UpdateRequest &request)
{
    return variant.updateDialog() == UpdateDialogKind::Ethernet ? request.ip : request.port;
}

} // namespace

UpdateRun runUpdate(const AppContext &context, const UpdateRequest &request, const ProgramRunner &runner,
                    const QDateTime &now)
{
    UpdateRun run;
    run.call = updaterCall(context, request);
    if (usesParameterFile(context.variant)) {
        const ParameterFileInput input{request.ip, request.options, request.bacnetType, context.folders.masterDir,
                                       context.projectDir};
        run.parameterFile = writeEthernetUpdateFile(context.variant, context.folders.home, input);
        if (!run.parameterFile) {
            run.outcome.reason = run.parameterFile.message;
            return run;
        }
    }
    // Said plainly rather than as the system's "execve" wording: which
    // program, where the tool looks for it and where it comes from.
    if (!QFileInfo(run.call.program).isFile()) {
        run.outcome.reason =
            QStringLiteral("the updater %1 that Update Device needs is not in the tool's home folder %2; it comes "
                           "with the gateway's software (see the device's documentation, %3): copy it into that folder")
                .arg(QFileInfo(run.call.program).fileName(), QDir::toNativeSeparators(context.folders.home),
                     context.variant.manualCode());
        return run;
    }
    run.outcome = runner ? runner(run.call) : startProgram(run.call);
    // Only bank files that reached the device are kept as sent.
    if (run.succeeded() && request.options.configuration)
        run.sentCopy = sent_copy::keep(context, sentDevice(context.variant, request),
                                       now.isValid() ? now : QDateTime::currentDateTime());
    return run;
}

FileResult compileForUpdate(const AppContext &context, QStringList *warnings, QString *written)
{
    const CompileResult compiled = compileProject(context);
    if (!compiled.ok)
        return FileResult::failure(compiled.message);
    if (warnings)
        *warnings << compiled.warnings << compiled.notes;
    const FileResult result = writeBankFiles(context.projectDir, compiled.files);
    if (result && written) {
        QStringList files;
        for (const BankFile &file : compiled.files)
            files << QStringLiteral("%1 (%2 bytes)").arg(file.name).arg(file.bytes.size());
        *written = QStringLiteral("Bank files written to %1: %2.")
                       .arg(QDir::toNativeSeparators(context.projectDir + QStringLiteral("/bin")),
                            files.join(QStringLiteral(", ")));
    }
    return result;
}

} // namespace gw
