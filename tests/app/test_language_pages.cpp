/*
 * Exercises the paged language list against real files in a temporary home: which files are
 * listed, how they fall into pages of six, which flag picture an entry gets and how the labels are
 * put together. Most tests write files, build a LanguagePages on the folder, call load() to read
 * the listing and then page() to get the entries, labels and button states of the current page.
 * The current page is kept between calls: next() and prev() move it within the page count and
 * load() sets it back to 1.
 */
#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include "app/language_pages.h"
#include "app/language_table.h"
#include "support/temp_home.h"

using gw::LanguagePages;
using gw::LanguageTable;
using gw::listLanguageFiles;
using gw::test::TempHome;

namespace {

QStringList names(const LanguagePages::Page &page)
{
    QStringList out;
    for (const LanguagePages::Slot &slot : page.entries)
        out << slot.name;
    return out;
}

TEST(LanguagePages, ListsOnlyWritableLanguageFilesSortedWithoutCase)
{
    TempHome home;
    // The extension must be exactly .lng in small letters and stand last, so Upper.LNG and
    // English.lng.bak are left out along with the text file and the picture.
    for (const char *name : {"zulu.lng", "Deutsch.lng", "english.lng", "ARABIC.lng", "Beta.lng", "notes.txt",
                             "Upper.LNG", "English.lng.bak", "DefaultFlag.bmp"})
        home.write(name, "STR2 =x");
    // The name matches but it is a folder, so it must not be listed.
    QDir(home.path()).mkdir("Folder.lng");
    home.write("Locked.lng", "STR2 =x");
    // The permissions are taken away only after the file is written, since writing needs them.
    QFile::setPermissions(home.file("Locked.lng"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);

    EXPECT_EQ(listLanguageFiles(home.path()),
              QStringList({"ARABIC.lng", "Beta.lng", "Deutsch.lng", "english.lng", "zulu.lng"}));
    EXPECT_TRUE(listLanguageFiles(home.file("missing")).isEmpty());
}

TEST(LanguagePages, FourteenFilesMakeThreePages)
{
    TempHome home;
    QStringList expected{"English"};
    home.write("English.lng", "STR2 =x");
    for (int i = 1; i <= 13; ++i) {
        // Two digits keep the order of the names equal to the order of the numbers. Without the
        // padding Lang10 would sort before Lang2 and the expected list would not match.
        const QString name = QStringLiteral("Lang%1").arg(i, 2, 10, QLatin1Char('0'));
        home.write(name + ".lng", "STR2 =x");
        expected << name;
    }
    LanguageTable texts;
    LanguagePages pages(home.path());
    pages.load();
    EXPECT_EQ(pages.pageCount(), 3);
    EXPECT_EQ(pages.currentPage, 1);

    struct Expected {
        QString label;
        QStringList shown;
        bool prev;
        bool next;
    };
    // Fourteen entries split 6 + 6 + 2: English to Lang05, Lang06 to Lang11, then Lang12 and
    // Lang13.
    const Expected perPage[] = {
        {"Page1 / 3", expected.mid(0, 6), false, true},
        {"Page2 / 3", expected.mid(6, 6), true, true},
        {"Page3 / 3", expected.mid(12, 2), true, false},
    };
    for (const Expected &e : perPage) {
        const LanguagePages::Page page = pages.page(texts, "English");
        EXPECT_EQ(page.pageLabel, e.label);
        EXPECT_EQ(names(page), e.shown) << e.label.toStdString();
        EXPECT_EQ(page.prevVisible, e.prev) << e.label.toStdString();
        EXPECT_EQ(page.nextVisible, e.next) << e.label.toStdString();
        EXPECT_EQ(page.selectedLabel, "Selected Language : English");
        // This also runs after the third page, so the last of the three calls has to leave the
        // page at 3.
        pages.next();
    }
    EXPECT_EQ(pages.currentPage, 3); // Next stops at the last page
    pages.prev();
    pages.prev();
    pages.prev();
    EXPECT_EQ(pages.currentPage, 1); // Prev stops at the first

    // Page 1 is left first, otherwise the check after load() would hold even if nothing were
    // reset.
    pages.next();
    pages.load(); // listing again starts at page 1
    EXPECT_EQ(pages.currentPage, 1);
}

TEST(LanguagePages, PageCountIsSixToAPage)
{
    // An empty list still has its one page: never "Page1 / 0".
    const std::pair<int, int> cases[] = {{0, 1}, {1, 1}, {6, 1}, {7, 2}, {12, 2}, {13, 3}, {18, 3}, {19, 4}};
    for (const auto &[files, pageCount] : cases) {
        LanguagePages pages("unused");
        // The list is filled directly and load() is not called, so the folder name plays no part.
        // The count rounds up: 12 files fill 2 pages, a 13th opens page 3.
        for (int i = 0; i < files; ++i)
            pages.languageFiles << QStringLiteral("L%1.lng").arg(i);
        EXPECT_EQ(pages.pageCount(), pageCount) << files << " files";
    }
}

TEST(LanguagePages, EmptyFolderOffersTheBuiltInEnglish)
{
    TempHome home;
    LanguageTable texts;
    LanguagePages pages(home.path());
    pages.load();
    const LanguagePages::Page page = pages.page(texts, "English");
    EXPECT_EQ(names(page), QStringList({"English"}));
    EXPECT_EQ(page.pageLabel, "Page1 / 1");
    EXPECT_FALSE(page.prevVisible);
    EXPECT_FALSE(page.nextVisible);
    pages.next();
    EXPECT_EQ(pages.currentPage, 1);
}

TEST(LanguagePages, EnglishIsListedOnceInItsPlace)
{
    TempHome home;
    for (const char *name : {"Deutsch.lng", "Svenska.lng"})
        home.write(name, "STR2 =x");
    LanguageTable texts;
    LanguagePages pages(home.path());
    pages.load();
    // No English file exists here, yet the built-in entry is sorted in between the two files
    // rather than put first or last.
    EXPECT_EQ(names(pages.page(texts, "English")), QStringList({"Deutsch", "English", "Svenska"}));
    home.write("english.lng", "STR2 =x"); // a file of any case stands for it
    pages.load();
    EXPECT_EQ(names(pages.page(texts, "English")), QStringList({"Deutsch", "english", "Svenska"}));
}

TEST(LanguagePages, FlagPictureFallsBackToTheDefaultFlag)
{
    TempHome home;
    for (const char *name : {"Deutsch.lng", "Deutsch.bmp", "Italiano.lng", "Svenska.lng"})
        home.write(name, "x");
    // Svenska must therefore get the same picture as Italiano, which has none of its own.
    QDir(home.path()).mkdir("Svenska.bmp"); // a folder is no picture
    LanguageTable texts;
    LanguagePages pages(home.path());
    pages.load();

    using Slot = LanguagePages::Slot;
    // With neither an own picture nor a default flag the path is empty.
    EXPECT_EQ(pages.page(texts, "English").entries,
              QList<Slot>({{"Deutsch", home.file("Deutsch.bmp")}, {"English", ""}, {"Italiano", ""}, {"Svenska", ""}}));

    home.write("DefaultFlag.bmp", "x");
    // There is no load() since the default flag was written: pictures are looked up when page() is
    // called, not when the folder is listed.
    EXPECT_EQ(pages.page(texts, "English").entries, QList<Slot>({{"Deutsch", home.file("Deutsch.bmp")},
                                                                 {"English", home.file("DefaultFlag.bmp")},
                                                                 {"Italiano", home.file("DefaultFlag.bmp")},
                                                                 {"Svenska", home.file("DefaultFlag.bmp")}}));
}

TEST(LanguagePages, LabelsFollowTheLanguageTable)
{
    TempHome home;
    // The bytes C2 B6 are a pilcrow in UTF-8. A pair of them keeps the blanks at the ends of a
    // text, which the labels need: "Sprache: " is followed by the name, and "Seite", 1, " von "
    // and 1 are joined without further blanks.
    home.write("Deutsch.lng", "STR371 =\xc2\xb6Sprache: \xc2\xb6\nSTR372 =Seite\nSTR373 =\xc2\xb6 von \xc2\xb6\n");
    LanguageTable texts;
    ASSERT_TRUE(texts.loadFile(home.file("Deutsch.lng")));
    LanguagePages pages(home.path());
    pages.load();
    const LanguagePages::Page page = pages.page(texts, "Deutsch");
    EXPECT_EQ(page.selectedLabel, "Sprache: Deutsch");
    EXPECT_EQ(page.pageLabel, "Seite1 von 1");
}

} // namespace
