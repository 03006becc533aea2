// pargen.xml as Set Communication loads it (first byte: the variant).

#include "comm/comm_parameters.h"
#include "comm/secret_store.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

GW_FUZZ_TARGET(comm_parameters)
{
    const gw::Variant variant = gw::fuzz::takeVariant(data, size);
    const QString path = gw::fuzz::writeScratchFile(QStringLiteral("pargen.xml"), gw::fuzz::bytesOf(data, size));
    gw::loadCommParameters(path, variant, gw::SecretStore(gw::fuzz::scratchFolder() + QStringLiteral("/secret.key")));
    return 0;
}
