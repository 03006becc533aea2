/*
 * Drives the data offsets dialog through its widgets and compares the grids, the messages and the
 * DefOffset.xml it saves. Each test writes the project files into a temporary folder, and load()
 * reads them into the dialog. The slave grid chooses whose bytes the input and output grids show;
 * edits go through the grid models, the keyboard, a CSV file or the assign button. OK checks the
 * offsets of all slaves together before it writes the file, so a refused OK leaves the dialog
 * open.
 */
#include <QInputDialog>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/choice_delegate.h"
#include "profibus/ui/data_offsets_dialog.h"
#include "support/offsets_project.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;

class TestDataOffsetsDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        // The project folder and Net_Profi.xml are set up before the dialog is built. The network
        // has slave 3 with two input bytes and one output byte, and slave 5 with one and two.
        explicit Fixture(int variant = 4) : context(Variant::lookup(variant), home.path())
        {
            context.useProjectFolder(home.path());
            home.write("Net_Profi.xml", test::offsetsNetwork({{3, 2, 1}, {5, 1, 2}}));
            dialog = std::make_unique<DataOffsetsDialog>(context, prompt);
            slaves = test::child<QTableWidget>(dialog.get(), "slaveGrid");
            inputs = test::child<QTableView>(dialog.get(), "inputGrid");
            outputs = test::child<QTableView>(dialog.get(), "outputGrid");
        }
        // Columns 1 (Offset) and 2 (Mnemonic) follow the byte number, which
        // is the row heading.
        static void type(QTableView *grid, int row, int column, const QString &text)
        {
            QVERIFY(grid->model()->setData(grid->model()->index(row, column - 1), text));
        }
        static QString cell(QTableView *grid, int row, int column)
        {
            return grid->model()->index(row, column - 1).data().toString();
        }
        QStringList offeredPositions(QTableView *grid) const
        {
            // The cast is not checked at run time, so the Offset column of the grid must have a
            // ChoiceDelegate.
            return static_cast<ChoiceDelegate *>(grid->itemDelegateForColumn(0))->choices();
        }

        // The order matters: context is initialised from home.path(), and the dialog is built on
        // context and prompt. Being declared after them, it is also destroyed before them.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<DataOffsetsDialog> dialog;
        QTableWidget *slaves = nullptr;
        QTableView *inputs = nullptr;
        QTableView *outputs = nullptr;
    };

private slots:
    // The shown slave's bytes come from a CSV file, one row per byte; a file
    // of more rows than the slave has bytes changes nothing.
    void csvFileFillsTheShownBytes()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // The columns stand in the opposite order to the grid, so they have to be matched by their
        // headings. The second row has an empty mnemonic and still sets its offset.
        f.home.write("in.csv", "Mnemonic,Offset\r\nflow,7\r\n,8\r\n");
        QString chosen = f.home.file("in.csv");
        // The chooser captures the path by reference. Assigning to "chosen" later is enough to
        // redirect the next import or export.
        f.dialog->setCsvFileChooser([&chosen](bool) { return chosen; });
        test::click(f.dialog.get(), "importCsvButton");
        QCOMPARE(f.cell(f.inputs, 0, 1), QString("7"));
        QCOMPARE(f.cell(f.inputs, 0, 2), QString("flow"));
        QCOMPARE(f.cell(f.inputs, 1, 1), QString("8"));
        QVERIFY(f.prompt.shown.isEmpty());
        QVERIFY(f.dialog->hasChanges());

        // Three rows for a slave with two input bytes are refused as a whole. Byte 0 keeps its 7
        // and does not become 1.
        f.home.write("long.csv", "Offset\r\n1\r\n2\r\n3\r\n");
        chosen = f.home.file("long.csv");
        test::click(f.dialog.get(), "importCsvButton");
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].contains("holds at most 2"), qPrintable(f.prompt.shown[0]));
        QCOMPARE(f.cell(f.inputs, 0, 1), QString("7"));

        chosen = f.home.file("out.csv");
        test::click(f.dialog.get(), "exportCsvButton");
        QVERIFY2(f.home.read("out.csv").endsWith("\r\n7,flow\r\n8,\r\n"), f.home.read("out.csv").constData());
        f.dialog->reject();
    }

    void okWritesTheOffsetsOfEverySlave()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.slaves->rowCount(), 2);
        QCOMPARE(f.slaves->item(1, 3)->text(), QString("IO 5")); // stored "\"IO 5\"", shown without quotes
        QCOMPARE(f.slaves->horizontalHeaderItem(1)->text(), QString("Num Byte IN"));
        QCOMPARE(f.dialog->shownSlave(), 0);
        QCOMPARE(f.inputs->model()->rowCount(), 2);
        QCOMPARE(f.inputs->model()->headerData(0, Qt::Horizontal).toString(), QString("Offset"));
        QCOMPARE(f.inputs->model()->headerData(1, Qt::Vertical).toString(), QString("1")); // bytes count from 0
        QCOMPARE(test::child<QLabel>(f.dialog.get(), "positionHintLabel")->text(),
                 QString("Select the position in the EtherNet/IP array of the PROFIBUS bytes."));

        // Changing the current row swaps the contents of both byte grids to the other slave, so
        // the row counts go from 2 and 1 to 1 and 2.
        f.slaves->setCurrentCell(1, 0);
        QCOMPARE(f.dialog->shownSlave(), 1);
        QCOMPARE(f.inputs->model()->rowCount(), 1);
        QCOMPARE(f.outputs->model()->rowCount(), 2);
        Fixture::type(f.inputs, 0, 1, "7");
        // The same position 7 is used for an input and an output byte of this slave. Inputs and
        // outputs are checked apart, so this is no clash.
        Fixture::type(f.outputs, 1, 1, "7");
        Fixture::type(f.outputs, 1, 2, "Valve");

        // The bytes of the second slave stay while the first one is edited.
        f.slaves->setCurrentCell(0, 0);
        Fixture::type(f.inputs, 1, 1, "8");
        f.slaves->setCurrentCell(1, 0);
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString("7"));

        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        // The file lists both slaves with all their bytes, and untouched ones are written as
        // "None". Comparing the whole text also fixes the order of elements and attributes.
        QCOMPARE(f.home.read("DefOffset.xml"),
                 QByteArray("<Define_Offset><Nodo_DNET ID=\"3\"><ByteIN><row Offset=\"None\" Mnemonic=\"\"/>"
                            "<row Offset=\"8\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"None\" Mnemonic=\"\"/>"
                            "</ByteOUT></Nodo_DNET><Nodo_DNET ID=\"5\"><ByteIN><row Offset=\"7\" Mnemonic=\"\"/></ByteIN>"
                            "<ByteOUT><row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"7\" Mnemonic=\"Valve\"/></ByteOUT>"
                            "</Nodo_DNET></Define_Offset>"));
    }

    void aClashKeepsTheDialogOpenAndCancelWritesNothing()
    {
        Fixture f(5);
        // Slave 3 already holds position 4 for its first input byte. The clash typed below is thus
        // between two slaves, one of them not shown at that moment.
        f.home.write("DefOffset.xml",
                     test::offsetsFile({test::offsetsNode(3, {"4", "None"}, {}), test::offsetsNode(5, {"None"}, {})}));
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString("4"));
        f.slaves->setCurrentCell(1, 0);
        Fixture::type(f.inputs, 0, 1, "4");
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Error in ByteIN! The same byte of DeviceNet is used in two bytes PROFIBUS.\n\r"
                              "(First ID = 3 Byte = 0, Second ID = 5 Byte = 0, position 4)"}));
        QVERIFY(f.dialog->isVisible());
        // Read after the refused OK, so the comparison at the end is about Cancel and the edit to
        // 5 that it must throw away.
        const QByteArray before = f.home.read("DefOffset.xml");
        Fixture::type(f.inputs, 0, 1, "5");
        test::click(f.dialog.get(), "cancelButton");
        QCOMPARE(f.home.read("DefOffset.xml"), before);
    }

    // Assign Consecutively, undone by Ctrl+Z; an offset past the array set
    // in Set Communication is saved only when the user says so.
    void assignedAndPastArrayOffsets()
    {
        Fixture f;
        // With three input bytes the array has positions 0 to 2. The stored offset 5 of slave 5
        // lies past that, but it is loaded as it is and questioned only on OK.
        f.home.write("pargen.xml", "<Par_Gen><Num_Byte_IN>3</Num_Byte_IN><Num_Byte_OUT>3</Num_Byte_OUT></Par_Gen>");
        f.home.write("DefOffset.xml",
                     test::offsetsFile({test::offsetsNode(3, {"None", "None"}, {}), test::offsetsNode(5, {"5"}, {})}));
        QVERIFY(f.dialog->load());
        f.dialog->show();
        const auto assignFrom = [&f](int start) {
            // The click does not return while the input dialog is open. The second function
            // therefore runs during the modal loop, finds the dialog as the active modal widget
            // and answers it.
            test::whileModal([&f] { test::click(f.dialog.get(), "assignButton"); },
                             [start] {
                auto *input = qobject_cast<QInputDialog *>(QApplication::activeModalWidget());
                QVERIFY(input);
                input->setIntValue(start);
                input->accept();
            });
        };
        // Two bytes from position 2 would need 2 and 3. The whole assignment is refused, so byte 0
        // stays "None" and does not get the position that was still free.
        assignFrom(2);
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: 2 bytes from position 2 would end at position 3; the array has positions 0 to 2"}));
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString("None"));
        assignFrom(1);
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString("1"));
        QCOMPARE(Fixture::cell(f.inputs, 1, 1), QString("2"));
        f.inputs->setFocus();
        QTest::keyClick(f.inputs, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Fixture::cell(f.inputs, 1, 1), QString("None"));
        QTest::keyClick(f.inputs, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(Fixture::cell(f.inputs, 1, 1), QString("2"));

        // The prompt keeps collecting, so the refused assignment is cleared before the question is
        // compared. Answering no keeps the dialog open; the second OK, answered yes, saves the
        // offset 5 as well.
        f.prompt.shown.clear();
        f.prompt.answers = {false};
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown,
                 QStringList({"question: These bytes lie past the arrays set in Set Communication, so the other side "
                              "never sees them:\nslave 5, input byte 0: the offset 5 is past the input array of 3 "
                              "bytes set in Set Communication\n\nSave the offsets as they are?"}));
        QVERIFY(f.dialog->isVisible());
        f.prompt.answers = {true};
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.home.read("DefOffset.xml").contains("<row Offset=\"2\" Mnemonic=\"\"/>"));
    }

    // The byte grids take the keyboard as a spreadsheet does; a cleared
    // Offset is "None".
    void keyboardEditsTheBytes()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // Keyboard focus needs an active window. Without this wait the focus widget used below
        // might not be the cell editor.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.inputs->setFocus();
        f.inputs->setCurrentIndex(f.inputs->model()->index(0, 0));
        QTest::keyClicks(f.inputs, "7");
        // Typing 7 opens an editor in the cell, and that editor now has the focus, so Return goes
        // to it and not to the grid. Return also moves on to the next byte.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString("7"));
        QCOMPARE(f.inputs->currentIndex().row(), 1);
        f.inputs->setCurrentIndex(f.inputs->model()->index(0, 0));
        QTest::keyClick(f.inputs, Qt::Key_Delete);
        // The cleared cell is shown empty, and only the saved file turns it into "None".
        QCOMPARE(Fixture::cell(f.inputs, 0, 1), QString());
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.home.read("DefOffset.xml")
                    .startsWith("<Define_Offset><Nodo_DNET ID=\"3\"><ByteIN><row "
                                "Offset=\"None\" Mnemonic=\"\"/>"));
    }

    void choiceListsFollowTheArraySizes()
    {
        Fixture f(10);
        QVERIFY(f.dialog->load());
        // The 456 entries are "None" and the positions 0 to 454. This is the full list offered
        // while no array sizes are set.
        QCOMPARE(f.offeredPositions(f.inputs).size(), 456);
        QCOMPARE(f.offeredPositions(f.inputs).first(), QString("None"));
        QCOMPARE(f.offeredPositions(f.inputs).last(), QString("454"));
        QVERIFY(test::child<QLabel>(f.dialog.get(), "sizeHintLabel")->isHidden());

        // Loading again picks up the sizes. 30 input bytes end the list at 29, while 900 is more
        // than the full list holds, so the outputs still end at 454.
        f.home.write("pargen.xml",
                     "<Par_Gen><DN_Num_Byte_IN>30</DN_Num_Byte_IN><DN_Num_Byte_OUT>900</DN_Num_Byte_OUT></Par_Gen>");
        QVERIFY(f.dialog->load());
        QCOMPARE(f.offeredPositions(f.inputs).last(), QString("29"));
        QCOMPARE(f.offeredPositions(f.outputs).last(), QString("454"));
        // The dialog is never shown in this test, so isVisible() would be false either way.
        // isHidden() tells whether the label itself was hidden.
        QVERIFY(!test::child<QLabel>(f.dialog.get(), "sizeHintLabel")->isHidden());
    }

    void anUnreadableNetworkDoesNotOpen()
    {
        Fixture f;
        f.home.write("Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>3</ID></Device></NETWORK_PROFIBUS>");
        f.home.write("DefOffset.xml", "<Define_Offset/>");
        // execute() must give up before it opens the dialog, or the test would hang in the modal
        // loop. The device has no Num_Inp, and the offsets file must stay untouched.
        QVERIFY(!f.dialog->execute());
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Net_Profi.xml, slave 1 (address 3): the element Num_Inp is missing"}));
        QCOMPARE(f.home.read("DefOffset.xml"), QByteArray("<Define_Offset/>"));
    }
};

// The Q_OBJECT class is declared in this source file, so the .moc include has to follow it;
// without that include its meta-object would be undefined at link time.
QTEST_MAIN(TestDataOffsetsDialog)
#include "test_data_offsets_dialog.moc"
