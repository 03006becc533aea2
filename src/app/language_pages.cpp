/*
 * Builds the pages of language choices from the ".lng" files of one folder. load() fills the list
 * and goes back to page 1; next() and prev() then move the page number within pageCount(). page()
 * turns the list and that number into labels, button states and slots without changing either, so
 * it can be called again after each move. Before load() has run the list is empty and a page has
 * no slots.
 */
#include "app/language_pages.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

#include "app/language_table.h"

namespace gw {

namespace {

bool listedBefore(const QString &a, const QString &b)
{
    // Names differing only in case can both exist in a folder; the second comparison gives them a
    // fixed order, "EN.lng" before "en.lng", because std::sort does not keep equal entries in
    // place.
    const int order = a.compare(b, Qt::CaseInsensitive);
    return order != 0 ? order < 0 : a < b;
}

} // namespace

QStringList listLanguageFiles(const QString &dirLanguage)
{
    // The language loader asks for "<name>.lng" exactly, so the suffix is
    // matched with its case.
    const QFileInfoList entries =
        QDir(dirLanguage, QStringLiteral("*.lng"), QDir::NoSort, QDir::Files | QDir::CaseSensitive).entryInfoList();
    QStringList names;
    for (const QFileInfo &entry : entries) {
        // A name of four characters or fewer has nothing before ".lng" and would become an empty
        // language name in page().
        if (entry.fileName().size() <= 4 || !(entry.permissions() & QFileDevice::WriteOwner))
            continue;
        names << entry.fileName();
    }
    std::sort(names.begin(), names.end(), listedBefore);
    return names;
}

void LanguagePages::load()
{
    languageFiles = listLanguageFiles(m_languageDir);
    // English is built in: it is offered even when no file carries it.
    const QString english = QStringLiteral("English.lng");
    // Compared without regard to case, so that an "english.lng" in the folder does not produce a
    // second English entry.
    if (!languageFiles.contains(english, Qt::CaseInsensitive)) {
        languageFiles << english;
        std::sort(languageFiles.begin(), languageFiles.end(), listedBefore);
    }
    currentPage = 1;
}

void LanguagePages::next()
{
    if (currentPage + 1 <= pageCount())
        ++currentPage;
}

void LanguagePages::prev()
{
    if (currentPage - 1 >= 1)
        --currentPage;
}

QString LanguagePages::flagPicture(const QString &languageName) const
{
    for (const QString &candidate : {languageName + QStringLiteral(".bmp"), QStringLiteral("DefaultFlag.bmp")}) {
        const QString path = m_languageDir + u'/' + candidate;
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

LanguagePages::Page LanguagePages::page(const LanguageTable &texts, const QString &languageName) const
{
    Page page;
    const int pages = pageCount();
    page.selectedLabel = texts.text(371) + languageName;
    page.pageLabel = texts.text(372) + QString::number(currentPage) + texts.text(373) + QString::number(pages);
    page.prevVisible = currentPage > 1;
    page.nextVisible = currentPage < pages;
    // With 14 files, page 3 starts at index 12 and clamps the remaining 2 to 2 slots; page 1
    // clamps 14 to 6. An empty list clamps to 0, so the loop never reads past the end.
    const qsizetype first = qsizetype(kSlots) * (currentPage - 1);
    const qsizetype used = std::clamp<qsizetype>(languageFiles.size() - first, 0, kSlots);
    for (qsizetype k = 0; k < used; ++k) {
        // Relies on every entry ending in the four characters ".lng".
        const QString name = languageFiles.at(first + k).chopped(4);
        page.entries.append(Slot{name, flagPicture(name)});
    }
    return page;
}

} // namespace gw
