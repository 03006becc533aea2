/*
 * Runs the compilation of a project from the check of its parameters to the finished bank files,
 * and writes these to disk as a separate step. compileProject opens pargen.xml, lets the checks
 * reject it, and then picks one compile function by variant number. These functions build a
 * general block and a PROFIBUS image that together form bank.bin, and add a second file where the
 * variant has one. Problems travel as CompileError up to compileProject, which turns them into a
 * message.
 */
#include "compiler/compile_project.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/file_set.h"
#include "compiler/bacnet_image.h"
#include "compiler/can_image.h"
#include "compiler/canopen_image.h"
#include "compiler/compile_error.h"
#include "comm/comm_checks.h"
#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "compiler/general_block.h"
#include "compiler/iec_gateway.h"
#include "compiler/offset_block.h"
#include "compiler/comm_parameters_reader.h"
#include "compiler/profibus_image.h"
#include "profibus/network.h"

namespace gw {

namespace {

// The general block starts from defaults, takes the values of pargen.xml, and then receives the
// BACnet counts and the load address once those are known.
QList<BankFile> compileVariant7(const AppContext &context, const CommParametersFile &commFile, QStringList &warnings,
                                XmlFileCache *cache)
{
    const ProjectFiles &f = context.files;
    ByteImage general = initialGeneralBlockV7();
    const CommParametersReader commParameters(commFile);
    // The master address read here goes into the PROFIBUS image too, so the general block has to
    // be built first.
    const std::uint8_t master = buildGeneralBlockV7(general, commParameters);

    const ProfibusImageResult profibus = buildProfibusImage(context.variant, f, context.projectDir, master, cache);
    warnings << profibus.warnings;

    BacnetImage bacnet(commParameters.isOne(QStringLiteral("BACnet_Desc_Chars_Limit")));
    QList<int> slaveAddresses;
    // The BACnet objects are compiled against the slaves that the PROFIBUS step returned, not
    // against a second reading of the network.
    for (const SlaveData &slave : profibus.slaves)
        slaveAddresses << slave.address;
    bacnet.compileObjects(f.bacnetAccess, &slaveAddresses, cache);
    warnings << bacnet.warnings();
    storeBacnetCounts(general, bacnet.counts());
    // Bit 0 is set by buildGeneralBlockV7 when BACnet_EN_BBMD is on and BACnet_Type is 0 or
    // missing.
    if (general.u32At(v7::kBacnetFlags) & 1u)
        bacnet.compileBdt(f.bacnetBdt, cache);
    general.u32(v7::kBank2LoadAddress, v7::kBank2Address);
    // Must follow the last write to the block, or the checksum would not cover the counts and the
    // load address.
    storeBlockChecksum(general);
    return {{QStringLiteral("bank.bin"), general.bytes() + profibus.image},
            {QStringLiteral("bank2.bin"), bacnet.serialise()}};
}

QList<BankFile> compileStreamVariant(const AppContext &context, const CommParametersFile &commFile, QStringList &warnings)
{
    // An output of buildStreamGeneralBlock and an input of buildProfibusImage, which fixes the
    // order of the two calls.
    std::uint8_t master = kNoMaster;
    ByteImage general = buildStreamGeneralBlock(context.variant, CommParametersReader(commFile), context.files.network,
                                                master);
    const ProfibusImageResult profibus = buildProfibusImage(context.variant, context.files, context.projectDir, master);
    warnings << profibus.warnings;
    QList<BankFile> second;
    if (context.variant.hasDataOffsets())
        second << BankFile{QStringLiteral("bank2.bin"),
                           buildOffsetBlock(context.variant, profibus.slaves, context.files.dataOffsets).bytes()};
    if (context.variant.hasCanopenFiles()) {
        const CanopenImageResult canopen = buildCanopenImage(context.files, profibus.slaves);
        warnings << canopen.warnings;
        // The block already carries a checksum at this point; storeCanopenCounts renews it. This
        // has to happen before the block's bytes are joined into bank.bin below.
        storeCanopenCounts(general, canopen.counts);
        second << BankFile{QStringLiteral("bank2.bin"), canopen.image.bytes()};
    }
    return QList<BankFile>{{QStringLiteral("bank.bin"), general.bytes() + profibus.image}} + second;
}

// The CAN gateways: the frames of the network first, since the general
// block counts them, then the PROFIBUS image.
QList<BankFile> compileCanVariant(const AppContext &context, const CommParametersFile &commFile, QStringList &warnings)
{
    const CommParametersReader commParameters(commFile);
    std::vector<Slave> slaves;
    // Without a network file the list stays empty and the compilation goes on; a file that exists
    // but cannot be read stops it.
    if (QFile::exists(context.files.network))
        if (const FileResult read = readNetProfi(context.files.network, context.variant, slaves); !read)
            throw CompileError(read.message);
    std::uint8_t master = kNoMaster;
    const CanImageResult frames = buildCanImage(slaves);
    // Also sets master, which the PROFIBUS image needs next.
    const ByteImage general = buildCanGeneralBlock(context.variant, commParameters, frames.frameCount, master);
    const ProfibusImageResult profibus = buildProfibusImage(context.variant, context.files, context.projectDir, master);
    warnings << profibus.warnings;
    return {{QStringLiteral("bank.bin"), general.bytes() + profibus.image},
            {QStringLiteral("bank_can.bin"), frames.image.bytes()}};
}

// pargen.xml compiles only as the Set Communication checks pass it: the
// device gets exactly the values those checks read. Elements the file lacks
// compile with defaults, each named in a warning.
void requireCheckedCommParameters(const AppContext &context, const CommParametersFile &commFile,
                                  const SecretStore &secrets, QStringList &warnings)
{
    // Works on the commFile that the compile functions use later, so checks and blocks see the
    // same content.
    const CommLoad comm = loadCommParameters(commFile, context.variant, secrets);
    // Only the first failure is reported. If the file is there but could not be loaded, the load
    // message takes its place, as it names the actual cause.
    if (const QStringList failures = commFileFailures(comm, context.language); !failures.isEmpty())
        throw CompileError(comm.exists && !comm.result ? comm.result.message : failures.first());
    warnings << comm.missing;
}

// The BACnet client map of the BACnet client gateway has no place in its
// bank files: it is kept with the project, and the user is told so.
QString clientMapNotSent()
{
    return QStringLiteral("BACnet_Master_Access.xml: the BACnet client accesses are kept with the project and "
                          "checked, but the bank files have no place for them: Update Device does not send them");
}

// Owner-only files get read and write for the owner, which is mode 0600. For the others the empty
// set names no particular mode.
QFileDevice::Permissions permissions(BankFile::Access access)
{
    if (access == BankFile::Access::OwnerOnly)
        return QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    return {};
}

} // namespace

CompileResult compileProject(const AppContext &context) { return compileProject(context, SecretStore::user()); }

// Results count only when ok is true, which is set after everything has succeeded. The compile
// functions return their files in one piece, so an exception leaves the file list empty, though
// warnings gathered before it may remain.
CompileResult compileProject(const AppContext &context, const SecretStore &secrets, XmlFileCache *cache)
{
    CompileResult result;
    try {
        // pargen.xml is read once, for the checks and the blocks alike.
        const CommParametersFile commFile(context.files.commParameters);
        // Comes before the switch, so a rejected pargen.xml stops every variant before any image
        // is built.
        requireCheckedCommParameters(context, commFile, secrets, result.warnings);
        switch (context.variant.number()) {
        case 7:
            result.files = compileVariant7(context, commFile, result.warnings, cache);
            break;
        case 0:
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 6:
        case 8:
        case 9:
        case 10:
        case 13:
            result.files = compileStreamVariant(context, commFile, result.warnings);
            // The note appears only if the variant has the BACnet access step and the project
            // really contains a client map.
            if (context.variant.stepsAfterStep3().contains(Step::SetBacnetAccess)
                && QFileInfo::exists(context.files.bacnetClientMap))
                result.notes << clientMapNotSent();
            break;
        case 11:
        case 12:
            result.files = compileCanVariant(context, commFile, result.warnings);
            break;
        case 14:
            result.files = compileIecGateway(context, secrets, result.warnings);
            break;
        default:
            // A variant without a compiler: no partial set of bank files
            // may reach a device.
            result.message = QStringLiteral("This version cannot compile the bank files of %1 yet.")
                                 .arg(context.variant.configuratorCode());
            // Returns with ok still false and no files.
            return result;
        }
    } catch (const CompileError &e) {
        // CompileError derives from std::exception, so this handler must stay first; otherwise a
        // mistake in a project file would be shown as an internal error.
        result.message = e.message();
        return result;
    } catch (const std::exception &e) {
        result.message = QStringLiteral("Internal error while compiling: %1").arg(QString::fromUtf8(e.what()));
        return result;
    }
    result.ok = true;
    return result;
}

FileResult writeBankFiles(const QString &projectDir, const QList<BankFile> &files)
{
    const QString bin = projectDir + QStringLiteral("/bin");
    // Checked before anything is written, so a refused folder leaves the disk as it was.
    if (FileResult folder = requireRealFolder(bin); !folder)
        return folder;
    QList<FileToSave> set;
    for (const BankFile &file : files)
        set.append({file.name, file.bytes, permissions(file.access)});
    // All files go in one call, since separate calls could leave old and new bank files mixed. The
    // two-argument form of arg fills both places at once, so a percent sign in the first text is
    // not taken for a placeholder.
    if (const FileResult written = replaceFileSet(bin, set); !written)
        return FileResult::failure(
            QStringLiteral("%1. The bank files in %2 are unchanged.").arg(written.message, QDir::toNativeSeparators(bin)));
    return {};
}

} // namespace gw
