#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include "app/grid_ops.h"
#include "app/language_table.h"
#include "support/scripted_prompt.h"

// Readable failure output for the Qt values the cases compare.
static void PrintTo(const QStringList &l, std::ostream *os) { *os << '[' << l.join(u'|').toStdString() << ']'; }

namespace {

using gw::GridTable;
using gw::RowClipboard;

// Every cell of data row r and data column c holds "<letter of r><c>"
// ("a1", "a2", ... in row 1; "b1", ... in row 2); column 0 keeps the number.
void fill(GridTable &grid)
{
    // Both loops start at 1 to leave row 0 and the number column alone. For r = 2, c = 3 the
    // letter is 'a' + 2 - 1 = 'b', giving "b3", so a cell's text tells where it came from after a
    // move.
    for (int r = 1; r < grid.rowCount(); ++r)
        for (int c = 1; c < grid.allColumnCount(); ++c)
            grid.setText(r, c, QChar(u'a' + r - 1) + QString::number(c));
}

// A row as texts, column 0 included; a cell with a check box reads "[x]" or
// "[ ]" followed by its text.
QStringList rowOf(const GridTable &grid, int row)
{
    QStringList cells;
    // allColumnCount takes in the hidden columns, so a comparison also shows whether hidden cells
    // moved or stayed.
    for (int c = 0; c < grid.allColumnCount(); ++c) {
        QString cell = grid.text(row, c);
        // The prefix appears only where the cell has a box, which keeps "no box" and "unchecked
        // box" apart: a ticked cell with text "a1" reads "[x]a1", a ticked empty one "[x]".
        if (grid.hasCheckBox(row, c))
            cell.prepend(grid.isChecked(row, c) ? QStringLiteral("[x]") : QStringLiteral("[ ]"));
        cells << cell;
    }
    return cells;
}

// Leaves out the box prefix of rowOf. The plain paste is judged by the "Y"/"N" texts it writes
// into a check column, and a prefix would get in the way of that comparison.
QStringList textsOf(const GridTable &grid, int row)
{
    QStringList cells;
    for (int c = 0; c < grid.allColumnCount(); ++c)
        cells << grid.text(row, c);
    return cells;
}

// Goes through rowOf, so one comparison covers texts, row numbers, hidden columns and box states;
// row 0 is left out.
std::vector<QStringList> dataRows(const GridTable &grid)
{
    std::vector<QStringList> rows;
    for (int r = 1; r < grid.rowCount(); ++r)
        rows.push_back(rowOf(grid, r));
    return rows;
}

// texts[0] lands in column 1, as column 0 keeps its number. A list that is too short clears the
// remaining cells, and surplus texts are dropped: {"Y", "x"} in a grid with three data columns
// gives "Y", "x", "".
void setRow(GridTable &grid, int row, const QStringList &texts)
{
    for (int c = 1; c < grid.allColumnCount(); ++c)
        grid.setText(row, c, c - 1 < texts.size() ? texts.at(c - 1) : QString());
}

// --- Delete and insert, texts only --------------------------------------------------

struct MoveCase {
    // Becomes part of the test's name, so it must be unique within its suite and made of letters
    // and digits.
    const char *name;
    // The row and mark arguments are bound inside the lambda, which lets one suite run functions
    // with different signatures.
    std::function<void(GridTable &)> operation;
    std::vector<QStringList> expected; // data rows 1..3, columns 0..3 (column 3 hidden)
};

// GoogleTest finds this overload through the argument's namespace; without it a failure would
// print the raw bytes of the struct.
void PrintTo(const MoveCase &c, std::ostream *os) { *os << c.name; }

// Holds no state: the test body builds its own grid, so one case can't affect the next.
class GridMoveTest : public testing::TestWithParam<MoveCase> {};

TEST_P(GridMoveTest, MovesRowsAndKeepsRowNumbers)
{
    // Three data rows, visible data columns 1..2 and one hidden column 3.
    GridTable grid(4, 3, 1);
    fill(grid);
    GetParam().operation(grid);
    // Column 0 is part of the comparison, so an operation that moved the row numbers along with
    // the texts would fail here.
    EXPECT_EQ(dataRows(grid), GetParam().expected);
}

// The row count is fixed: a deletion empties the last row and an insertion drops it. deleteRow and
// insertRow shift the visible columns only, so deleting row 1 leaves "b1", "b2" next to the old
// "a3". insertRowAllColumns shifts column 3 as well, and its mark puts "Y" into column 1 of the
// emptied row.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridMoveTest,
    testing::Values(
        MoveCase{"DeleteFirstRowMovesVisibleColumnsUp",
                 [](GridTable &g) { gw::deleteRow(g, 1); },
                 {{"1", "b1", "b2", "a3"}, {"2", "c1", "c2", "b3"}, {"3", "", "", "c3"}}},
        MoveCase{"DeleteLastRowOnlyClearsIt",
                 [](GridTable &g) { gw::deleteRow(g, 3); },
                 {{"1", "a1", "a2", "a3"}, {"2", "b1", "b2", "b3"}, {"3", "", "", "c3"}}},
        MoveCase{"InsertInFullGridPushesLastRowOut",
                 [](GridTable &g) { gw::insertRow(g, 1); },
                 {{"1", "", "", "a3"}, {"2", "a1", "a2", "b3"}, {"3", "b1", "b2", "c3"}}},
        MoveCase{"InsertAtLastRowOnlyClearsIt",
                 [](GridTable &g) { gw::insertRow(g, 3); },
                 {{"1", "a1", "a2", "a3"}, {"2", "b1", "b2", "b3"}, {"3", "", "", "c3"}}},
        MoveCase{"InsertMarkMovesHiddenColumnsAndMarksColumnOne",
                 [](GridTable &g) { gw::insertRowAllColumns(g, 2, true); },
                 {{"1", "a1", "a2", "a3"}, {"2", "Y", "", ""}, {"3", "b1", "b2", "b3"}}},
        MoveCase{"InsertMarkWithoutMarkLeavesRowEmpty",
                 [](GridTable &g) { gw::insertRowAllColumns(g, 3, false); },
                 {{"1", "a1", "a2", "a3"}, {"2", "b1", "b2", "b3"}, {"3", "", "", ""}}},
        MoveCase{"RowOutsideDataRowsChangesNothing",
                 [](GridTable &g) {
                     // With data rows 1..3, the values 0, 4 and -1 all lie outside. The three
                     // calls share one grid, so a change made by one of them shows in the final
                     // comparison.
                     gw::deleteRow(g, 0);
                     gw::insertRow(g, 4);
                     gw::insertRowAllColumns(g, -1, true);
                 },
                 {{"1", "a1", "a2", "a3"}, {"2", "b1", "b2", "b3"}, {"3", "c1", "c2", "c3"}}}),
    [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

// --- Delete and insert with check boxes ---------------------------------------------

class GridMoveCheckTest : public testing::TestWithParam<MoveCase> {};

// Deleting row 1 shows the split between state and text: the unticked box of row 2 moves up next
// to the text that stays, giving "[ ]a1", while the text column takes "b2". In the emptied last
// row the mark argument decides the box in column 1, and the hidden box in column 3 is unchecked.
TEST_P(GridMoveCheckTest, MovesCheckStatesAndResetsEmptiedRow)
{
    // Check-box columns 1 and 3 (3 hidden), a text column 2.
    GridTable grid(4, 3, 1);
    grid.setCheckColumn(1);
    grid.setCheckColumn(3);
    fill(grid);
    // The first value is for column 1, the second for column 3. Neighbouring rows differ in at
    // least one box, so states shifted by one row can be told from states that stayed.
    const bool states[3][2] = {{true, true}, {false, true}, {true, false}};
    for (int r = 1; r <= 3; ++r) {
        grid.setChecked(r, 1, states[r - 1][0]);
        grid.setChecked(r, 3, states[r - 1][1]);
    }
    GetParam().operation(grid);
    EXPECT_EQ(dataRows(grid), GetParam().expected);
}

// Only the state of a check-box cell travels; its text stays where it was.
INSTANTIATE_TEST_SUITE_P(
    Grid, GridMoveCheckTest,
    testing::Values(
        MoveCase{"DeleteMarkedChecksColumnOneOfLastRowOnly",
                 [](GridTable &g) { gw::deleteRowWithChecks(g, 1, true); },
                 {{"1", "[ ]a1", "b2", "[x]a3"}, {"2", "[x]b1", "c2", "[ ]b3"}, {"3", "[x]c1", "", "[ ]c3"}}},
        MoveCase{"DeleteUnmarkedUnchecksLastRow",
                 [](GridTable &g) { gw::deleteRowWithChecks(g, 1, false); },
                 {{"1", "[ ]a1", "b2", "[x]a3"}, {"2", "[x]b1", "c2", "[ ]b3"}, {"3", "[ ]c1", "", "[ ]c3"}}},
        MoveCase{"DeleteLastRowOnlyResetsIt",
                 [](GridTable &g) { gw::deleteRowWithChecks(g, 3, true); },
                 {{"1", "[x]a1", "a2", "[x]a3"}, {"2", "[ ]b1", "b2", "[x]b3"}, {"3", "[x]c1", "", "[ ]c3"}}},
        MoveCase{"InsertMarkedPushesLastRowOut",
                 [](GridTable &g) { gw::insertRowWithChecks(g, 2, true); },
                 {{"1", "[x]a1", "a2", "[x]a3"}, {"2", "[x]b1", "", "[ ]b3"}, {"3", "[ ]c1", "b2", "[x]c3"}}},
        MoveCase{"InsertUnmarkedAtFirstRow",
                 [](GridTable &g) { gw::insertRowWithChecks(g, 1, false); },
                 {{"1", "[ ]a1", "", "[ ]a3"}, {"2", "[x]b1", "a2", "[x]b3"}, {"3", "[ ]c1", "b2", "[x]c3"}}}),
    [](const testing::TestParamInfo<MoveCase> &info) { return std::string(info.param.name); });

// --- Plain paste ---------------------------------------------------------------------

// The plain and the check-box paste word their messages alike in English;
// numbered texts show which entry of the language table each one uses.
gw::LanguageTable numberedTexts()
{
    // applyText reads lines of the form "STRn =text". arg fills both places of %1, so index 1011
    // yields "STR1011 =#1011" and that entry then reads "#1011".
    gw::LanguageTable texts;
    for (int index : {1011, 1012, 1013, 1600, 1601, 1602})
        texts.applyText(QStringLiteral("STR%1 =#%1\n").arg(index));
    return texts;
}

// Expected entries of prompt.shown: the kind of message, then the table text. A question raised as
// an error would fail to match even with the right text.
const QString kUsedQuestion = QStringLiteral("question: #1011");
const QString kWidthError = QStringLiteral("error: #1012");
const QString kNoCopyError = QStringLiteral("error: #1013");
const QString kUsedCheckQuestion = QStringLiteral("question: #1600");
const QString kWidthCheckError = QStringLiteral("error: #1601");
const QString kNoCopyCheckError = QStringLiteral("error: #1602");

struct PasteCase {
    const char *name;
    // Handed to pasteRow as the caller's own record that a copy was made. A filled clipboard
    // doesn't replace it: "RefusedBeforeCopy" has fitting texts and is still refused.
    bool copied;
    // One text per data column; the grid has three, so lists of two or four texts are refused.
    QStringList clipboard;
    QStringList destination; // data columns of the destination row
    // Replies for the prompt, in order; empty where no question is expected.
    QList<bool> answers;
    // The complete record of messages. An empty list demands that the paste showed nothing.
    QStringList shown;
    QStringList expected; // the destination row afterwards, column 0 included
    // The return value of the paste; false after a refusal and also when the question is answered
    // with no.
    bool pasted;
};

void PrintTo(const PasteCase &c, std::ostream *os) { *os << c.name; }

class GridPasteTest : public testing::TestWithParam<PasteCase> {};

// Row 2 is the destination, and row 1 stays empty as a witness that the paste touches no other
// row.
TEST_P(GridPasteTest, PastesOrRefuses)
{
    const PasteCase &p = GetParam();
    // Data columns 1..3, column 1 a "Y"/"N" check-box column.
    GridTable grid(3, 4);
    grid.setCheckColumn(1);
    setRow(grid, 2, p.destination);
    RowClipboard clipboard;
    // Only the texts are set and checkFlags stays empty, as the plain paste has to work from texts
    // alone.
    clipboard.texts = p.clipboard;
    const gw::LanguageTable texts = numberedTexts();
    gw::test::ScriptedPrompt prompt;
    prompt.answers = p.answers;

    const bool pasted = gw::pasteRow(grid, 2, p.copied, clipboard, texts, prompt);

    EXPECT_EQ(prompt.shown, p.shown);
    // Compared by text, so a "Y" pasted into the check column must arrive as the word "Y".
    EXPECT_EQ(textsOf(grid, 2), p.expected);
    EXPECT_EQ(pasted, p.pasted);
    EXPECT_EQ(textsOf(grid, 1), (QStringList{"1", "", "", ""}));
}

INSTANTIATE_TEST_SUITE_P(
    Grid, GridPasteTest,
    testing::Values(
        PasteCase{
            "RefusedBeforeCopy", false, {"Y", "x", "z"}, {"N", "old", ""}, {}, {kNoCopyError}, {"2", "N", "old", ""}, false},
        PasteCase{
            "RefusedForWiderRow", true, {"Y", "x", "z", "w"}, {"", "", ""}, {}, {kWidthError}, {"2", "", "", ""}, false},
        PasteCase{"RefusedForNarrowerRow", true, {"Y", "x"}, {"", "", ""}, {}, {kWidthError}, {"2", "", "", ""}, false},
        PasteCase{"EmptyRowWithoutQuestion", true, {"Y", "x", "z"}, {"", "", ""}, {}, {}, {"2", "Y", "x", "z"}, true},
        PasteCase{"BlankOnlyRowCountsAsEmpty", true, {"Y", "x", "z"}, {"", "  ", "\t"}, {}, {}, {"2", "Y", "x", "z"}, true},
        PasteCase{"CheckColumnTextDoesNotCount", true, {"Y", "x", "z"}, {"N", "", ""}, {}, {}, {"2", "Y", "x", "z"}, true},
        PasteCase{
            "UsedRowKeptOnNo", true, {"Y", "x", "z"}, {"", "", "old"}, {false}, {kUsedQuestion}, {"2", "", "", "old"}, false},
        PasteCase{"UsedRowOverwrittenOnYes",
                  true,
                  {"Y", " ", ""},
                  {"N", "old", "old"},
                  {true},
                  {kUsedQuestion},
                  {"2", "Y", " ", ""},
                  true}),
    [](const testing::TestParamInfo<PasteCase> &info) { return std::string(info.param.name); });

// --- Check-box paste -----------------------------------------------------------------

struct PasteCheckCase {
    const char *name;
    bool copied;
    QStringList clipboard;
    // Runs parallel to the clipboard texts: true marks a text that stands for a box state, false
    // one that is written as text.
    QList<bool> flags;
    QStringList destination; // data columns 1..3 (3 hidden); column 1 carries a checked box
    QList<bool> answers;
    QStringList shown;
    // In the notation of rowOf, so a box state and the text beside it are checked together.
    QStringList expected;
    bool pasted;
};

void PrintTo(const PasteCheckCase &c, std::ostream *os) { *os << c.name; }

class GridPasteCheckTest : public testing::TestWithParam<PasteCheckCase> {};

// The grid has data columns 1 and 2 visible and 3 hidden. The check-box paste counts the hidden
// one too, so a fitting copy has three texts.
TEST_P(GridPasteCheckTest, PastesOrRefuses)
{
    const PasteCheckCase &p = GetParam();
    GridTable grid(3, 3, 1);
    grid.setCheckColumn(1);
    setRow(grid, 2, p.destination);
    // The box starts ticked so that both outcomes can be seen: a pasted "N" has to clear it, and a
    // refused paste has to leave "[x]".
    grid.setChecked(2, 1, true);
    RowClipboard clipboard{p.clipboard, p.flags};
    const gw::LanguageTable texts = numberedTexts();
    gw::test::ScriptedPrompt prompt;
    prompt.answers = p.answers;

    const bool pasted = gw::pasteRowWithChecks(grid, 2, p.copied, clipboard, texts, prompt);

    EXPECT_EQ(prompt.shown, p.shown);
    EXPECT_EQ(rowOf(grid, 2), p.expected);
    EXPECT_EQ(pasted, p.pasted);
}

INSTANTIATE_TEST_SUITE_P(Grid, GridPasteCheckTest,
                         testing::Values(PasteCheckCase{"RefusedBeforeCopy",
                                                        false,
                                                        {"N", "cert", "h"},
                                                        {true, false, false},
                                                        {"", "old", ""},
                                                        {},
                                                        {kNoCopyCheckError},
                                                        {"2", "[x]", "old", ""},
                                                        false},
                                         // A copy of the visible columns only is one cell short of all columns.
                                         PasteCheckCase{"RefusedForVisibleWidthCopy",
                                                        true,
                                                        {"N", "cert"},
                                                        {true, false},
                                                        {"", "", ""},
                                                        {},
                                                        {kWidthCheckError},
                                                        {"2", "[x]", "", ""},
                                                        false},
                                         PasteCheckCase{"CheckBoxCellTextDoesNotCount",
                                                        true,
                                                        {"N", "cert", "h"},
                                                        {true, false, false},
                                                        {"zz", "", ""},
                                                        {},
                                                        {},
                                                        {"2", "[ ]zz", "cert", "h"},
                                                        true},
                                         PasteCheckCase{"BlankOnlyRowCountsAsUsed",
                                                        true,
                                                        {"N", "cert", "h"},
                                                        {true, false, false},
                                                        {"", " ", ""},
                                                        {true},
                                                        {kUsedCheckQuestion},
                                                        {"2", "[ ]", "cert", "h"},
                                                        true},
                                         PasteCheckCase{"HiddenColumnCountsAsUsed",
                                                        true,
                                                        {"Y", "cert", "h"},
                                                        {true, false, false},
                                                        {"", "", "x"},
                                                        {false},
                                                        {kUsedCheckQuestion},
                                                        {"2", "[x]", "", "x"},
                                                        false},
                                         // A text in a flagged position sets the state: anything but "Y" unchecks.
                                         PasteCheckCase{"FlagsChooseStateOrText",
                                                        true,
                                                        {"y", "Y", "N"},
                                                        {true, false, false},
                                                        {"", "", ""},
                                                        {},
                                                        {},
                                                        {"2", "[ ]", "Y", "N"},
                                                        true}),
                         [](const testing::TestParamInfo<PasteCheckCase> &info) { return std::string(info.param.name); });

// --- The clipboard shared by the dialogs -----------------------------------------------

TEST(GridClipboard, LastCopyOfAnyDialogIsPastedWhereWidthsMatch)
{
    // first and second have six data columns each, narrow has five, so a copy from first fits
    // second but not narrow.
    GridTable first(4, 7), second(4, 7), narrow(4, 6);
    fill(first);
    fill(second);
    fill(narrow);
    RowClipboard clipboard;
    const gw::LanguageTable texts = numberedTexts();
    gw::test::ScriptedPrompt prompt;

    // Each dialog has copied once (its "copied once" flag is set); the first copies last.
    gw::copyRow(second, 1, clipboard);
    gw::copyRow(narrow, 1, clipboard);
    gw::copyRow(first, 2, clipboard);
    // Each copy replaces the texts of the one before. Row 2 of first gives "b1" to "b6"; its row
    // number is not copied.
    EXPECT_EQ(clipboard.texts, (QStringList{"b1", "b2", "b3", "b4", "b5", "b6"}));

    // Row 3 of second still holds "c1" to "c6" from fill, so the paste asks before it overwrites.
    prompt.answers = {true};
    EXPECT_TRUE(gw::pasteRow(second, 3, true, clipboard, texts, prompt));
    EXPECT_EQ(rowOf(second, 3), (QStringList{"3", "b1", "b2", "b3", "b4", "b5", "b6"}));

    const QStringList narrowBefore = rowOf(narrow, 2);
    // Six texts meet five data columns. The width is checked before the used-row question, so the
    // filled row 2 leads to an error and no second question.
    EXPECT_FALSE(gw::pasteRow(narrow, 2, true, clipboard, texts, prompt));
    EXPECT_EQ(rowOf(narrow, 2), narrowBefore);
    EXPECT_EQ(prompt.shown, (QStringList{kUsedQuestion, kWidthError}));
}

TEST(GridClipboard, CheckCopyCarriesStatesBetweenGrids)
{
    GridTable source(3, 3, 1), target(3, 3, 1);
    for (GridTable *g : {&source, &target}) {
        g->setCheckColumn(1);
        g->setCheckColumn(3);
    }
    // The two "ignored" texts sit in box columns; the copy must replace them with the state of the
    // box.
    setRow(source, 1, {"ignored", "cert", "ignored"});
    source.setChecked(1, 1, true);
    source.setChecked(1, 3, false);
    // Starts opposite to the source's column 3, so the "[ ]" expected below proves that an
    // unticked state is carried over too.
    target.setChecked(2, 3, true);
    RowClipboard clipboard;

    gw::copyRowWithChecks(source, 1, clipboard);
    // Position 0 stands for column 1. Ticked becomes "Y" and unticked "N", and the flags mark
    // positions 0 and 2 as states.
    EXPECT_EQ(clipboard.texts, (QStringList{"Y", "cert", "N"}));
    EXPECT_EQ(clipboard.checkFlags, (QList<bool>{true, false, true}));

    const gw::LanguageTable texts = numberedTexts();
    gw::test::ScriptedPrompt prompt;
    EXPECT_TRUE(gw::pasteRowWithChecks(target, 2, true, clipboard, texts, prompt));
    EXPECT_EQ(rowOf(target, 2), (QStringList{"2", "[x]", "cert", "[ ]"}));
    // The ticked box in the target row did not make it count as used: only texts do.
    EXPECT_TRUE(prompt.shown.isEmpty());
}

TEST(GridClipboard, PlainCopyKeepsFlagsOfEarlierCheckCopy)
{
    RowClipboard clipboard;
    // One data column that is a check column, so the copy leaves exactly one flag behind.
    GridTable checked(2, 2);
    checked.setCheckColumn(1);
    gw::copyRowWithChecks(checked, 1, clipboard);
    ASSERT_EQ(clipboard.checkFlags, QList<bool>{true});

    // Three texts but one flag: the columns beyond the flags take texts.
    GridTable plain(2, 4);
    setRow(plain, 1, {"Y", "x", "z"});
    gw::copyRow(plain, 1, clipboard);
    EXPECT_EQ(clipboard.texts, (QStringList{"Y", "x", "z"}));
    EXPECT_EQ(clipboard.checkFlags, QList<bool>{true});

    // Columns 1 and 3 are check columns but only position 0 has a flag, which separates what the
    // flags decide from what the grid's columns are.
    GridTable target(2, 3, 1);
    target.setCheckColumn(1);
    target.setCheckColumn(3);
    const gw::LanguageTable texts = numberedTexts();
    gw::test::ScriptedPrompt prompt;
    EXPECT_TRUE(gw::pasteRowWithChecks(target, 1, true, clipboard, texts, prompt));
    // "Y" is flagged and ticks the box without leaving text. "z" lies beyond the flags, so it is
    // written as text even though column 3 has a box, and that box stays unticked.
    EXPECT_EQ(rowOf(target, 1), (QStringList{"1", "[x]", "x", "[ ]z"}));

    // With no flags at all every cell takes its text.
    clipboard.checkFlags.clear();
    EXPECT_TRUE(gw::pasteRowWithChecks(target, 1, true, clipboard, texts, prompt));
    // "[x]Y" combines both pastes: the tick is left from the first, and the second wrote "Y" as
    // plain text without changing the state.
    EXPECT_EQ(rowOf(target, 1), (QStringList{"1", "[x]Y", "x", "[ ]z"}));
}

} // namespace
