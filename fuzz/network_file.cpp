// Net_Profi.xml as every variant reads it (first byte: the variant), with
// the BACnet access rules of BACnet_SetAccess.xml applied to its slaves.

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "profibus/bacnet_set_access.h"
#include "profibus/network.h"

GW_FUZZ_TARGET(network_file)
{
    const gw::Variant variant = gw::fuzz::takeVariant(data, size);
    const QByteArray bytes = gw::fuzz::bytesOf(data, size);
    std::vector<gw::Slave> slaves;
    if (gw::readNetProfi(gw::fuzz::writeScratchFile(QStringLiteral("Net_Profi.xml"), bytes), variant, slaves))
        gw::bacnet_set_access::read(gw::fuzz::writeScratchFile(QStringLiteral("BACnet_SetAccess.xml"), bytes), slaves);
    return 0;
}
