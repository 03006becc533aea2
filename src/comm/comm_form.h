#pragma once

#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "app/variant.h"
#include "comm/comm_elements.h"

namespace gw {

class CommParametersFile;
class LanguageTable;
class SecretStore;

// How Set Communication lays out the parameters of a variant: its groups in
// order, each field with its caption and the element it edits, and when a
// group or field applies. The dialog builds its controls from this table;
// the report and the comparison of two projects name the parameters by its
// captions, so the three always agree.
enum class FieldKind {
    Number,        // decimal digits
    LowerCaseText, // typed text turned into lower case
    Masked,        // a password: shown as dots
    MultiLine,     // a key or certificate text
    Choice,        // an entry of a fixed list
    Check,         // a check box
    Address,       // four octets, the elements <element>1..4<suffix>
    Note,          // a caption heading the fields that follow it
};

// A condition on one element: its value read as an integer equals `code`,
// or differs from it with `negate`. A check box reads 1 when ticked.
struct FieldCondition {
    QString element;
    int code = 1;
    bool negate = false;

    bool holds(const std::function<QString(const QString &element)> &value) const;
};

struct CommField {
    FieldKind kind = FieldKind::Number;
    QString objectName; // of the control; of the first octet without its digit for an Address
    int captionText = -1;
    QString caption; // a caption of its own, where captionText is -1
    QString element; // the element, or the prefix of an Address's four elements
    QString elementSuffix;
    ChoiceList list = ChoiceList::None;
    int maxLength = 0; // 0: the control's usual limit
    bool readOnly = false;
    // A check box in the caption's place: the field applies while it is
    // ticked (the gateway address, the start-up delay).
    QString gateObjectName;
    int gateCaptionText = -1;
    QString gateElement;
    // The part of the group the field lies in, shown only while
    // `shownWhen` holds (the object name of that part in the dialog).
    QString section;
    std::optional<FieldCondition> shownWhen;

    // The four elements of an Address, or the one element of the field.
    QStringList elements() const;
};

struct CommGroup {
    QString objectName;
    int titleText = -1;
    QString title; // a title of its own, where titleText is -1
    std::optional<FieldCondition> shownWhen;
    // Another title while `alternateWhen` holds.
    int alternateTitleText = -1;
    std::optional<FieldCondition> alternateWhen;
    QList<CommField> fields;
};

// The groups of the variant's dialog, in the order it shows them.
QList<CommGroup> commForm(const Variant &variant);

// The caption of a field or the title of a group as the dialog shows it.
QString fieldCaption(const CommField &field, const LanguageTable &texts);
QString groupTitle(const CommGroup &group, const LanguageTable &texts,
                   const std::function<QString(const QString &element)> &value);

// One parameter as the dialog shows it, for a reader: the group title, the
// note above it (or empty) and the caption, each trimmed; the value as one
// text (an address "10.20.30.40", a choice by its entry, a check box
// "Yes"/"No", a secret never). Only the parameters that apply to the chosen
// options are listed: a hidden group or part, a gated field while its box
// is clear (then the box itself is listed with "No").
struct ShownParameter {
    QString group;
    QString note;
    QString caption;
    QString value;
    QStringList elements; // the elements behind it
    bool secret = false;  // value is "(set, not shown)" or "(not set)"

    QString name() const; // "BACnet / IP ADDRESS", with the note between where there is one
};

// `value` gives an element's text as the editor takes it (editorValue),
// with the MS/TP description box under CommParameters::kMstpDescLimit.
QList<ShownParameter> shownParameters(const Variant &variant, const LanguageTable &texts,
                                      const std::function<QString(const QString &element)> &value);

// The values of pargen.xml as the editor takes them, for shownParameters:
// a missing element has its no-file value; a secret stays as stored unless
// `secrets` is given and can reveal it.
std::function<QString(const QString &element)> commFileValues(const CommParametersFile &file, const Variant &variant,
                                                              const SecretStore *secrets = nullptr);

} // namespace gw
