/*
 * Checks the IEC 61850 variables dialog by typing into its grid, choosing from the cell editors'
 * lists and using the row buttons, then comparing IEC61850_Variables.xml and the recorded prompts.
 * The Fixture's helpers cover the three kinds of cell: type() for text, check() for boxes and
 * choose() for list entries, all with rows and columns counted from 1. A test calls load() first,
 * and a second load() on the same dialog stands for opening it again. What is saved is compared as
 * whole bytes.
 */
#include <QComboBox>
#include <QPushButton>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "maps/iec61850_variables.h"
#include "maps/ui/iec61850_variables_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using namespace gw::iec61850;

class TestIec61850VariablesDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : context(Variant::lookup(14), home.path())
        {
            context.useProjectFolder(home.path());
            dialog = std::make_unique<Iec61850VariablesDialog>(context, prompt);
            grid = test::child<EditGrid>(dialog.get(), "variablesGrid");
        }
        // Converts the numbering from 1, shared by the column constants and the messages, to the
        // model's numbering from 0. The other helpers that write cells go through here.
        QModelIndex index(int row, int column) const { return grid->model()->index(row - 1, column - 1); }
        void type(int row, int column, const QString &text) const { grid->model()->setData(index(row, column), text); }
        void check(int row, int column, bool on) const
        {
            grid->model()->setData(index(row, column), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        // Picks an entry of a column's choice list as the user does.
        void choose(int row, int column, const QString &entry) const
        {
            grid->setCurrentIndex(index(row, column));
            grid->edit(index(row, column));
            auto *combo = grid->viewport()->findChild<QComboBox *>();
            // A failing QVERIFY normally returns from this helper only; the calling test carries
            // on and may report further failures.
            QVERIFY(combo);
            const int i = combo->findText(entry);
            QVERIFY(i >= 0);
            combo->setCurrentIndex(i);
            // setCurrentIndex() does not emit activated(), which Qt sends only for a choice made
            // by the user, so the signal is raised by hand to imitate one.
            emit combo->activated(i);
            // The closed editor goes away before the next one opens.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QString cell(int row, int column) const { return dialog->grid().text(row, column); }

        // home precedes context because the context's constructor needs its path; the dialog comes
        // after both and the prompt, so it is destroyed before them.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<Iec61850VariablesDialog> dialog;
        EditGrid *grid = nullptr;
    };

private slots:
    void twoVariablesTypedAreWritten()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.dialog->windowTitle(), QString("Set Variables Access for IEC61850"));
        QCOMPARE(f.grid->model()->rowCount(), 512);
        // The length is hidden from the user and never typed here, yet both saved rows carry
        // Length="4".
        QVERIFY(f.grid->isColumnHidden(LengthColumn - 1));
        QCOMPARE(f.grid->model()->headerData(StartBitColumn - 1, Qt::Horizontal).toString(), QString("Start Bit"));
        QCOMPARE(f.grid->model()->headerData(TypeColumn - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Select the Type of IEC61850 Variable (Int or Float)"));
        QCOMPARE(f.grid->model()->headerData(LengthColumn - 1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Insert the Length in Byte of IEC61850 Variable (Fixed to 4)"));
        QCOMPARE(f.index(1, EnableColumn).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        f.type(1, NameColumn, "Level");
        f.choose(1, TypeColumn, "Float");
        f.type(1, PositionColumn, "12");
        f.choose(1, ConversionColumn, "Int to Float");
        // The decimal comma is kept exactly as typed: the file gets "0,5", not "0.5".
        f.type(1, FactorColumn, "0,5"); // the factor list is editable
        f.check(1, ReadOnlyColumn, true);
        f.type(2, NameColumn, "Alarm");
        f.choose(2, TypeColumn, "Digital (Bit)");
        f.type(2, PositionColumn, "30");
        // Row 2 is a single bit and gets a start bit. Row 1, a Float, leaves the cell empty and
        // still passes the checks of OK.
        f.choose(2, StartBitColumn, "7");
        f.choose(2, ConversionColumn, "None");
        f.choose(2, FactorColumn, "None");
        f.type(2, MnemonicColumn, "Door open");
        // A disabled row is still written, with Enable="N". ReadOnly was never touched in this row
        // and is saved as an empty value, in contrast to the "Y" of row 1.
        f.check(2, EnableColumn, false);
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown, QStringList());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.home.read("IEC61850_Variables.xml"),
                 QByteArray("<IEC61850_Variables>"
                            "<row Enable=\"Y\" Name=\"Level\" Type=\"Float\" Length=\"4\" ReadOnly=\"Y\" Position=\"12\" "
                            "StartBit=\"\" Conversion=\"Int to Float\" MultiplicationFactor=\"0,5\" Mnemonic=\"\"/>"
                            "<row Enable=\"N\" Name=\"Alarm\" Type=\"Digital (Bit)\" Length=\"4\" ReadOnly=\"\" "
                            "Position=\"30\" StartBit=\"7\" Conversion=\"None\" MultiplicationFactor=\"None\" "
                            "Mnemonic=\"Door open\"/>"
                            "</IEC61850_Variables><!--SW_VERSION = 1.000-->"));
    }

    void failedCheckKeepsTheDialogOpenAndTheFile()
    {
        Fixture f;
        // Enable and ReadOnly are absent here, to show what they default to on loading: enabled
        // and not read-only.
        const QByteArray saved = "<IEC61850_Variables><row Name=\"Level\" Type=\"Int\" Position=\"1\" "
                                 "Conversion=\"None\" MultiplicationFactor=\"None\"/></IEC61850_Variables>";
        f.home.write("IEC61850_Variables.xml", saved);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.cell(1, EnableColumn), QString("Y"));
        QCOMPARE(f.cell(1, ReadOnlyColumn), QString("N"));
        // One past the highest position allowed: 1437 would pass, 1438 must not.
        f.type(1, PositionColumn, "1438");
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error row 1!! Position must be between 0 and 1437"}));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.home.read("IEC61850_Variables.xml"), saved);

        // Cancel followed by load() brings back position 1 from the file, so the rejected 1438
        // survives neither on disk nor in the grid.
        test::click(f.dialog.get(), "cancelButton");
        QVERIFY(f.dialog->load());
        QCOMPARE(f.cell(1, PositionColumn), QString("1"));
    }

    void rowButtonsActOnTheCurrentRow()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.type(1, NameColumn, "Level");
        f.type(1, PositionColumn, "4");
        // Row 2 is current and nothing has been copied since load(), so Paste must refuse and
        // leave the rows alone.
        f.grid->setCurrentGridRow(2);
        test::click(f.dialog.get(), "pasteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!!! Copy a valid row before Paste it"}));

        f.grid->setCurrentGridRow(1);
        test::click(f.dialog.get(), "copyRowButton");
        f.grid->setCurrentGridRow(3);
        test::click(f.dialog.get(), "pasteRowButton");
        QCOMPARE(f.cell(3, NameColumn), QString("Level"));

        // Insert marks the new row enabled and clears the rest of it.
        f.check(1, EnableColumn, false);
        f.grid->setCurrentGridRow(1);
        test::click(f.dialog.get(), "insertRowButton");
        QCOMPARE(f.cell(1, EnableColumn), QString("Y"));
        QVERIFY(f.cell(1, NameColumn).isEmpty());
        // The former row 1 has moved down to row 2 and kept its cleared Enable box, so the tick in
        // row 1 belongs to the new row and is not left over from the old one.
        QCOMPARE(f.cell(2, EnableColumn), QString("N"));
        QCOMPARE(f.cell(2, NameColumn), QString("Level"));

        f.prompt.shown.clear();
        // Answers are used up in order: the first Delete gets No, the second Yes. Both ask about
        // row 1, since the refused one changes nothing.
        f.prompt.answers = {false, true};
        test::click(f.dialog.get(), "deleteRowButton");
        QCOMPARE(f.cell(1, NameColumn), QString()); // No: kept
        test::click(f.dialog.get(), "deleteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"question: Are you sure to delete the Row number 1",
                                              "question: Are you sure to delete the Row number 1"}));
        // With the blank row gone, "Level" moves from row 2 back to row 1.
        QCOMPARE(f.cell(1, NameColumn), QString("Level"));
    }
};

QTEST_MAIN(TestIec61850VariablesDialog)
#include "test_iec61850_variables_dialog.moc"
