#include "compiler/compile_project.h"

#include <QDir>

#include "app/comon.h"
#include "compiler/bacnet_image.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "compiler/pargen_source.h"
#include "compiler/profibus_image.h"

namespace gw {

namespace {

QList<BankFile> compileVariant7(const Comon &comon, QStringList &warnings)
{
    const ProjectFiles &f = comon.files;
    ByteImage general = initialGeneralBlockV7();
    const PargenSource pargen(f.File_Pargen);
    const std::uint8_t master = buildGeneralBlockV7(general, pargen);

    BacnetImage bacnet(pargen.isOne(QStringLiteral("BACnet_Desc_Chars_Limit")));
    bacnet.CompileBacnetObjects(f.File_BACnet_SetAccess);
    storeBacnetCounts(general, bacnet.counts());
    if (general.u32At(v7::kBacnetFlags) & 1u)
        bacnet.CompileBdt(f.File_BACnet_BDT);
    general.u32(v7::kBank2LoadAddress, v7::kBank2Address);

    const ProfibusImageResult profibus = BuildProfibusImage(comon.variant, f, comon.Project_Dir, master);
    warnings << profibus.warnings;
    storeBlockChecksum(general);
    return {{QStringLiteral("bank.bin"), general.bytes() + profibus.image},
            {QStringLiteral("bank2.bin"), bacnet.SerialiseBacnetImage()}};
}

QList<BankFile> compileStreamVariant(const Comon &comon, QStringList &warnings)
{
    std::uint8_t master = kNoMaster;
    const ByteImage general =
        buildStreamGeneralBlock(comon.variant, PargenSource(comon.files.File_Pargen), comon.files.File_Net_Profi, master);
    const ProfibusImageResult profibus = BuildProfibusImage(comon.variant, comon.files, comon.Project_Dir, master);
    warnings << profibus.warnings;
    return {{QStringLiteral("bank.bin"), general.bytes() + profibus.image}};
}

} // namespace

CompileResult CompileProject(const Comon &comon)
{
    CompileResult result;
    try {
        switch (comon.variant.number()) {
        case 7:
            result.files = compileVariant7(comon, result.warnings);
            break;
        case 0: case 1: case 2: case 3: case 6: case 9:
            result.files = compileStreamVariant(comon, result.warnings);
            break;
        default:
            // The second images of these products (data offsets, CANopen, CAN,
            // IEC 61850) are not compiled by this version: no partial set of
            // bank files may reach a device.
            result.message = QStringLiteral("This version cannot compile the bank files of %1 yet.")
                                 .arg(comon.variant.configuratorCode());
            return result;
        }
    } catch (const CompileError &e) {
        result.message = e.message();
        return result;
    } catch (const std::exception &e) {
        result.message = QStringLiteral("Internal error while compiling: %1").arg(QString::fromUtf8(e.what()));
        return result;
    }
    result.ok = true;
    return result;
}

FileResult WriteBankFiles(const QString &projectDir, const QList<BankFile> &files)
{
    const QString bin = projectDir + QStringLiteral("/bin");
    if (!QDir().mkpath(bin))
        return FileResult::failure(QStringLiteral("Cannot create the folder %1").arg(QDir::toNativeSeparators(bin)));
    for (const BankFile &file : files)
        if (const FileResult written = saveFileAtomically(bin + u'/' + file.name, file.bytes); !written)
            return written;
    return {};
}

} // namespace gw
