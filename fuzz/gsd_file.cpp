// A GSD file as the network editor and the compiler read it, then every
// decoded part as `gwconfig gsd` prints it.

#include "fuzz_support.h"
#include "fuzz_target.h"
#include "profibus/gsd_file.h"
#include "profibus/gsd_json.h"

GW_FUZZ_TARGET(gsd_file)
{
    gw::GsdFile gsd;
    if (gsd.parse(gw::fuzz::writeScratchFile(QStringLiteral("input.gsd"), gw::fuzz::bytesOf(data, size))))
        gw::gsdToJson(gsd);
    return 0;
}
