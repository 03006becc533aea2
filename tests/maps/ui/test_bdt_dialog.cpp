/*
 * Exercises the broadcast distribution table dialog through its grid, its buttons and a CSV
 * import, and checks the results in BACnet_BDT.xml and in the recorded prompts. A Fixture gives a
 * test its own temporary home, context, scripted prompt and dialog. The usual course is load(),
 * show(), edits, then OK or Cancel; calling load() again on the same dialog stands for a new
 * opening, which rereads the file and drops earlier edits and the copied row. Answers to questions
 * are queued before the action that raises them.
 */
#include <QPushButton>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "maps/ui/bdt_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

using namespace gw;

class TestBdtDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : context(Variant::lookup(7), home.path())
        {
            context.useProjectFolder(home.path());
            dialog = std::make_unique<BdtDialog>(context, prompt);
            grid = dialog->findChild<EditGrid *>("bdtGrid");
        }
        void click(const char *button) const { dialog->findChild<QPushButton *>(button)->click(); }
        // Row and column count from 1 as in the dialog's messages, so type(1, 2, ...) writes to
        // model index (0, 1), the IP address.
        void type(int row, int column, const QString &text) const
        {
            grid->model()->setData(grid->model()->index(row - 1, column - 1), text);
        }
        // Reads through the dialog's own grid data, not through the view, with the same numbering
        // from 1 as type().
        QString cell(int row, int column) const { return dialog->grid().text(row, column); }

        // The context takes home.path() in its constructor, so home must be declared before it.
        // The dialog is declared after context and prompt and is therefore destroyed before them.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<BdtDialog> dialog;
        EditGrid *grid = nullptr;
    };

private slots:
    void firstOkWritesTheTypedRows()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.grid->model()->headerData(1, Qt::Horizontal).toString(), QString("IP Address"));
        QCOMPARE(f.grid->model()->headerData(0, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Enable/Disable the Row with the Broadcast Distribution Rule"));
        // Model row 9 is grid row 10: with no file present even this row starts enabled.
        QCOMPARE(f.grid->model()->index(9, 0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        f.type(1, 2, "192.168.1.10");
        f.type(1, 3, "255.255.255.0");
        f.type(1, 4, "47808");
        f.type(1, 5, "Main BBMD");
        // Disabling a row does not remove it. Row 1 is still saved, with Enable="N", because its
        // other cells are filled, while the rows that are only ticked are left out of the file.
        f.grid->model()->setData(f.grid->model()->index(0, 0), Qt::Unchecked, Qt::CheckStateRole);
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        QCOMPARE(f.home.read("BACnet_BDT.xml"),
                 QByteArray("<BACnet_BDT><row Enable=\"N\" IP_Address=\"192.168.1.10\" SubNet_Mask=\"255.255.255.0\" "
                            "Port=\"47808\" Mnemonic=\"Main BBMD\"/></BACnet_BDT><!--SW_VERSION = 1.201-->"));
    }

    // A CSV file fills the table; OK writes it as typed rows would be.
    void csvFileFillsTheTableAndOkSavesIt()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // The CSV puts Port before SubNet_Mask, the reverse of the grid, and has no Enable or
        // Mnemonic column. The saved file shows that values are placed by heading, that imported
        // rows are enabled and that the mnemonic stays empty. The second address ends in 300,
        // beyond the 255 an octet can hold.
        f.home.write("bbmd.csv", "IP Address,Port,SubNet_Mask\r\n192.168.1.10,47808,255.255.255.0\r\n"
                                 "192.168.1.300,47808,255.255.255.0\r\n");
        // Replaces the file picker, which would otherwise wait for a user. The lambda holds a
        // reference to f, so it must not be called after this test's Fixture is gone.
        f.dialog->setCsvFileChooser([&f](bool) { return f.home.file("bbmd.csv"); });
        f.click("importCsvButton");
        QCOMPARE(f.cell(1, 2), QString("192.168.1.10"));
        QCOMPARE(f.prompt.shown.size(), 1);
        // A bad row does not stop the import; it only gives a warning. Just the beginning is
        // compared, because the details of the failed checks follow it.
        QVERIFY2(f.prompt.shown[0].startsWith("warning: These rows do not pass the checks of OK yet:\nError"),
                 qPrintable(f.prompt.shown[0]));
        // Correcting the last octet of row 2 is all that OK still needs. The prompt is emptied
        // next, so the import warning does not linger in the record.
        f.type(2, 2, "192.168.1.30");
        f.prompt.shown.clear();
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.home.read("BACnet_BDT.xml"),
                 QByteArray("<BACnet_BDT><row Enable=\"Y\" IP_Address=\"192.168.1.10\" SubNet_Mask=\"255.255.255.0\" "
                            "Port=\"47808\" Mnemonic=\"\"/><row Enable=\"Y\" IP_Address=\"192.168.1.30\" "
                            "SubNet_Mask=\"255.255.255.0\" Port=\"47808\" Mnemonic=\"\"/></BACnet_BDT>"
                            "<!--SW_VERSION = 1.201-->"));
    }

    // Esc, Cancel and the close button ask before typed rows are dropped;
    // untouched, the dialog closes at once.
    void cancelAsksBeforeDroppingTypedRows()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.click("cancelButton");
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.prompt.shown.isEmpty());

        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.type(1, 2, "192.168.1.10");
        // false answers No to leaving without saving. The answer is set again before the Cancel
        // and close attempts that follow, since each way out has to ask its own question.
        f.prompt.answers = {false};
        // The key goes to the grid, where the user's focus would be, and still has to end up as a
        // request to close the dialog.
        QTest::keyClick(f.grid, Qt::Key_Escape);
        QCOMPARE(f.prompt.shown, QStringList({"question: Do you want to exit without saving changes?"}));
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.cell(1, 2), QString("192.168.1.10"));
        f.prompt.answers = {false};
        f.click("cancelButton");
        QVERIFY(f.dialog->isVisible());
        f.prompt.answers = {false};
        f.dialog->close();
        QVERIFY(f.dialog->isVisible());
        f.prompt.answers = {true};
        f.click("cancelButton");
        QVERIFY(!f.dialog->isVisible());
        // Four questions in all: Escape, Cancel, the close button, and the last Cancel that was
        // answered with Yes.
        QCOMPARE(f.prompt.shown.size(), 4);
        QVERIFY(!QFile::exists(f.home.file("BACnet_BDT.xml")));

        // Opened again, the file's rows are the unchanged state.
        f.prompt.shown.clear();
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.click("cancelButton");
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void failedCheckKeepsTheDialogOpenAndTheFile()
    {
        Fixture f;
        f.home.write("BACnet_BDT.xml",
                     "<BACnet_BDT><row IP_Address=\"10.0.0.1\" SubNet_Mask=\"255.0.0.0\" Port=\"1\"/></BACnet_BDT>");
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.cell(1, 1), QString("Y")); // no Enable in the file
        // Row 2 stays empty on purpose. The error must name row 3, the position in the grid, and
        // not the second filled row.
        f.type(3, 2, "10.0.0.300");
        f.click("okButton");
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Error row 3!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"}));
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!f.home.read("BACnet_BDT.xml").contains("300"));

        // Cancel drops the edit: the next opening shows the file again.
        f.click("cancelButton");
        QVERIFY(f.dialog->load());
        QVERIFY(f.cell(3, 2).isEmpty());
    }

    void rowButtonsActOnTheCurrentRow()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.type(1, 2, "10.0.0.1");
        f.type(1, 5, "one");
        f.grid->setCurrentGridRow(2);
        f.click("pasteRowButton"); // nothing copied since the dialog opened
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!!! Copy a valid row before Paste it"}));
        f.grid->setCurrentGridRow(1);
        f.click("copyRowButton");
        f.grid->setCurrentGridRow(3);
        f.click("pasteRowButton");
        QCOMPARE(f.cell(3, 5), QString("one"));
        // Insert works at the current row, 3, so the row pasted there moves down to 4. The new row
        // is blank including its Enable cell.
        f.click("insertRowButton");
        QVERIFY(f.cell(3, 1).isEmpty());
        QCOMPARE(f.cell(4, 2), QString("10.0.0.1"));
        f.prompt.shown.clear();
        f.prompt.answers = {true};
        // Removing the blank row 3 pulls row 4 back up, which is why the address is found in row 3
        // again.
        f.click("deleteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"question: Are you sure to delete the Row number 3"}));
        QCOMPARE(f.cell(3, 2), QString("10.0.0.1"));

        // A new opening forgets the copy.
        QVERIFY(f.dialog->load());
        f.prompt.shown.clear();
        f.grid->setCurrentGridRow(2);
        f.click("pasteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!!! Copy a valid row before Paste it"}));
    }

    void unreadableOrOverfullFileKeepsTheDialogClosed()
    {
        // Two ways to be refused: the first text breaks off inside a tag, the second is
        // well-formed but holds eleven rows.
        const QByteArray files[] = {"<BACnet_BDT><row", QByteArray("<BACnet_BDT>")
                                                            + QByteArray("<row IP_Address=\"1.1.1.1\"/>").repeated(11)
                                                            + "</BACnet_BDT>"};
        for (const QByteArray &bytes : files) {
            // A fresh Fixture for each file keeps the prompt count at one and stops the first file
            // from affecting the second.
            Fixture f;
            f.home.write("BACnet_BDT.xml", bytes);
            QVERIFY(!f.dialog->load());
            QCOMPARE(f.prompt.shown.size(), 1);
            QVERIFY(f.prompt.shown[0].startsWith("error: ") && f.prompt.shown[0].contains("BACnet_BDT.xml"));
            QCOMPARE(f.home.read("BACnet_BDT.xml"), bytes);
        }
    }
};

QTEST_MAIN(TestBdtDialog)
#include "test_bdt_dialog.moc"
