#include "comm/comm_parameters.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "app/language_table.h"
#include "app/value_text.h"
#include "comm/secret_store.h"

namespace gw {

namespace {

constexpr int kEtherNetIpPort = 44818;

bool readsAsOne(const QString &text) { return decimalNumber(text) == 1; }

// The code of a choice element when its list has it.
std::optional<int> choiceCode(const CommElement &e, const QString &text)
{
    const std::optional<qint64> code = decimalNumber(text);
    // The range is checked on the 64-bit number, before the cast to int could cut a huge one down
    // to a valid code. With three entries, 2 passes and 3 gives nothing.
    if (!code || *code < 0 || *code >= choiceCount(e.list))
        return std::nullopt;
    return static_cast<int>(*code);
}

// Why the editor cannot show the element's text as the file holds it; empty
// when it can.
QString unreadableValue(const CommElement &e, const QString &text, const QString &fileName)
{
    // Number, Flag and Choice are the only kinds checked. A Secret therefore never has its text
    // quoted in a message from here.
    if (e.kind == ValueKind::Number && !decimalNumber(text))
        return QStringLiteral("%1: the element %2 holds %3, which is not a number").arg(fileName, e.name, quotedValue(text));
    if (e.kind == ValueKind::Flag && text.trimmed() != u"0" && text.trimmed() != u"1")
        return QStringLiteral("%1: the element %2 holds %3, which is neither 1 (on) nor 0 (off)")
            .arg(fileName, e.name, quotedValue(text));
    if (e.kind == ValueKind::Choice && !choiceCode(e, text)) {
        static const LanguageTable defaults;
        return QStringLiteral("%1: the element %2 holds %3, which is not one of its codes 0..%4 (%5)")
            .arg(fileName, e.name, quotedValue(text))
            .arg(choiceCount(e.list) - 1)
            .arg(choiceEntries(e.list, defaults).join(QStringLiteral(", ")));
    }
    return {};
}

} // namespace

QString editorValue(const CommElement &e, const QString &text)
{
    switch (e.kind) {
    case ValueKind::Flag:
        return isFlagOn(text) ? QStringLiteral("1") : QStringLiteral("0");
    case ValueKind::NumericFlag:
        return readsAsOne(text) ? QStringLiteral("1") : QStringLiteral("0");
    case ValueKind::Choice: {
        // A code that no entry of the list has cannot be shown: the default
        // (and the load reports it).
        const std::optional<int> code = choiceCode(e, text);
        return code ? QString::number(*code) : e.editorDefault;
    }
    case ValueKind::Number:
        return text.trimmed();
    case ValueKind::Text:
    case ValueKind::Secret:
        break;
    }
    // Text and secrets keep their blanks, unlike a number, which is trimmed.
    return text;
}

bool isFlagOn(QStringView text) { return text.trimmed() == u"1"; }

// An element that is there but empty gives an empty string, not nothing, so fromDocument does not
// take it for missing.
std::optional<QString> rootChildText(const QDomDocument &doc, const QString &name)
{
    const QDomElement e = doc.documentElement().firstChildElement(name);
    if (e.isNull())
        return std::nullopt;
    return e.text();
}

std::optional<QDomDocument> readCommParametersDocument(const QString &path)
{
    const CommParametersFile file(path);
    return file.readable() ? std::optional(file.document()) : std::nullopt;
}

std::array<std::optional<QString>, 4> addressParts(const QString &path, const QString &prefix)
{
    const CommParametersFile file(path);
    std::array<std::optional<QString>, 4> parts;
    for (size_t i = 0; i < parts.size(); ++i)
        parts[i] = file.text(prefix + QString::number(i + 1));
    return parts;
}

CommParameters::CommParameters(const Variant &variant) : m_variant(variant)
{
    for (const CommElement &e : commElements(variant))
        m_values.insert(e.name, e.noFileValue);
    // The second box has a key of its own beside the table's elements, so it needs a starting
    // value here.
    if (variant.number() == 7)
        m_values.insert(kMstpDescLimit, m_values.value("BACnet_Desc_Chars_Limit"));
    applyFixedValues();
}

void CommParameters::setValue(const QString &name, const QString &text)
{
    m_values.insert(name, text);
    // For variant 4 this puts the port back at once, whatever text was just set for Eth_PORT.
    applyFixedValues();
}

void CommParameters::applyFixedValues()
{
    if (m_variant.number() == 4)
        m_values.insert(QStringLiteral("Eth_PORT"), QString::number(kEtherNetIpPort));
}

int CommParameters::bacnetType() const { return choice(QStringLiteral("BACnet_Type")); }

// A secret that cannot be revealed ends the load midway: elements earlier in the table already
// hold the document's values, later ones still their previous values.
FileResult CommParameters::fromDocument(const QDomDocument &doc, const SecretStore &secrets, const QString &path,
                                        QStringList *problems, QStringList *missing)
{
    const QString fileName = QFileInfo(path).fileName();
    for (const CommElement &e : commElements(m_variant)) {
        const std::optional<QString> text = rootChildText(doc, e.name);
        if (!text) {
            m_values.insert(e.name, e.editorDefault);
            if (missing)
                missing->append(QStringLiteral("%1: the element %2 is missing; the dialog shows %3 in its place: "
                                               "save Set Communication once so that the file holds it")
                                    .arg(fileName, e.name, quotedValue(e.editorDefault)));
            continue;
        }
        // The check needs the raw text, because editorValue below may replace it with a default.
        if (const QString why = unreadableValue(e, *text, fileName); problems && !why.isEmpty())
            problems->append(why);
        if (e.kind == ValueKind::Secret) {
            const SecretStore::Result plain = secrets.reveal(*text);
            if (!plain.ok)
                return FileResult::failure(QStringLiteral("%1: the element %2 cannot be decrypted: %3")
                                               .arg(QDir::toNativeSeparators(path), e.name, plain.message));
            m_values.insert(e.name, plain.text);
            continue;
        }
        m_values.insert(e.name, editorValue(e, *text));
    }
    // The file holds a single limit, so both boxes start from it whichever type is chosen.
    if (m_variant.number() == 7)
        m_values.insert(kMstpDescLimit, m_values.value("BACnet_Desc_Chars_Limit"));
    applyFixedValues();
    return {};
}

// Whatever `doc` held is dropped first. After a failure it is only partly built, so use it only
// when the result is good.
FileResult CommParameters::toDocument(const SecretStore &secrets, QDomDocument &doc) const
{
    doc = QDomDocument();
    QDomElement root = doc.createElement(QStringLiteral("Par_Gen"));
    doc.appendChild(root);
    doc.appendChild(doc.createComment(commVersionComment(m_variant)));
    // The type selects which elements are written. Only variant 7 has a choice; the others always
    // use the IP list.
    const int type = m_variant.number() == 7 ? bacnetType() : kBacnetIp;
    for (const CommElement &e : commElements(m_variant, type)) {
        QString text = m_values.value(e.name);
        // With 20 in the common box and 50 in the MS/TP box, type MS/TP writes 50, and the next
        // load shows 50 in both.
        if (e.name == QLatin1String("BACnet_Desc_Chars_Limit") && type == kBacnetMstp)
            text = m_values.value(kMstpDescLimit);
        if (e.kind == ValueKind::Secret) {
            // An empty secret stays empty and needs no key. Any other gets a fresh nonce, so its
            // stored text differs after each save even when the secret is unchanged.
            const SecretStore::Result sealed = secrets.seal(text);
            if (!sealed.ok)
                return FileResult::failure(
                    QStringLiteral("The element %1 cannot be encrypted: %2").arg(e.name, sealed.message));
            text = sealed.text;
        }
        appendTextElement(doc, root, e.name, text);
    }
    return {};
}

CommLoad loadCommParameters(const QString &path, const Variant &variant, const SecretStore &secrets)
{
    return loadCommParameters(CommParametersFile(path), variant, secrets);
}

CommLoad loadCommParameters(const CommParametersFile &file, const Variant &variant, const SecretStore &secrets)
{
    // Starts with the no-file values and the outcome of reading the file; both stand unless the
    // file is readable.
    CommLoad load{file.result(), CommParameters(variant), file.exists()};
    if (file.readable())
        load.result = load.parameters.fromDocument(file.document(), secrets, file.path(), &load.problems, &load.missing);
    return load;
}

FileResult saveCommParameters(const QString &path, const CommParameters &parameters, const SecretStore &secrets)
{
    QDomDocument doc;
    // The document is built in full before the disk is touched, so a secret that cannot be sealed
    // leaves the old file as it was.
    if (const FileResult built = parameters.toDocument(secrets, doc); !built)
        return built;
    return saveXmlFile(path, doc);
}

} // namespace gw
