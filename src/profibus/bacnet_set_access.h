#pragma once

#include <QList>
#include <QString>
#include <QStringView>
#include <array>
#include <vector>

#include "app/xml_file.h"

namespace gw {

struct Slave;
class Variant;

// One BACnet object mapped onto a slave's input data (read list) or output
// data (write list). Every field is text, kept exactly as typed.
struct BacnetObjectRule {
    QString objectType;
    QString engineeringUnit;
    QString position;
    QString startBit;
    QString length;
    QString swapBytes = QStringLiteral("N");
    QString mnemonic;
    bool operator==(const BacnetObjectRule &) const = default;
};

} // namespace gw

// Texts only: a list of half a million rules grows by moving its memory.
Q_DECLARE_TYPEINFO(gw::BacnetObjectRule, Q_RELOCATABLE_TYPE);

namespace gw {

// BACnet_SetAccess.xml: the read rules of every slave, then the write rules
// of every slave, in network order, each row carrying its slave's address.
namespace bacnet_set_access {

// The file's two sections, read rows then write rows: the element names,
// and which of them a name is (-1 for another element).
inline constexpr std::array<QLatin1StringView, 2> kSectionNames{QLatin1StringView("BACnet_in_Read"),
                                                                QLatin1StringView("BACnet_in_Write")};
inline int sectionOf(QStringView elementName)
{
    return elementName == kSectionNames[0] ? 0 : elementName == kSectionNames[1] ? 1 : -1;
}

// The attributes of one row as written, read in one pass: views into the
// streaming reader, valid while it stands on the row. A missing attribute
// is a null view.
struct RowAttributes {
    QStringView objectType;      // Data_Type
    QStringView engineeringUnit; // Eng_Unit
    QStringView id;              // ID_PROFIBUS
    QStringView position;        // Position
    QStringView startBit;        // Bit
    QStringView length;          // Length
    QStringView swap;            // Swap
    QStringView mnemonic;        // Mnemonic
    bool hasSwap = false;
};
RowAttributes rowAttributes(const QXmlStreamAttributes &attributes);

// Rebuilds the whole file; the comment after the root carries the
// variant's version.
FileResult write(const QString &path, const std::vector<Slave> &devices, const Variant &variant);

// Appends the rows of the file to the lists of the slaves whose ID they
// name; rows naming no slave, or with a missing, non-numeric or negative
// ID_PROFIBUS, are dropped. A missing file leaves the lists as they are; a
// file that is not well-formed is a failure. The file is streamed, never
// held parsed: a map of full lists is larger than the lists it fills.
FileResult read(const QString &path, std::vector<Slave> &devices);

} // namespace bacnet_set_access

} // namespace gw
