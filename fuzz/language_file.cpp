// A language file over the built-in texts.

#include "app/language_table.h"
#include "fuzz_support.h"
#include "fuzz_target.h"

GW_FUZZ_TARGET(language_file)
{
    gw::LanguageTable table;
    table.loadFile(gw::fuzz::writeScratchFile(QStringLiteral("Language.lng"), gw::fuzz::bytesOf(data, size)));
    for (int i = 0; i < 1200; ++i)
        table.text(i);
    return 0;
}
