// `gwconfig dump` of any bytes (first byte: the variant).

#include "compiler/bank_dump.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

GW_FUZZ_TARGET(bank_dump)
{
    const gw::Variant variant = gw::fuzz::takeVariant(data, size);
    bool recognised = false;
    gw::dumpBankFile(gw::fuzz::bytesOf(data, size), variant, &recognised);
    return 0;
}
