/*
 * Checks the table of numbered program texts: its built-in defaults, the rules for a "STRn =text"
 * line, the decoding of a file and the choice of the language file. Text enters in three ways:
 * applyText() takes decoded text, loadFile() a file's bytes, and loadLanguage() a folder and a
 * language name. A new table holds the defaults and a valid line replaces one entry, so entries a
 * file does not mention keep their text. loadLanguage() goes back to the defaults first and may
 * change the name it is given.
 */
#include <gtest/gtest.h>

#include <QStringDecoder>

#include "app/language_table.h"
#include "support/temp_home.h"

using gw::LanguageTable;

namespace {

TEST(LanguageDefaults, HoldAllIndicesWithReservedBlanks)
{
    const LanguageTable t;
    ASSERT_EQ(t.size(), 1700);
    EXPECT_EQ(t[0], "CFM407");
    EXPECT_EQ(t[8], "None Configuration Opened ");
    EXPECT_EQ(t[11], "New Configuration");
    EXPECT_EQ(t[22], "New Configuration");
    EXPECT_EQ(t[21], "Project not valid");
    EXPECT_EQ(t[31], "Open  Configuration");
    EXPECT_EQ(t[116], "Error! Space (\" \") is not admitted");
    EXPECT_EQ(t[388], "New Version Available. Click Here for more Details");
    EXPECT_EQ(t[717], QString::fromUtf8("N\u00b0"));
    EXPECT_EQ(t[1013], "Error!!! Copy a valid row before Paste it");
    EXPECT_EQ(t[1605], "File already exists. Do you want to overwrite?");
    EXPECT_EQ(t[1699], " ");

    // A reserved entry holds one space, not an empty string. The total catches a lost or added
    // blank that the samples above would miss.
    int blanks = 0;
    for (int i = 0; i < t.size(); ++i)
        blanks += t[i] == " ";
    EXPECT_EQ(blanks, 430);
    // These are edges of the blank runs, and the next list holds their neighbours with text: 1132
    // and 1199 are blank while 1131 and 1200 are not. An entry inserted or dropped earlier in the
    // table would shift an edge and fail here.
    for (int i : {1132, 1199, 1239, 1299, 1330, 1399, 1441, 1499, 1522, 1599, 1606})
        EXPECT_EQ(t[i], " ") << i;
    for (int i : {1131, 1200, 1238, 1300, 1329, 1400, 1440, 1500, 1521, 1600, 1605})
        EXPECT_NE(t[i], " ") << i;
}

// Plain misspellings of the default English window texts are corrected in
// the default table; the texts a file carries (the BACnet unit names of the
// object map, its CSV heading) stay as they are.
TEST(LanguageDefaults, WindowTextsAreSpelledCorrectly)
{
    const LanguageTable t;
    const std::pair<int, const char *> corrected[] = {
        {147, "Update Firmware from Ethernet (UDP)"},
        {183, "Modules Conf. : Read from device"},
        {218, "Use modules configuration read from device"},
        {274, "Value Description"},
        {296, "Value Description"},
        {379, "Check Updates When the Program Starts"},
        {712, "This Option is not yet available"},
        {936, "!! Data Type is not correct. Expected Data Type is "},
        {1229, "Search VLT Device in Network"},
        {1424, "Select the Type of IEC61850 Variable (Int or Float)"},
    };
    for (const auto &[index, text] : corrected)
        EXPECT_EQ(t[index], QString::fromUtf8(text)) << index;
    EXPECT_EQ(t[590], "housepower"); // a unit name, written into the object map file
    EXPECT_EQ(t[674], "radiants");
}

// One line and the entry to look at afterwards. For an index out of range that is the nearest
// valid entry, which must stay untouched: 1699 for STR1700 and 0 for STR-1. The name becomes part
// of the test name, so it may hold only letters, digits and underscores.
struct LineCase {
    const char *name;
    const char *line;
    int index;
    const char *expected; // nullptr: the default stays
};

class LanguageLine : public ::testing::TestWithParam<LineCase> {};

TEST_P(LanguageLine, AppliesOrIgnores)
{
    const LineCase &c = GetParam();
    LanguageTable t;
    // Read before the line is applied, so that an ignored line can be compared with the default.
    const QString before = t[c.index];
    t.applyText(QString::fromUtf8(c.line));
    EXPECT_EQ(t[c.index], c.expected ? QString::fromUtf8(c.expected) : before);
    EXPECT_EQ(t.size(), 1700);
}

// The character just before the equals sign is dropped and the rest after STR is the index. "STR21
// =" loses the blank and gives 21, but "STR21=" loses the 1 and sets entry 2. In the value, a
// comment from /#/ on is cut and outer blanks are trimmed unless a pilcrow guards them; a second
// pilcrow ends the text. A value with nothing left changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Rules, LanguageLine,
    ::testing::Values(
        LineCase{"WellFormed", "STR21 =Progetto non valido", 21, "Progetto non valido"},
        LineCase{"BlanksAroundEverything", "   STR 21  = Progetto \t", 21, "Progetto"},
        LineCase{"PilcrowsKeepBlanksAndCommentIsCut", "STR21 =\u00b6  word \u00b6 /#/ comment", 21, "  word "},
        LineCase{"TextAfterSecondPilcrowDropped", "STR21 =\u00b6a\u00b6b", 21, "a"},
        LineCase{"LeadingPilcrowOnly", "STR21 =\u00b6 lead", 21, " lead"},
        LineCase{"CharacterBeforeEqualsIsSkipped", "STR21x=Text", 21, "Text"},
        LineCase{"CommentKeepsTextBeforeIt", "STR21 = Text /#/ note", 21, "Text"},
        LineCase{"LowerCaseStrIgnored", "str21 =Text", 21, nullptr},
        LineCase{"OtherCharacterBeforeStrIgnored", "#STR21 =Text", 21, nullptr},
        LineCase{"IndexTooLarge", "STR1700 =Text", 1699, nullptr}, LineCase{"NegativeIndex", "STR-1 =Text", 0, nullptr},
        LineCase{"IndexNotANumber", "STRab =Text", 21, nullptr}, LineCase{"NoEquals", "STR21 Text", 21, nullptr},
        LineCase{"EmptyValue", "STR21 =   ", 21, nullptr}, LineCase{"OnlyComment", "STR21 = /#/ comment", 21, nullptr},
        LineCase{"DigitBeforeEqualsIsSkipped", "STR21=Text", 2, "Text"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LanguageFile, LaterLineWinsAndAllLineEndsSplit)
{
    LanguageTable t;
    // The string holds all three line ends, CR LF, CR alone and LF alone. Were CR alone not a line
    // end, entry 23 would keep its default.
    t.applyText(QStringLiteral("STR21 =first\r\nSTR22 =second\rSTR23 =third\nSTR21 =last"));
    EXPECT_EQ(t[21], "last");
    EXPECT_EQ(t[22], "second");
    EXPECT_EQ(t[23], "third");
}

struct EncodingCase {
    const char *name;
    QByteArray bytes;
    QString expected;
};

class LanguageEncoding : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(LanguageEncoding, DecodesFile)
{
    gw::test::TempHome home;
    home.write("x.lng", GetParam().bytes);
    LanguageTable t;
    ASSERT_TRUE(t.loadFile(home.file("x.lng")));
    EXPECT_EQ(t[21], GetParam().expected);
}

// Builds the file bytes by hand, the mark FF FE and then the low byte of each unit first, so the
// result does not depend on the byte order of the machine.
QByteArray utf16le(const QString &s)
{
    QByteArray out("\xFF\xFE", 2);
    for (QChar c : s) {
        out.append(char(c.unicode() & 0xFF));
        out.append(char(c.unicode() >> 8));
    }
    return out;
}

// The first literal is split before its last letter because \x9F followed by e would be read as
// one longer hex escape. In the Windows1252 case a lone B6 is not valid UTF-8, so the bytes must
// be read as that code page, where 80 is the euro sign.
INSTANTIATE_TEST_SUITE_P(
    Files, LanguageEncoding,
    ::testing::Values(
        EncodingCase{"Utf8Bom",
                     QByteArray("\xEF\xBB\xBFSTR21 =Gr\xC3\xBC\xC3\x9F"
                                "e"),
                     QString::fromUtf8("Grüße")},
        EncodingCase{"Utf8WithoutBom", QByteArray("STR21 =\xC2\xB6 caf\xC3\xA9 \xC2\xB6"), QString::fromUtf8(" café ")},
        EncodingCase{"Windows1252", QByteArray("STR21 =\xB6 \x80 caf\xE9\xB6"), QString::fromUtf8(" € café")},
        EncodingCase{"Utf16LittleEndianBom", utf16le(QString::fromUtf8("STR21 =Ελληνικά\r\n")),
                     QString::fromUtf8("Ελληνικά")}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LoadLanguage, ReloadStartsFromDefaults)
{
    gw::test::TempHome home;
    home.write("LANGUAGE/Italiano.lng", "STR21 =Progetto non valido\nSTR22 =Nuova");
    home.write("LANGUAGE/Deutsch.lng", "STR22 =Neu");
    LanguageTable t;
    QString name = "Italiano";
    t.loadLanguage(home.file("LANGUAGE"), name);
    EXPECT_EQ(t[21], "Progetto non valido");
    name = "Deutsch";
    // The same table is loaded again. The second file sets only entry 22, so entry 21 has to
    // return to its default instead of staying Italian.
    t.loadLanguage(home.file("LANGUAGE"), name);
    EXPECT_EQ(name, "Deutsch");
    EXPECT_EQ(t[21], "Project not valid");
    EXPECT_EQ(t[22], "Neu");
}

TEST(LoadLanguage, MissingFileFallsBackToEnglishFile)
{
    gw::test::TempHome home;
    // The wording differs from the built-in default, which shows that the file was read and not
    // just the defaults kept.
    home.write("LANGUAGE/English.lng", "STR21 =Project is not valid");
    LanguageTable t;
    QString name = "Klingon";
    t.loadLanguage(home.file("LANGUAGE"), name);
    EXPECT_EQ(name, "English");
    EXPECT_EQ(t[21], "Project is not valid");
    EXPECT_EQ(t[22], "New Configuration");
}

TEST(LoadLanguage, ANameThatLeavesTheLanguageFolderIsNotFollowed)
{
    gw::test::TempHome home;
    home.write("evil/Evil.lng", "STR21 =From outside");
    LanguageTable t;
    // A name with a path in it is treated like a missing language: it becomes English, and as
    // there is no English.lng here the defaults stay.
    QString name = "../evil/Evil";
    t.loadLanguage(home.file("LANGUAGE"), name);
    EXPECT_EQ(name, "English");
    EXPECT_EQ(t[21], "Project not valid");
}

TEST(LoadLanguage, MissingFilesKeepDefaults)
{
    gw::test::TempHome home;
    LanguageTable t;
    QString name = "Klingon";
    t.loadLanguage(home.file("LANGUAGE"), name);
    // The name changes to English even though no file could be loaded, so it still matches the
    // texts in the table.
    EXPECT_EQ(name, "English");
    EXPECT_EQ(t[21], "Project not valid");
}

} // namespace
