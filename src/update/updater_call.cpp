#include "update/updater_call.h"

#include <QDir>
#include <QFileInfo>

#include "app/comon.h"
#include "compiler/compile_project.h"

namespace gw {

namespace {

QString inFolder(const QString &folder, const QString &relative)
{
    return QDir::toNativeSeparators(folder + u'/' + relative);
}

// The last argument of the TCP updaters: the bank file itself or the bin
// folder, by variant.
QString tcpBankArgument(const Comon &comon)
{
    switch (comon.variant.number()) {
    case 4: case 5: case 8: case 11:
        return inFolder(comon.Project_Dir, QStringLiteral("bin"));
    default:
        return inFolder(comon.Project_Dir, QStringLiteral("bin/bank.bin"));
    }
}

// The CAN and USB updaters take the bin folder with a trailing separator.
QString binFolderArgument(const Comon &comon)
{
    return inFolder(comon.Project_Dir, QStringLiteral("bin/"));
}

} // namespace

UpdateOptions usbUpdateOptions(int choice, bool readBack)
{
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
    const QString no = QStringLiteral("NO");
    return {o.firmware ? QStringLiteral("FW") : no, o.readFirmware ? QStringLiteral("FR") : no,
            o.configuration ? QStringLiteral("PW") : no, o.readConfiguration ? QStringLiteral("PR") : no};
}

QString usbPortPath(const QString &port)
{
#ifdef Q_OS_WIN
    return QStringLiteral("\\\\.\\") + port;
#else
    return port.startsWith(u'/') ? port : QStringLiteral("/dev/") + port;
#endif
}

ProgramCall updaterCall(const Comon &comon, const UpdateRequest &request)
{
    const Variant &variant = comon.variant;
    ProgramCall call;
    call.program = inFolder(comon.folders.Dir_Exe, variant.updaterProgram());
    call.workingDirectory = comon.folders.Dir_Exe;
    const QString image = inFolder(comon.folders.Dir_Master, variant.firmwareImage());
    switch (variant.updateDialog()) {
    case UpdateDialogKind::Ethernet:
        if (!usesParameterFile(variant))
            call.arguments << request.ip << QStringLiteral("2007") << optionTokens(request.options) << image
                           << tcpBankArgument(comon);
        break;
    case UpdateDialogKind::Can:
        call.arguments << request.port << QString::number(request.bitRateIndex) << optionTokens(request.options)
                       << image << binFolderArgument(comon);
        break;
    case UpdateDialogKind::Usb:
        call.arguments << usbPortPath(request.port) << optionTokens(request.options) << image
                       << binFolderArgument(comon);
        break;
    }
    return call;
}

QString UpdateRun::message() const
{
    if (!parameterFile.ok)
        return parameterFile.message;
    return outcome.describe(call.program);
}

UpdateRun runUpdate(const Comon &comon, const UpdateRequest &request, const ProgramRunner &runner)
{
    UpdateRun run;
    run.call = updaterCall(comon, request);
    if (usesParameterFile(comon.variant)) {
        const ParameterFileInput input{request.ip, request.options, request.bacnetType, comon.folders.Dir_Master,
                                       comon.Project_Dir};
        run.parameterFile = writeEthernetUpdateFile(comon.variant, comon.folders.Dir_Exe, input);
        if (!run.parameterFile) {
            run.outcome.reason = run.parameterFile.message;
            return run;
        }
    }
    // Said plainly rather than as the system's "execve" wording.
    if (!QFileInfo(run.call.program).isFile()) {
        run.outcome.reason = QStringLiteral("the file does not exist");
        return run;
    }
    run.outcome = runner ? runner(run.call) : Start_Program(run.call);
    return run;
}

FileResult compileForUpdate(const Comon &comon)
{
    const CompileResult compiled = CompileProject(comon);
    if (!compiled.ok)
        return FileResult::failure(compiled.message);
    return WriteBankFiles(comon.Project_Dir, compiled.files);
}

} // namespace gw
