#include "app/language_table.h"

#include <QFile>

#include "app/text_codec.h"
#include "app/value_text.h"

namespace gw {

namespace {

const QChar kPilcrow(0x00B6);

} // namespace

LanguageTable::LanguageTable() { fillDefaults(); }

void LanguageTable::fillDefaults()
{
    m_texts.clear();
    m_texts.reserve(kLanguageTextCount);
    for (const char *text : defaultTexts())
        m_texts.append(QString::fromUtf8(text));
}

const QString &LanguageTable::text(int index) const
{
    Q_ASSERT(index >= 0 && index < kLanguageTextCount);
    return m_texts.at(index);
}

bool LanguageTable::loadFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    applyText(decodeTextFile(file.readAll()));
    return true;
}

void LanguageTable::applyText(const QString &text)
{
    // CR, LF and CR LF all end a line; the empty pieces between CR and LF are
    // ignored like any line without "STR".
    for (QStringView line : QStringView(text).tokenize(u'\n'))
        for (QStringView piece : line.tokenize(u'\r'))
            applyLine(piece);
}

// A line reads: "STR", the index, one character that is skipped, "=", the text.
void LanguageTable::applyLine(QStringView rawLine)
{
    const QStringView line = trimControl(rawLine);
    if (!line.startsWith(u"STR"))
        return;
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return;
    // Characters 4 .. E-2 (1-based), i.e. indices 3 .. eq-2 (0-based).
    const qsizetype indexLength = eq - 1 - 3;
    bool ok = false;
    const int index = indexLength > 0 ? trimControl(line.mid(3, indexLength)).toInt(&ok) : 0;
    if (!ok || index < 0 || index >= kLanguageTextCount)
        return;

    QStringView value = trimControl(line.mid(eq + 1));
    const qsizetype comment = value.indexOf(u"/#/");
    if (comment >= 0)
        value = trimControl(value.left(comment));
    if (value.isEmpty())
        return;
    if (value.startsWith(kPilcrow))
        value = value.mid(1);
    const qsizetype pilcrow = value.indexOf(kPilcrow);
    if (pilcrow >= 0)
        value = value.left(pilcrow);
    m_texts[index] = value.toString();
}

QString languageFilePath(const QString &dirLanguage, const QString &languageName)
{
    return dirLanguage + u'/' + languageName + QStringLiteral(".lng");
}

void LanguageTable::loadLanguage(const QString &dirLanguage, QString &languageName)
{
    fillDefaults();
    // The name comes from the settings file: it must name a file of the
    // language folder, nothing elsewhere.
    if (isSafeFileName(languageName) && QFile::exists(languageFilePath(dirLanguage, languageName))
        && loadFile(languageFilePath(dirLanguage, languageName)))
        return;
    languageName = QStringLiteral("English");
    loadFile(languageFilePath(dirLanguage, languageName));
}

} // namespace gw
