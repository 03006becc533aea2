#pragma once

#include <QList>
#include <QStringList>
#include <cstdint>

#include "compiler/byte_image.h"
#include "compiler/compile_project.h"

namespace gw {

class AppContext;
class CommParametersReader;
class SecretStore;

// The bank files of the IEC 61850 server gateway: bank.bin holds only its
// general block, bank1.bin the PROFIBUS image (slave strings from 0x80A00)
// and bank2.bin the IEC 61850 image.
namespace v14 {
inline constexpr qsizetype kIpAddress = 40;
inline constexpr qsizetype kSubnetMask = 44;
inline constexpr qsizetype kGateway = 48;
inline constexpr qsizetype kConstant10000 = 52;
inline constexpr qsizetype kMasterAddress = 129;
inline constexpr qsizetype kProfibusBitRate = 412;
inline constexpr qsizetype kConstant2 = 427;
inline constexpr qsizetype kProductCode = 1584;
} // namespace v14

// The general block of variant 14 with its checksum. The server's address,
// mask and gateway come from pargen.xml with the compiler's defaults for a
// missing element or one that is no number; Profi_ID and Profi_Baud are
// mandatory (CompileError). Without pargen.xml the defaults stand, the
// master address and bit rate stay 0 and `masterAddress` is kNoMaster.
ByteImage buildGeneralBlockV14(const CommParametersReader &commParameters, std::uint8_t &masterAddress);

// Compiles the open project into bank.bin, bank1.bin and bank2.bin; the
// secrets of pargen.xml are decrypted with `secrets`. bank2.bin holds the
// private key and passwords in clear: it is marked to be written readable by
// its owner only. Raises CompileError.
QList<BankFile> compileIecGateway(const AppContext &context, const SecretStore &secrets, QStringList &warnings);

} // namespace gw
