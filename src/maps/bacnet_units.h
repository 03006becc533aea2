#pragma once

#include <QList>
#include <QString>

namespace gw {

class LanguageTable;

// The BACnet engineering units the tool knows (numbers 0..236 of
// BACnetEngineeringUnits), grouped in the categories of the unit picker.
// Descriptions are language texts: the units in category order occupy
// texts 473..709, the category names texts 450..472.
namespace bacnet_units {

inline constexpr int kCategoryCount = 23;
inline constexpr int kUnitCount = 237;
inline constexpr int kFirstCategoryText = 450;
inline constexpr int kFirstUnitText = 473;
inline constexpr int kUnknownText = 710;

// The unit numbers of a category (0..kCategoryCount-1) in list order; empty
// for any other index.
QList<int> categoryUnits(int category);
// The category's name.
QString categoryName(const LanguageTable &texts, int category);
// The language text of a unit number, or -1 when the number is unknown.
int unitText(int number);

} // namespace bacnet_units

// The description of a unit number: its language text for 0..236, text 710
// "unknown" for anything else.
QString unitDescription(const LanguageTable &texts, int number);

// A cell read as a decimal unit number; anything that is not one gives -1.
int unitNumberOf(const QString &cell);

} // namespace gw
