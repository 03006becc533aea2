#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <algorithm>

namespace gw {

class LanguageTable;

// The language files the options dialog offers, six to a page. Keeps the
// list (`languageFiles`) and the page shown (`currentPage`, from 1) while the
// dialog lives.
class LanguagePages {
public:
    static constexpr int kSlots = 6;

    // One slot of a page: the language name and its flag picture, empty
    // when there is none to show.
    struct Slot {
        QString name;
        QString picture;
        bool operator==(const Slot &) const = default;
    };

    // What the language page shows for `currentPage`.
    struct Page {
        QString selectedLabel; // text 371 + the selected language
        QString pageLabel;     // "Page" + p + " / " + page count
        QList<Slot> entries;   // the used slots only; the others are hidden
        bool prevVisible = false;
        bool nextVisible = false;
    };

    explicit LanguagePages(QString dirLanguage) : m_languageDir(std::move(dirLanguage)) {}

    // Lists the language files again, with the built-in English when no
    // file carries it, and goes back to page 1.
    void load();
    // At least one page, even for an empty list.
    int pageCount() const { return std::max(1, static_cast<int>((languageFiles.size() + kSlots - 1) / kSlots)); }
    // Move one page on or back; nothing happens past either end.
    void next();
    void prev();
    Page page(const LanguageTable &texts, const QString &languageName) const;

    QStringList languageFiles; // file names, with ".lng" ("English.lng" may be the built-in language)
    int currentPage = 1;

private:
    QString flagPicture(const QString &languageName) const;

    QString m_languageDir;
};

// The "*.lng" files of `dirLanguage`, sorted without regard to case. Folders
// and files without write permission for their owner (read-only files) are
// left out, as are hidden files.
QStringList listLanguageFiles(const QString &dirLanguage);

} // namespace gw
