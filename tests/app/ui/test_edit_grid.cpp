/*
 * Drives an EditGrid over a GridTable and checks what the model shows, what edits write back, and
 * how rows are copied, pasted, inserted and deleted. Row 0 and column 0 of the grid are the
 * headings, so the model cell (r, c) is the grid cell (r + 1, c + 1); the tests use both countings
 * side by side. Copied rows go through a RowClipboard that several views can share, while each
 * view remembers for itself whether it has copied. Questions and errors land in a ScriptedPrompt,
 * which takes its answers from a list and records what was shown.
 */
#include <QAction>
#include <QSignalSpy>
#include <QtTest>

#include "app/grid_ops.h"
#include "app/language_table.h"
#include "app/ui/edit_grid.h"
#include "support/scripted_prompt.h"

using namespace gw;

class TestEditGrid : public QObject {
    Q_OBJECT

private:
    // Four data rows, visible data columns 1..3 ("Enable" a "Y"/"N" check-box
    // column) and a hidden column 4.
    static GridTable mapGrid()
    {
        // Five rows are the heading row and four data rows. Four visible columns are the number
        // column 0 and the data columns 1 to 3, and the last argument adds hidden column 4.
        GridTable grid(5, 4, 1);
        const QStringList headings{"N", "Enable", "Address", "Mnemonic", "Hidden"};
        for (int c = 0; c < headings.size(); ++c)
            grid.setText(0, c, headings.at(c));
        grid.setCheckColumn(1);
        return grid;
    }

    // Skips the number column but includes the hidden one, so a comparison also shows whether an
    // operation touched hidden data.
    static QStringList rowTexts(const GridTable &grid, int row)
    {
        QStringList texts;
        for (int c = 1; c < grid.allColumnCount(); ++c)
            texts << grid.text(row, c);
        return texts;
    }

    // Writes from column 1 on, so the lists match those of rowTexts. A shorter list leaves the
    // remaining columns as they were.
    static void setRow(GridTable &grid, int row, const QStringList &texts)
    {
        for (int c = 1; c <= texts.size(); ++c)
            grid.setText(row, c, texts.at(c - 1));
    }

    // An action with an empty text is hidden, as insertMarkAndHiddenActions shows, so each of the
    // four gets a text here.
    static void offerAllActions(EditGrid &view)
    {
        view.setActionTexts("Delete Row", "Insert Row", "Copy Row", "Paste Row");
    }

private slots:
    void showsGridLayout()
    {
        GridTable grid = mapGrid();
        setRow(grid, 2, {"y", "10.0.0.1", "gw", "secret"});
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        EditGrid view(grid, clipboard, texts, prompt);
        QAbstractItemModel *model = view.model();

        QCOMPARE(model->rowCount(), 4);
        QCOMPARE(model->columnCount(), 4);
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("Address"));
        QCOMPARE(model->headerData(3, Qt::Vertical).toString(), QString("4"));
        QVERIFY(!view.isColumnHidden(2));
        QVERIFY(view.isColumnHidden(3));
        // Model cell (1, 1) is grid cell (2, 2), the address set above.
        QCOMPARE(model->data(model->index(1, 1)).toString(), QString("10.0.0.1"));
        // The "Y"/"N" column shows a box, read without regard to case.
        QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        QVERIFY(!model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));

        // Edits reach the grid; a toggled box writes its text.
        QSignalSpy changed(&view, &EditGrid::gridChanged);
        QVERIFY(model->setData(model->index(0, 2), "plant"));
        QVERIFY(model->setData(model->index(1, 0), int(Qt::Unchecked), Qt::CheckStateRole));
        QCOMPARE(grid.text(1, 3), QString("plant"));
        QCOMPARE(grid.text(2, 1), QString("N"));
        QCOMPARE(changed.count(), 2);
    }

    void copyThenPasteOnAnotherRow()
    {
        GridTable grid = mapGrid();
        setRow(grid, 1, {"Y", "10.0.0.1", "first", "h1"});
        setRow(grid, 2, {"N", "", "keep", "h2"});
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        EditGrid view(grid, clipboard, texts, prompt);
        offerAllActions(view);

        view.setCurrentGridRow(1);
        view.copyRowAction()->trigger();
        QVERIFY(view.doCopy());

        view.setCurrentGridRow(3);
        QSignalSpy changed(&view, &EditGrid::gridChanged);
        view.pasteRowAction()->trigger();
        // The hidden "h1" is not carried over in this mode, so column 4 stays blank. Row 3 was
        // blank before, which is why the paste asks nothing.
        QCOMPARE(rowTexts(grid, 3), (QStringList{"Y", "10.0.0.1", "first", ""}));
        QCOMPARE(changed.count(), 1);
        QVERIFY(prompt.shown.isEmpty());
        QCOMPARE(view.model()->data(view.model()->index(2, 1)).toString(), QString("10.0.0.1"));

        // A used row is overwritten only on Yes.
        prompt.answers = {false};
        view.setCurrentGridRow(2);
        view.pasteRowAction()->trigger();
        QCOMPARE(rowTexts(grid, 2), (QStringList{"N", "", "keep", "h2"}));
        QCOMPARE(prompt.shown, QStringList{"question: " + texts.text(1011)});
        QCOMPARE(view.currentGridRow(), 2);
    }

    void pasteNeedsCopyInThisGrid()
    {
        GridTable gridA = mapGrid(), gridB = mapGrid();
        setRow(gridA, 1, {"Y", "a-first", "", ""});
        setRow(gridA, 2, {"Y", "a-second", "", ""});
        setRow(gridB, 1, {"N", "b-first", "", ""});
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        // Both views share one clipboard, so what follows depends on each view's own copy flag and
        // not on the clipboard being filled.
        EditGrid a(gridA, clipboard, texts, prompt), b(gridB, clipboard, texts, prompt);
        offerAllActions(a);
        offerAllActions(b);

        a.setCurrentGridRow(1);
        a.copyRow();
        b.setCurrentGridRow(4);
        b.pasteRow();
        QCOMPARE(prompt.shown, QStringList{"error: " + texts.text(1013)});
        // The clipboard already holds a's row at this point, yet b refuses it and leaves its own
        // row blank.
        QCOMPARE(rowTexts(gridB, 4), (QStringList{"", "", "", ""}));

        // Once b has copied, it pastes whatever was copied last, here in a.
        b.setCurrentGridRow(1);
        b.copyRow();
        a.setCurrentGridRow(2);
        a.copyRow();
        b.setCurrentGridRow(4);
        b.pasteRow();
        QCOMPARE(rowTexts(gridB, 4), (QStringList{"Y", "a-second", "", ""}));

        // With the flag cleared the paste is refused again, although the clipboard is still
        // filled. That makes the second message, after the first refusal.
        b.setDoCopy(false);
        b.pasteRow();
        QCOMPARE(prompt.shown.size(), 2);
    }

    void checkBoxGridMovesStates()
    {
        GridTable grid(4, 3, 1); // Enable (real check state), Certificate, hidden column
        grid.setCheckColumn(1);
        for (int r = 1; r <= 3; ++r) {
            // Rows 1 and 3 are ticked and row 2 is not, so a state that fails to move with its row
            // shows up after the delete.
            grid.setChecked(r, 1, r != 2);
            grid.setText(r, 2, QString("cert%1").arg(r));
            grid.setText(r, 3, QString("h%1").arg(r));
        }
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        EditGrid view(grid, clipboard, texts, prompt);
        view.setRowOperations(EditGrid::RowOperations::CheckBoxes, true);
        view.setDeleteQuestion("Delete row ");
        offerAllActions(view);
        QAbstractItemModel *model = view.model();
        QCOMPARE(model->data(model->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // The first delete is answered No and must leave row 1 alone; the second is answered Yes.
        prompt.answers = {false, true};
        view.setCurrentGridRow(1);
        view.deleteRowAction()->trigger();
        QCOMPARE(grid.text(1, 2), QString("cert1"));
        view.deleteRowAction()->trigger();
        QCOMPARE(prompt.shown, (QStringList{"question: Delete row 1", "question: Delete row 1"}));
        // Rows 2 and 3 have moved up to 1 and 2, taking their box states and hidden texts along.
        // The last row has its text blanked, but its box is expected to stay ticked.
        QVERIFY(!grid.isChecked(1, 1));
        QCOMPARE(grid.text(1, 2), QString("cert2"));
        QCOMPARE(grid.text(2, 3), QString("h3"));
        QVERIFY(grid.isChecked(3, 1));
        QCOMPARE(grid.text(3, 2), QString());
        QCOMPARE(model->data(model->index(0, 0), Qt::CheckStateRole).toInt(), int(Qt::Unchecked));

        // Copy and paste carry the state and the hidden column.
        view.setCurrentGridRow(2);
        view.copyRowAction()->trigger();
        view.setCurrentGridRow(3);
        view.pasteRowAction()->trigger();
        QVERIFY(grid.isChecked(3, 1));
        QCOMPARE(grid.text(3, 2), QString("cert3"));
        QCOMPARE(grid.text(3, 3), QString("h3"));

        QVERIFY(model->setData(model->index(2, 0), int(Qt::Unchecked), Qt::CheckStateRole));
        QVERIFY(!grid.isChecked(3, 1));
        // In this mode the state is kept apart from the text, so unticking writes no "N" into the
        // cell.
        QCOMPARE(grid.text(3, 1), QString());
    }

    void shortcutsTakeTheOpenEditorsText()
    {
        GridTable grid = mapGrid();
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        EditGrid view(grid, clipboard, texts, prompt);
        offerAllActions(view);
        view.show();
        // The focus widget and the shortcuts below need an active window.
        QVERIFY(QTest::qWaitForWindowActive(&view));

        const QModelIndex address = view.model()->index(0, 1);
        view.setCurrentIndex(address);
        view.edit(address);
        QWidget *editor = QApplication::focusWidget();
        QVERIFY(editor && editor != &view);
        QTest::keyClicks(editor, "10.1.2.3");
        // The key goes to the cell editor while the typed text is still uncommitted. The copy has
        // to take that text into the grid first, or the clipboard would hold a blank address.
        QTest::keyClick(editor, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(view.doCopy());
        // Three texts, one for each visible data column; the hidden column is left out.
        QCOMPARE(clipboard.texts, (QStringList{"", "10.1.2.3", ""}));

        view.setCurrentGridRow(4);
        QTest::keyClick(&view, Qt::Key_V, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(rowTexts(grid, 4), (QStringList{"", "10.1.2.3", "", ""}));
        QTest::keyClick(&view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(rowTexts(grid, 4), (QStringList{"", "", "", ""}));
        // The paste and the delete worked on row 4, so the source row must still hold its address.
        QCOMPARE(grid.text(1, 2), QString("10.1.2.3"));
    }

    void insertMarkAndHiddenActions()
    {
        GridTable grid = mapGrid();
        setRow(grid, 1, {"Y", "a", "b", "c"});
        RowClipboard clipboard;
        LanguageTable texts;
        test::ScriptedPrompt prompt;
        EditGrid view(grid, clipboard, texts, prompt);
        view.setRowOperations(EditGrid::RowOperations::PlainInsertAllColumns, true);
        view.setActionTexts("Delete Row", "Insert Row", QString(), QString());
        QVERIFY(view.insertRowAction()->isVisible());
        QVERIFY(!view.copyRowAction()->isVisible());
        QVERIFY(!view.pasteRowAction()->isVisible());

        view.setCurrentGridRow(1);
        view.insertRowAction()->trigger();
        // The new row takes position 1 with "Y" in the check column and blanks elsewhere. The old
        // row moves down whole, hidden "c" included, and its number column reads 2.
        QCOMPARE(rowTexts(grid, 1), (QStringList{"Y", "", "", ""}));
        QCOMPARE(rowTexts(grid, 2), (QStringList{"Y", "a", "b", "c"}));
        QCOMPARE(grid.text(2, 0), QString("2"));
    }
};

QTEST_MAIN(TestEditGrid)
#include "test_edit_grid.moc"
