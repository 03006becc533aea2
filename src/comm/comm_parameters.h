#pragma once

#include <QDomDocument>
#include <QMap>
#include <QString>
#include <array>
#include <optional>

#include "app/variant.h"
#include "app/xml_file.h"
#include "comm/comm_elements.h"
#include "comm/comm_parameters_file.h"

namespace gw {

class SecretStore;

// The communication parameters of a project: one text per element of
// pargen.xml, as the editor shows and stores them.
class CommParameters {
public:
    // Variant 7 has one description-limit box per BACnet group; the file
    // keeps the box of the chosen type. The MS/TP box is kept under this key.
    static constexpr const char *kMstpDescLimit = "BACnet_Desc_Chars_Limit (MS/TP)";

    // The values shown when the project has no pargen.xml.
    explicit CommParameters(const Variant &variant);

    const Variant &variant() const { return m_variant; }
    QString value(const QString &name) const { return m_values.value(name); }
    void setValue(const QString &name, const QString &text);
    bool flag(const QString &name) const { return m_values.value(name) == QStringLiteral("1"); }
    void setFlag(const QString &name, bool on) { setValue(name, on ? QStringLiteral("1") : QStringLiteral("0")); }
    int choice(const QString &name) const { return m_values.value(name).toInt(); }
    void setChoice(const QString &name, int code) { setValue(name, QString::number(code)); }
    bool has(const QString &name) const { return m_values.contains(name); }
    int bacnetType() const;

    // The document as written: root Par_Gen, the elements in file order,
    // the version comment; secrets sealed with `secrets`.
    FileResult toDocument(const SecretStore &secrets, QDomDocument &doc) const;
    // Fills the values from a parsed document with the editor defaults for
    // missing elements (each named in `missing`); secrets are revealed with
    // `secrets`. A value the editor cannot show as the file holds it (a
    // number element that is no plain number, a choice code its list lacks,
    // a flag that is neither 1 nor 0) is named in `problems`.
    FileResult fromDocument(const QDomDocument &doc, const SecretStore &secrets, const QString &path,
                            QStringList *problems = nullptr, QStringList *missing = nullptr);

    bool operator==(const CommParameters &other) const
    {
        return m_variant.number() == other.m_variant.number() && m_values == other.m_values;
    }

private:
    void applyFixedValues();
    Variant m_variant;
    QMap<QString, QString> m_values;
};

struct CommLoad {
    FileResult result;
    CommParameters parameters;
    bool exists = false; // the file is there
    // Values the editor shows otherwise than the file holds, and elements it
    // fills with its defaults (fromDocument).
    QStringList problems = {};
    QStringList missing = {};
};

// Loads pargen.xml as the editor does: no file gives the no-file values; a
// file that cannot be read, is not well-formed or holds a secret that cannot
// be decrypted fails with a message naming the file (and line, column or
// element).
CommLoad loadCommParameters(const QString &path, const Variant &variant, const SecretStore &secrets);
CommLoad loadCommParameters(const CommParametersFile &file, const Variant &variant, const SecretStore &secrets);

// Rebuilds the whole file through QSaveFile; a failure leaves the old file.
FileResult saveCommParameters(const QString &path, const CommParameters &parameters, const SecretStore &secrets);

// The editor's reading of one element's text: a flag as "1" or "0", a
// choice code the list does not have as the element's default.
QString editorValue(const CommElement &element, const QString &text);

// How every reader takes a flag element: on when its text is "1" (blanks
// around it ignored).
bool isFlagOn(QStringView text);

// The text of the first child of the root named `name`; empty when the
// document has no such element. The lookup every reader of pargen.xml uses.
std::optional<QString> rootChildText(const QDomDocument &doc, const QString &name);
// pargen.xml at `path` for the readers that only look up a value or two;
// nothing when the file is missing or cannot be read (they then use defaults).
std::optional<QDomDocument> readCommParametersDocument(const QString &path);
// The four parts <prefix>1..<prefix>4 of an address in pargen.xml at `path`
// (Eth_IP1..Eth_IP4, for example); a part the file lacks is nothing, and so
// is every part when the file is missing or cannot be read.
std::array<std::optional<QString>, 4> addressParts(const QString &path, const QString &prefix);

} // namespace gw
