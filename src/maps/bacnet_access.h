#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "profibus/bacnet_set_access.h"

namespace gw {

class GridTable;
class LanguageTable;
struct Slave;

// The rules of the BACnet object access map: the object types each side
// offers, the checks run on OK for one slave's two lists, and the number of
// objects the gateway can hold.
namespace bacnet_access {

enum class Side { Read, Write };

// The object types offered on each side, in the order of the choice list.
QStringList dataTypes(Side side);
// The Length filled in when a write-side type is chosen (names compared
// without regard to case); empty for any other name.
QString writeLengthFor(const QString &dataType);

// The 18 object types the gateway numbers and stores, in its order; a type
// is matched on its upper-case form. -1 for a name that is not one of them.
int objectTypeIndex(QStringView dataType);
inline constexpr int kObjectTypeCount = 18;

// Objects the gateway holds: 2047, or 1023 when descriptions may have 32
// characters.
inline constexpr int kObjectCapacity = 2047;
inline constexpr int kObjectCapacityLongDescriptions = 1023;
int objectCapacity(bool longDescriptions);
// Reads BACnet_Desc_Chars_Limit of pargen.xml as the compiler does: set
// only when the text is exactly "1"; a missing or unreadable file gives not set.
bool longDescriptions(const QString &commParametersPath);

// The rules of a list that become gateway objects (known types only).
int objectCount(const QList<BacnetObjectRule> &rules);
int objectCount(const Slave &device);
int objectCount(const std::vector<Slave> &devices);

// The refusal of more objects than the gateway holds, or none.
std::optional<QString> capacityFailure(int objects, int capacity);

// One slave's lists as the dialog checks them: every rule whose trimmed
// Data Type is not empty, with the grid row it stands in.
struct NumberedRule {
    int row = 0;
    BacnetObjectRule rule;
};

// The cells of a rule the checks read, as views: a map of full lists is
// checked as it is streamed, without a copy of each cell.
struct RuleText {
    QStringView objectType;
    QStringView engineeringUnit;
    QStringView position;
    QStringView startBit;
    QStringView length;
};
RuleText textOf(const BacnetObjectRule &rule);

// The bits of the slave's data one object uses: a byte range, all bits of
// each byte or the one bit of a bit object.
struct ObjectBits {
    qint64 first = 0;
    qint64 last = 0;
    int bits = 0xFF;
};

// One list of one slave checked a row at a time, in the list's order: the
// first failure of each row whose trimmed Data Type is not empty, and the
// rows that use data an earlier row of the list uses too (bytes, or the
// same bit of a byte), of which the first `keptWarnings` are kept as text.
class ListCheck {
public:
    ListCheck(Side side, int nBytes, const LanguageTable &texts,
              qsizetype keptWarnings = std::numeric_limits<qsizetype>::max());
    // `row` is the rule's grid row, from 1.
    void add(int row, const RuleText &rule);
    const QStringList &failures() const { return m_failures; }
    const QStringList &overlapWarnings() const { return m_warnings; }
    qsizetype overlapCount() const { return m_overlaps; }

private:
    std::optional<std::pair<int, qint64>> sharedData(int row, const ObjectBits &used);

    Side m_side;
    int m_nBytes;
    const LanguageTable &m_texts;
    qsizetype m_keptWarnings;
    std::vector<std::array<int, 8>> m_users; // the first row using each bit of each byte
    QStringList m_failures;
    QStringList m_warnings;
    qsizetype m_overlaps = 0;
};

// The checks on OK for one slave: the read rules against `inputBytes`, then the
// write rules against `outputBytes`. One message per failing row (the first
// check that row fails), in the order the dialog reports them.
QStringList checkFailures(const QList<NumberedRule> &read, const QList<NumberedRule> &write, int inputBytes,
                          int outputBytes, const LanguageTable &texts);

// The objects of one list that use data an earlier row of the list uses
// too (bytes, or the same bit of a byte): one warning per such row, naming
// the earlier row and the first shared byte. Rows that fail their checks
// are left out.
QStringList overlapWarnings(const QList<NumberedRule> &rules, Side side, int nBytes, const LanguageTable &texts);

// What the dialog shows of the slave it edits: "Slave 5 – ET 200S: 2 input
// bytes, 1 output byte".
QString slaveHeading(const Slave &slave);

// One slave's list as the dialog's grid holds it: up to kListRows rules, a
// row per rule, these columns (the slave's address shown only when the
// saved map is viewed).
inline constexpr int kListRows = 2000;
enum Column {
    NumberColumn,
    ObjectTypeColumn,
    EngineeringUnitColumn,
    SlaveAddressColumn,
    PositionColumn,
    StartBitColumn,
    LengthColumn,
    SwapColumn,
    MnemonicColumn,
    ColumnCount
};
// The language text of a column's heading on each side, and the attribute
// the column keeps in BACnet_SetAccess.xml.
int headingText(Side side, int column);
QString attributeOf(int column);
void setRule(GridTable &grid, int row, const BacnetObjectRule &rule);
BacnetObjectRule ruleAt(const GridTable &grid, int row);
// Every row with a Data Type, with its row number. A row left blank in
// between does not end the list: what follows it is kept and checked.
QList<NumberedRule> usedRows(const GridTable &grid);
QList<BacnetObjectRule> rulesOf(const GridTable &grid);

} // namespace bacnet_access

} // namespace gw
