#pragma once

#include <QString>
#include <QStringList>

#include "app/default_texts.h"

namespace gw {

// The indexed texts every caption, hint and message is taken from. Starts
// from the English defaults; a language file replaces any subset of them.
class LanguageTable {
public:
    LanguageTable();

    void fillDefaults();
    // Applies one language file; false when the file cannot be read.
    bool loadFile(const QString &path);
    // Defaults, then the file of `languageName` in `dirLanguage`; a missing
    // file switches `languageName` to "English" (and loads English.lng if any).
    void loadLanguage(const QString &dirLanguage, QString &languageName);
    // Applies the contents of a language file already read into memory.
    void applyText(const QString &text);

    const QString &text(int index) const;
    const QString &operator[](int index) const { return text(index); }
    int size() const { return static_cast<int>(m_texts.size()); }

private:
    void applyLine(QStringView line);
    QStringList m_texts;
};

QString languageFilePath(const QString &dirLanguage, const QString &languageName);

} // namespace gw
