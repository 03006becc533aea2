#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/variant.h"

namespace gw {

class LanguageTable;

enum class ValueKind {
    Number,      // decimal digits as typed
    Text,        // free text
    Choice,      // index of an entry of a fixed list
    Flag,        // "1" checked, anything else unchecked
    NumericFlag, // checked when the text reads as the integer 1
    Secret,      // free text kept encrypted in the file
};

enum class ChoiceList { None, ProfibusBaud, SerialBaud, ModbusParity, MstpParity, BacnetType, DeviceNetBaud, CanBaud };

// One element of pargen.xml: its name, what its text holds, and the value
// the editor gives it when the element is missing (`editorDefault`) or when
// there is no file at all (`noFileValue`).
struct CommElement {
    QString name;
    ValueKind kind = ValueKind::Number;
    ChoiceList list = ChoiceList::None;
    QString editorDefault;
    QString noFileValue;
};

inline constexpr int kBacnetIp = 0;
inline constexpr int kBacnetMstp = 1;

// The elements of a variant in the order the file holds them. In variant 7
// `BACnet_Desc_Chars_Limit` stands after `BACnet_Device_Identifier` for
// BACnet/IP and last for BACnet MS/TP.
QList<CommElement> commElements(const Variant &variant, int bacnetType = kBacnetIp);

// The entries of a choice list as shown, code 0 first.
QStringList choiceEntries(ChoiceList list, const LanguageTable &texts);
int choiceCount(ChoiceList list);

// "SW_VERSION = " and the variant's number, the comment after the root.
QString commVersionComment(const Variant &variant);

} // namespace gw
