/*
 * Compiles an IEC 61850 gateway project into the contents of its three bank files. The general
 * block is built first because it yields the PROFIBUS master address that the PROFIBUS image needs
 * at the end. In between, the server settings, variables and, where used, known certificates are
 * read and packed into the IEC image. Unusable input raises CompileError, while rows left out
 * merely add a warning.
 */
#include "compiler/iec_gateway.h"

#include <array>

#include "app/app_context.h"
#include "app/value_text.h"
#include "compiler/comm_parameters_reader.h"
#include "compiler/compile_error.h"
#include "compiler/general_block.h"
#include "compiler/iec_image.h"
#include "compiler/profibus_image.h"
#include "maps/known_certificates.h"

namespace gw {

namespace {

// Four octets "<prefix>1".."<prefix>4", each its default when missing or no number.
void octets(ByteImage &b, qsizetype offset, const CommParametersReader &p, const QString &prefix,
            const std::array<std::uint8_t, 4> &defaults)
{
    // The element names count from 1 and the bytes from 0: "IEC61850_Server_IP1" goes to offset 40
    // and "IEC61850_Server_IP4" to 43.
    for (int i = 0; i < 4; ++i)
        b.u8(offset + i, static_cast<std::uint32_t>(p.number(prefix + QString::number(i + 1), defaults[i])));
}

} // namespace

ByteImage buildGeneralBlockV14(const CommParametersReader &p, std::uint8_t &master)
{
    ByteImage b(kBlockSize);
    master = kNoMaster;
    octets(b, v14::kIpAddress, p, QStringLiteral("IEC61850_Server_IP"), {192, 168, 2, 205});
    octets(b, v14::kSubnetMask, p, QStringLiteral("IEC61850_Server_SM"), {255, 255, 255, 0});
    if (p.isOne(QStringLiteral("IEC61850_Server_EN_GAT")))
        octets(b, v14::kGateway, p, QStringLiteral("IEC61850_Server_GAT"), {192, 168, 2, 1});
    else
        b.fill(v14::kGateway, 4, 255);
    b.u16(v14::kConstant10000, 10000);
    b.u8(v14::kConstant2, 2);
    b.u32(v14::kProductCode, 0);
    // Profi_ID and Profi_Baud are mandatory only in a file that exists; without this test a
    // project lacking pargen.xml could not be compiled.
    if (p.exists()) {
        // Only the low byte is kept, as the block has one byte for the address.
        master = p.mandatory(QStringLiteral("Profi_ID")) & 0xFF;
        b.u8(v14::kMasterAddress, master);
        b.u32(v14::kProfibusBitRate, profibusBitRate(p.mandatory(QStringLiteral("Profi_Baud"))));
    }
    // Must stay the last write, since the checksum covers the fields stored above.
    storeBlockChecksum(b);
    return b;
}

QList<BankFile> compileIecGateway(const AppContext &context, const SecretStore &secrets, QStringList &warnings)
{
    const ProjectFiles &f = context.files;
    std::uint8_t master = kNoMaster;
    const ByteImage general = buildGeneralBlockV14(CommParametersReader(f.commParameters), master);

    const iec_image::ServerSettings server = iec_image::readServerSettings(f.commParameters, context.variant, secrets);
    const iec61850::VariablesLoad variables = iec61850::read(f.iec61850Variables);
    if (!variables.result)
        throw CompileError(variables.result.message);
    if (const QString leftOut = iec61850::rowsLeftOut(variables.rows); !leftOut.isEmpty())
        warnings << leftOut;
    QStringList certificates;
    // The known certificates are read only when both settings are on, so an unreadable list does
    // not stop a project that makes no use of it. iec_image::build applies the same condition.
    if (server.tls && server.knownCertificatesOnly) {
        const known_certificates::CertificatesLoad known = known_certificates::read(f.tlsKnownCertificates);
        if (!known.result)
            throw CompileError(known.result.message);
        certificates = known_certificates::enabledCertificates(known.rows);
        if (const QString leftOut = known_certificates::rowsLeftOut(known.rows); !leftOut.isEmpty())
            warnings << leftOut;
    }
    const QByteArray iec = iec_image::build(server, variables.rows, certificates, decimalSeparator());

    // `master` was set by buildGeneralBlockV14 above and is kNoMaster when pargen.xml is missing.
    const ProfibusImageResult profibus = buildProfibusImage(context.variant, f, context.projectDir, master);
    warnings << profibus.warnings;
    return {{QStringLiteral("bank.bin"), general.bytes()},
            {QStringLiteral("bank1.bin"), profibus.image},
            {QStringLiteral("bank2.bin"), iec, BankFile::Access::OwnerOnly}};
}

} // namespace gw
