/*
 * Computes the watchdog time from two factor texts and formats it, or its absence, for display.
 */
#include "profibus/master_options.h"

#include "app/language_table.h"
#include "profibus/gsd_number.h"

namespace gw {

std::optional<int> watchdogTime(const QString &fact1, const QString &fact2)
{
    // The fallback 1000 lies outside 1..255, so an unreadable text is refused by the range check
    // below.
    const int f1 = gsdToInt32(fact1).value_or(1000);
    const int f2 = gsdToInt32(fact2).value_or(1000);
    if (f1 < 1 || f1 > 255 || f2 < 1 || f2 > 255)
        return std::nullopt;
    const int t = f1 * f2 * 10;
    // With whole factors just 1 x 1 = 10 ms falls below the bound; 1 x 2 gives 20 ms.
    if (t < 19)
        return std::nullopt;
    return t;
}

QString watchdogLabel(const QString &fact1, const QString &fact2, const LanguageTable &texts)
{
    const auto t = watchdogTime(fact1, fact2);
    return t ? QString::number(*t) + texts.text(201) : texts.text(202);
}

} // namespace gw
