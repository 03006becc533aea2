#include <gtest/gtest.h>

#include <QSet>

#include "app/language_table.h"
#include "maps/bacnet_units.h"
#include "support/qt_printers.h"

using namespace gw;

namespace {

// The unit table as published for the picker: category name, then its
// units in list order, "number description" separated by "; ".
const std::pair<const char *, const char *> kPublished[] = {
    {"Acceleration", "166 meters-per-second-per-second"},
    {"Area", "0 square-meters; 116 square-centimeters; 1 square-feet; 115 square-inches"},
    {"Currency",
     "105 currency1; 106 currency2; 107 currency3; 108 currency4; 109 currency5; 110 currency6; 111 currency7; 112 currency8; 113 currency9; 114 currency10"},
    {"Electrical",
     "2 milliamperes; 3 amperes; 167 amperes-per-meter; 168 amperes-per-square-meter; 169 ampere-square-meters; 199 decibels; 200 decibels-millivolt; 201 decibels-volt; 170 farads; 171 henrys; 4 ohms; 172 ohms-meters; 145 milliohms; 122 kilohms; 123 megohms; 190 microsiemens; 202 millisiemens; 173 siemens; 174 siemens-per-meter; 175 teslas; 5 volts; 124 millivolts; 6 kilovolts; 7 megavolts; 8 volt-amperes; 9 kilovolt-amperes; 10 megavolt-amperes; 11 volt-amperes-reactive; 12 kilovolt-amperes-reactive; 13 megavolt-amperes-reactive; 176 volts-per-degree-Kelvin; 177 volts-per-meter; 14 degrees-phase; 15 power-factor; 178 webers"},
    {"Energy",
     "16 joules; 17 kilojoules; 125 kilojoules-per-kilogram; 126 megajoules; 18 watt-hours; 19 kilowatt-hours; 146 megawatt-hours; 203 watt-hours-reactive; 204 kilowatt-hours-reactive; 205 megawatt-hours-reactive; 20 btus; 147 kilo-btus; 148 mega-btus; 21 therms; 22 ton-hours"},
    {"Enthalpy",
     "23 joules-per-kilogram-dry-air; 149 kilojoules-per-kilogram-dry-air; 150 megajoules-per-kilogram-dry-air; 24 btus-per-pound-dry-air; 117 btus-per-pound"},
    {"Entropy",
     "127 joules-per-degree-Kelvin; 151 kilojoules-per-degree-Kelvin; 152 megajoules-per-degree-Kelvin; 128 joules-per-kilogram-degree-Kelvin"},
    {"Force", "153 newton"},
    {"Frequency", "25 cycles-per-hour; 26 cycles-per-minute; 27 hertz; 129 kilohertz; 130 megahertz; 131 per-hour"},
    {"Humidity", "28 grams-of-water-per-kilogram-dry-air; 29 percent-relative-humidity"},
    {"Length", "194 micrometers; 30 millimeters; 118 centimeters; 193 kilometers; 31 meters; 32 inches; 33 feet"},
    {"Light",
     "179 candelas; 180 candelas-per-square-meter; 34 watts-per-square-foot; 35 watts-per-square-meter; 36 lumens; 37 luxes; 38 foot-candles"},
    {"Mass", "196 milligrams; 195 grams; 39 kilograms; 40 pounds-mass; 41 tons"},
    {"Mass Flow",
     "154 grams-per-second; 155 grams-per-minute; 42 kilograms-per-second; 43 kilograms-per-minute; 44 kilograms-per-hour; 119 pounds-mass-per-second; 45 pounds-mass-per-minute; 46 pounds-mass-per-hour; 156 tons-per-hour"},
    {"Power",
     "132 milliwatts; 47 watts; 48 kilowatts; 49 megawatts; 50 btus-per-hour; 157 kilo-btus-per-hour; 51 housepower; 52 tons-refrigeration"},
    {"Pressure",
     "53 pascals; 133 hectopascals; 54 kilopascals; 134 millibars; 55 bars; 56 pounds-force-per-square-inch; 206 millimeters-of-water; 57 centimeters-of-water; 58 inches-of-water; 59 millimeters-of-mercury; 60 centimeters-of-mercury; 61 inches-of-mercury"},
    {"Temperature",
     "62 degrees-Celsius; 63 degrees-Kelvin; 181 degrees-Kelvin-per-hour; 182 degrees-Kelvin-per-minute; 64 degrees-Fahrenheit; 65 degree-days-Celsius; 66 degree-days-Fahrenheit; 120 delta-degrees-Fahrenheit; 121 delta-degrees-Kelvin"},
    {"Time",
     "67 years; 68 months; 69 weeks; 70 days; 71 hours; 72 minutes; 73 seconds; 158 hundredths-seconds; 159 milliseconds"},
    {"Torque", "160 newton-meters"},
    {"Velocity",
     "161 millimeters-per-second; 162 millimeters-per-minute; 74 meters-per-second; 163 meters-per-minute; 164 meters-per-hour; 75 kilometers-per-hour; 76 feet-per-second; 77 feet-per-minute; 78 miles-per-hour"},
    {"Volume", "79 cubic-feet; 80 cubic-meters; 81 imperial-gallons; 197 milliliters; 82 liters; 83 us-gallons"},
    {"Volumetric Flow",
     "142 cubic-feet-per-second; 84 cubic-feet-per-minute; 191 cubic-feet-per-hour; 85 cubic-meters-per-second; 165 cubic-meters-per-minute; 135 cubic-meters-per-hour; 86 imperial-gallons-per-minute; 198 milliliters-per-second; 87 liters-per-second; 88 liters-per-minute; 136 liters-per-hour; 89 us-gallons-per-minute; 192 us-gallons-per-hour"},
    {"Other",
     "90 degrees-angular; 91 degrees-Celsius-per-hour; 92 degrees-Celsius-per-minute; 93 degrees-Fahrenheit-per-hour; 94 degrees-Fahrenheit-per-minute; 183 joule-seconds; 186 kilograms-per-cubic-meter; 137 kilowatt-hours-per-square-meter; 138 kilowatt-hours-per-square-foot; 139 megajoules-per-square-meter; 140 megajoules-per-square-foot; 95 no-units; 187 newton-seconds; 188 newtons-per-meter; 96 parts-per-million; 97 parts-per-billion; 98 percent; 143 percent-obscuration-per-foot; 144 percent-obscuration-per-meter; 99 percent-per-second; 100 per-minute; 101 per-second; 102 psi-per-degree-Fahrenheit; 103 radiants; 184 radians-per-second; 104 revolutions-per-minute; 185 square-meters-per-Newton; 189 watts-per-meter-per-degree-Kelvin; 141 watts-per-square-meter-degree-kelvin; 207 per-mille; 208 grams-per-gram; 209 kilograms-per-kilogram; 210 grams-per-kilogram; 211 milligrams-per-gram; 212 milligrams-per-kilogram; 213 grams-per-milliliter; 214 grams-per-liter; 215 milligrams-per-liter; 216 micrograms-per-liter; 217 grams-per-cubic-meter; 218 milligrams-per-cubic-meter; 219 micrograms-per-cubic-meter; 220 nanograms-per-cubic-meter; 221 grams-per-cubic-centimeter; 222 becquerels; 223 kilobecquerels; 224 megabecquerels; 225 gray; 226 milligray; 227 microgray; 228 sieverts; 229 millisieverts; 230 microsieverts; 231 microsieverts-per-hour; 232 decibels-a; 233 nephelometric-turbidity-unit; 234 pH; 235 grams-per-square-meter; 236 minutes-per-degree-kelvin"},
};

// Order matters at both levels: the categories must come in the order of kPublished, and the units
// in the order of their string, which is not numeric. Length, for example, starts with 194, 30,
// 118. Adding a unit therefore means placing it at the same spot in the string and in the
// catalogue, and moving the end index checked below.
TEST(BacnetUnits, EveryCategoryListsThePublishedUnitsInOrder)
{
    const LanguageTable texts;
    // This is an ASSERT because the loop indexes kPublished up to kCategoryCount. With fewer rows
    // here than categories there, going on would read past the end of the array.
    ASSERT_EQ(std::size(kPublished), size_t(bacnet_units::kCategoryCount));
    QSet<int> seen;
    // The language texts of the units are expected to be contiguous, in picker order. This counter
    // is set once, outside the loop, so the first unit of a category must follow directly on the
    // last unit of the category before it.
    int text = bacnet_units::kFirstUnitText;
    for (int c = 0; c < bacnet_units::kCategoryCount; ++c) {
        // Adds the category name to any failure inside the loop, since the unit number printed by
        // the checks doesn't say which row of kPublished it came from.
        SCOPED_TRACE(kPublished[c].first);
        EXPECT_EQ(bacnet_units::categoryName(texts, c), QString(kPublished[c].first));
        QList<int> numbers;
        QStringList names;
        // "0 square-meters; 116 square-centimeters" splits into two entries. Of the first, section
        // 0 gives the number 0, and everything from section 1 on gives the description
        // "square-meters".
        for (const QString &unit : QString(kPublished[c].second).split(QStringLiteral("; "))) {
            numbers << unit.section(' ', 0, 0).toInt();
            names << unit.section(' ', 1);
        }
        // The whole list is compared at once, so a missing, extra or swapped unit fails here even
        // if the checks of single units below pass.
        EXPECT_EQ(bacnet_units::categoryUnits(c), numbers);
        for (qsizetype i = 0; i < numbers.size(); ++i) {
            EXPECT_EQ(unitDescription(texts, numbers[i]), names[i]) << numbers[i];
            // The expected index advances once per published unit, whether or not the check
            // passes. One wrong entry is therefore reported alone and does not shift the
            // expectation for the units after it.
            EXPECT_EQ(bacnet_units::unitText(numbers[i]), text++) << numbers[i];
            // The set spans all categories, so a unit number listed under two of them fails at its
            // second appearance.
            EXPECT_FALSE(seen.contains(numbers[i])) << numbers[i];
            seen.insert(numbers[i]);
        }
    }
    // End index of the unit texts, one past the last. The table above holds 237 units, so the
    // first text has to be 710 - 237 = 473. A unit added to or removed from the table changes this
    // number.
    EXPECT_EQ(text, 710);
    // Duplicates collapse in the set, so this compares the count of distinct numbers with the
    // constant.
    EXPECT_EQ(seen.size(), bacnet_units::kUnitCount);
}

TEST(BacnetUnits, DescriptionsOfKnownAndUnknownNumbers)
{
    const LanguageTable texts;
    const std::pair<int, const char *> cases[] = {
        {62, "degrees-Celsius"}, {236, "minutes-per-degree-kelvin"},
        {0, "square-meters"},    {237, "unknown"},
        {-1, "unknown"},         {65535, "unknown"},
    };
    for (const auto &[number, description] : cases)
        EXPECT_EQ(unitDescription(texts, number), QString(description)) << number;
    EXPECT_TRUE(bacnet_units::categoryUnits(23).isEmpty());
    EXPECT_TRUE(bacnet_units::categoryUnits(-1).isEmpty());
}

// A cell that holds no decimal number gives -1, which is free for this use because unit numbers
// start at 0. Hexadecimal is refused, so "0x10" is not 16. The reading does not check that the
// unit exists: 300 comes back unchanged although the table ends at 236.
TEST(BacnetUnits, CellsReadAsDecimalNumbers)
{
    const std::pair<const char *, int> cases[] = {{"62", 62}, {"", -1}, {"abc", -1}, {"0x10", -1}, {"300", 300}};
    for (const auto &[cell, number] : cases)
        EXPECT_EQ(unitNumberOf(cell), number) << cell;
}

} // namespace
