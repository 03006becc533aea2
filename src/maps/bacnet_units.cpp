/*
 * Links BACnet unit numbers to their language texts and to the picker's categories. One table of
 * unit numbers by category drives both directions: the picker reads a category's row as it stands,
 * while a reverse table, derived from the same order, gives the text of a number. Numbers outside
 * the known range come back as -1, which the description lookup turns into the unknown text.
 */
#include "maps/bacnet_units.h"

#include <array>
#include <initializer_list>

#include "app/language_table.h"
#include "app/value_text.h"

namespace gw::bacnet_units {

namespace {

using Category = std::initializer_list<int>;

// Unit numbers per category, in the picker's list order. Their descriptions
// follow one another in the language table in exactly this order.
const std::array<Category, kCategoryCount> kCategories = {{
    {166},                                                     // Acceleration
    {0, 116, 1, 115},                                          // Area
    {105, 106, 107, 108, 109, 110, 111, 112, 113, 114},        // Currency
    {2,   3,   167, 168, 169, 199, 200, 201, 170, 171, 4, 172, // Electrical
     145, 122, 123, 190, 202, 173, 174, 175, 5,   124, 6, 7,   8, 9, 10, 11, 12, 13, 176, 177, 14, 15, 178},
    {16, 17, 125, 126, 18, 19, 146, 203, 204, 205, 20, 147, 148, 21, 22}, // Energy
    {23, 149, 150, 24, 117},                                              // Enthalpy
    {127, 151, 152, 128},                                                 // Entropy
    {153},                                                                // Force
    {25, 26, 27, 129, 130, 131},                                          // Frequency
    {28, 29},                                                             // Humidity
    {194, 30, 118, 193, 31, 32, 33},                                      // Length
    {179, 180, 34, 35, 36, 37, 38},                                       // Light
    {196, 195, 39, 40, 41},                                               // Mass
    {154, 155, 42, 43, 44, 119, 45, 46, 156},                             // Mass Flow
    {132, 47, 48, 49, 50, 157, 51, 52},                                   // Power
    {53, 133, 54, 134, 55, 56, 206, 57, 58, 59, 60, 61},                  // Pressure
    {62, 63, 181, 182, 64, 65, 66, 120, 121},                             // Temperature
    {67, 68, 69, 70, 71, 72, 73, 158, 159},                               // Time
    {160},                                                                // Torque
    {161, 162, 74, 163, 164, 75, 76, 77, 78},                             // Velocity
    {79, 80, 81, 197, 82, 83},                                            // Volume
    {142, 84, 191, 85, 165, 135, 86, 198, 87, 88, 136, 89, 192},          // Volumetric Flow
    {90,  91,  92,  93,  94,  183, 186, 137, 138, 139, 140, 95,  187,     // Other
     188, 96,  97,  98,  143, 144, 99,  100, 101, 102, 103, 184, 104, 185, 189, 141, 207, 208, 209, 210, 211, 212, 213,
     214, 215, 216, 217, 218, 219, 220, 221, 222, 223, 224, 225, 226, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236},
}};

// Language text of every unit number, built once from the categories.
const std::array<int, kUnitCount> &textOfUnit()
{
    // A function-local static is initialized on the first call only, and the language makes that
    // safe across threads; later calls just return the finished table.
    static const std::array<int, kUnitCount> table = [] {
        std::array<int, kUnitCount> t{};
        // A number that no category lists keeps -1, the same answer unitText gives for a number
        // out of range.
        t.fill(-1);
        // The counter runs on across category borders: unit 166 gets 473, unit 0 gets 474 and unit
        // 116 gets 475. Inserting or moving a unit therefore shifts the text of every unit after
        // it, so the language table must change with it. The numbers index the array unchecked and
        // must stay below kUnitCount.
        int text = kFirstUnitText;
        for (const Category &category : kCategories)
            for (int unit : category)
                t[static_cast<std::size_t>(unit)] = text++;
        return t;
    }();
    return table;
}

} // namespace

QList<int> categoryUnits(int category)
{
    // Checked before the cast, since a negative index would turn into a huge unsigned one.
    if (category < 0 || category >= kCategoryCount)
        return {};
    const Category &units = kCategories[static_cast<std::size_t>(category)];
    return QList<int>(units.begin(), units.end());
}

QString categoryName(const LanguageTable &texts, int category)
{
    // An index outside the categories gives an empty name; valid ones map straight on, so 0 reads
    // text 450 and 22 reads text 472.
    if (category < 0 || category >= kCategoryCount)
        return {};
    return texts.text(kFirstCategoryText + category);
}

int unitText(int number)
{
    if (number < 0 || number >= kUnitCount)
        return -1;
    return textOfUnit()[static_cast<std::size_t>(number)];
}

} // namespace gw::bacnet_units

namespace gw {

QString unitDescription(const LanguageTable &texts, int number)
{
    // Number 237, for example, yields -1 here and so shows text 710.
    const int text = bacnet_units::unitText(number);
    return texts.text(text >= 0 ? text : bacnet_units::kUnknownText);
}

// Only the parsing happens here; a number above 236 passes through and is sorted out by unitText.
int unitNumberOf(const QString &cell) { return decimalInt(cell).value_or(-1); }

} // namespace gw
