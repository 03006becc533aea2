/*
 * Drives the BACnet access dialog the way a user does, through cells, choice lists, buttons and
 * keys, and checks the resulting cells, rules, files and messages. A Fixture puts one dialog over
 * a temporary project, with a scripted prompt that answers its questions and records what it
 * shows. Edit mode works on the rules of one slave, which the caller fetches afterwards, while
 * view mode shows the rows stored in the project. The unit picker blocks while it is open, so its
 * steps are queued on a timer before the double-click that opens it.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "maps/ui/engineering_unit_dialog.h"
#include "profibus/network.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"

using namespace gw;
using C = BacnetAccessDialog::Column;

// Qt Test runs each private slot as a test, so helpers have to stay out of that section. The slots
// share no state, as each builds its own Fixture.
class TestBacnetAccessDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : context(Variant::lookup(7), home.path())
        {
            // The project folder is set before the dialog is built on the context. The two grids
            // are found by object name, so renaming one in the dialog leaves a null pointer here.
            context.useProjectFolder(home.path());
            dialog = std::make_unique<BacnetAccessDialog>(context, prompt);
            read = dialog->findChild<EditGrid *>("readObjectsGrid");
            write = dialog->findChild<EditGrid *>("writeObjectsGrid");
        }
        // Rows and columns count from 1 here, as in the Column values and the messages, while the
        // model counts from 0: row 1 is model row 0.
        static QModelIndex at(EditGrid *grid, int row, int column) { return grid->model()->index(row - 1, column - 1); }
        static void type(EditGrid *grid, int row, int column, const QString &text)
        {
            // Writes straight to the model, so no editor opens and the view's edit triggers do not
            // apply.
            grid->model()->setData(at(grid, row, column), text);
        }
        static QString cell(EditGrid *grid, int row, int column)
        {
            return at(grid, row, column).data(Qt::EditRole).toString();
        }
        QPushButton *button(const char *name) const { return dialog->findChild<QPushButton *>(name); }

        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        // Declared after the folder, context and prompt so that it is destroyed before them, as it
        // was built with the context and the prompt. The grid pointers below belong to the dialog
        // and are not deleted here.
        std::unique_ptr<BacnetAccessDialog> dialog;
        EditGrid *read = nullptr;
        EditGrid *write = nullptr;
    };

    static Slave slave()
    {
        Slave d;
        d.address = 5;
        // Several tests rest on these lengths: input bytes run from 0 to 11 and output bytes from
        // 0 to 3. The rule below covers input bytes 0 and 1.
        d.inputLength = 12;
        d.outputLength = 4;
        BacnetObjectRule r;
        r.objectType = "Analog Input";
        r.engineeringUnit = "62";
        r.position = "0";
        r.length = "2";
        r.mnemonic = "Boiler";
        d.bacnetReadRules = {r};
        return d;
    }

    // Chooses a text in the choice list the delegate opens on the cell.
    static void choose(EditGrid *grid, int row, int column, const QString &text)
    {
        const QModelIndex index = Fixture::at(grid, row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        // Takes the first combo box below the viewport, which is the right one only if no earlier
        // editor is left there. That is why this helper ends by running the deferred deletes.
        auto *combo = grid->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        const int i = combo->findText(text);
        QVERIFY2(i >= 0, qPrintable(text));
        // Setting the index from code does not emit activated, which Qt reserves for a choice by
        // the user, so the signal is sent by hand.
        combo->setCurrentIndex(i);
        emit combo->activated(i);
        // The closed editor goes only when deferred deletes run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

private slots:
    void editModeMapsObjectsOntoTheSlaveAndTheNetworkSavesThem()
    {
        Fixture f;
        Slave d = slave();
        QVERIFY(f.dialog->openEdit(d));
        f.dialog->show();
        // With a single slave in edit mode the address column would repeat itself. The -1 turns
        // the Column value into a model column.
        QVERIFY(f.read->isColumnHidden(C::SlaveAddressColumn - 1));
        QVERIFY(f.button("cancelButton")->isVisible());
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("Boiler"));
        QCOMPARE(f.cell(f.read, 2, C::NumberColumn), QString()); // column 0 is the row heading
        QCOMPARE(f.read->model()->headerData(1, Qt::Vertical).toString(), QString("2"));

        f.dialog->findChild<QTabWidget *>()->setCurrentIndex(1);
        choose(f.write, 1, C::ObjectTypeColumn, "Binary Out");
        // Nothing was typed here: choosing the type filled in its length.
        QCOMPARE(f.cell(f.write, 1, C::LengthColumn), QString("1"));
        choose(f.write, 1, C::PositionColumn, "3");
        choose(f.write, 1, C::StartBitColumn, "7");
        f.type(f.write, 1, C::EngineeringUnitColumn, "95");
        f.type(f.write, 1, C::MnemonicColumn, "Pump");
        f.write->model()->setData(f.at(f.write, 1, C::SwapColumn), Qt::Checked, Qt::CheckStateRole);
        // The position list ends at the slave's last output byte.
        f.write->edit(f.at(f.write, 2, C::PositionColumn));
        auto *positions = f.write->viewport()->findChild<QComboBox *>();
        QVERIFY(positions);
        // Four output bytes give the positions 0 to 3, offered even though row 2 has no object
        // type yet.
        QCOMPARE(positions->count(), 4);
        // Escape closes the list without a choice, so row 2 stays empty and adds no rule.
        QTest::keyClick(positions, Qt::Key_Escape);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

        f.button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        // The rules chosen in the dialog are copied into the slave here, and saving the network is
        // what writes them to the map file.
        d.bacnetReadRules = f.dialog->readRules();
        d.bacnetWriteRules = f.dialog->writeRules();

        ProfibusNetwork network;
        network.slaves = {d};
        QVERIFY(network.save(f.context.files, f.context.variant));
        // An unset start bit is written as an empty Bit and a checked Swap as "Y". The address 5
        // comes from the slave, as it was typed in no cell.
        QCOMPARE(f.home.read("BACnet_SetAccess.xml"),
                 QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                            "ID_PROFIBUS=\"5\" Position=\"0\" Bit=\"\" Length=\"2\" Swap=\"N\" Mnemonic=\"Boiler\"/>"
                            "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Binary Out\" Eng_Unit=\"95\" "
                            "ID_PROFIBUS=\"5\" Position=\"3\" Bit=\"7\" Length=\"1\" Swap=\"Y\" Mnemonic=\"Pump\"/>"
                            "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.201-->"));

        // View mode from the main window shows the same rows, read-only.
        QVERIFY(f.dialog->openView());
        f.dialog->show();
        QVERIFY(!f.read->isColumnHidden(C::SlaveAddressColumn - 1));
        QVERIFY(!f.button("cancelButton")->isVisible());
        QVERIFY(!f.button("deleteRowButton")->isVisible());
        QCOMPARE(f.read->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(f.dialog->findChild<QTabWidget *>()->currentIndex(), 0);
        QCOMPARE(f.cell(f.write, 1, C::SlaveAddressColumn), QString("5"));
        QCOMPARE(f.cell(f.write, 1, C::StartBitColumn), QString("7"));
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("Boiler"));
        // Setting the model directly gets past the disabled triggers. Even so, OK in view mode
        // must not write the text to the map file.
        f.type(f.read, 1, C::MnemonicColumn, "changed");
        f.button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.home.read("BACnet_SetAccess.xml").contains("Boiler"));
    }

    void failedCheckLeavesTheListsAlone()
    {
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        // Row 2 stays blank, yet the message has to say row 3, the number the user sees beside the
        // row. A length of 9 is one more than this type allows.
        f.type(f.read, 3, C::ObjectTypeColumn, "Large Analog Value");
        f.type(f.read, 3, C::EngineeringUnitColumn, "1");
        f.type(f.read, 3, C::PositionColumn, "0");
        f.type(f.read, 3, C::LengthColumn, "9");
        f.button("okButton")->click();
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Error row 3!! [BACnet in Read] Length with variable \"Large Analog Value\" "
                              "must be between 1 and 8"}));
        QVERIFY(f.dialog->isVisible());

        // The gap in row 2 does not drop row 3.
        f.type(f.read, 3, C::LengthColumn, "8");
        f.button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // Rows 1 and 3 each give a rule, and the blank row between them gives none.
        QCOMPARE(f.dialog->readRules().size(), 2);
    }

    void namesTheSlaveAndAsksAboutSharedBytes()
    {
        Fixture f;
        Slave d = slave();
        d.modelName = "ET 200S";
        QVERIFY(f.dialog->openEdit(d));
        f.dialog->show();
        QCOMPARE(f.dialog->findChild<QLabel *>("slaveLabel")->text(),
                 QString("Slave 5 – ET 200S: 12 input bytes, 4 output bytes"));
        // Row 1 has position 0 and length 2, so it covers bytes 0 and 1. Row 2 covers byte 1
        // alone, which makes byte 1 the shared one. Sharing is allowed, hence a question and not
        // an error.
        f.type(f.read, 2, C::ObjectTypeColumn, "Analog Input");
        f.type(f.read, 2, C::EngineeringUnitColumn, "95");
        f.type(f.read, 2, C::PositionColumn, "1");
        f.type(f.read, 2, C::LengthColumn, "1");
        const QString question = "question: Warning: BACnet in Read rows 1 and 2 use the same data (byte 1)\n\n"
                                 "Keep these objects as they are?";
        // Answering no keeps the dialog open for corrections, and the next OK asks again.
        f.prompt.answers = {false};
        f.button("okButton")->click();
        QCOMPARE(f.prompt.shown, QStringList({question}));
        QVERIFY(f.dialog->isVisible());
        f.prompt.answers = {true};
        f.button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.dialog->readRules().size(), 2);
    }

    void deleteRowAsksAndMovesTheRowsUp()
    {
        Fixture f;
        Slave d = slave();
        d.bacnetReadRules << d.bacnetReadRules[0];
        d.bacnetReadRules[1].mnemonic = "second";
        QVERIFY(f.dialog->openEdit(d));
        f.dialog->show();
        // This row number counts from 1 too and is the one the question repeats.
        f.read->setCurrentGridRow(1);
        // The first click is refused and must change nothing. The second, on the same row, deletes
        // it.
        f.prompt.answers = {false, true};
        f.button("deleteRowButton")->click();
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("Boiler"));
        f.button("deleteRowButton")->click();
        QCOMPARE(f.prompt.shown, QStringList({"question: Are you sure to delete the Row number 1",
                                              "question: Are you sure to delete the Row number 1"}));
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("second"));
        // The rules are read from the grid as it stands, without OK having been pressed.
        QCOMPARE(f.dialog->readRules().size(), 1);
    }

    void tooManyObjectsAreRefused()
    {
        Fixture f;
        // The second argument counts towards the total together with this slave's own rule: 2046 +
        // 1 = 2047 objects are still accepted.
        QVERIFY(f.dialog->openEdit(slave(), 2046));
        f.dialog->show();
        f.button("okButton")->click();
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));

        // Written after the dialog was built, so the limit must not be fixed at construction. With
        // this setting 1023 + 1 = 1024 is one too many.
        f.home.write("pargen.xml", "<Par_Gen><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>");
        QVERIFY(f.dialog->openEdit(slave(), 1023));
        f.dialog->show();
        f.button("okButton")->click();
        QCOMPARE(f.prompt.shown, QStringList({"error: !! Too many BACnet objects: 1024 are mapped, the gateway holds at "
                                              "most 1023 with descriptions of up to 32 characters"}));
        QVERIFY(f.dialog->isVisible());

        Slave big = slave();
        // The <= adds one rule more than a list has rows, 2001 against 2000. openEdit then refuses
        // to open rather than drop a rule.
        for (int i = 0; i <= BacnetAccessDialog::kDataRows; ++i)
            big.bacnetWriteRules << BacnetObjectRule{};
        f.prompt.shown.clear();
        QVERIFY(!f.dialog->openEdit(big));
        QCOMPARE(f.prompt.shown, QStringList({"error: PROFIBUS slave 5 has 2001 BACnet objects in one list; the lists "
                                              "hold at most 2000"}));
    }

    // A unit chosen in the lists, or found by a part of its name, is taken
    // by OK without Select; picking it can be undone in the grid.
    void okTakesTheUnitChosenInTheLists()
    {
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        EngineeringUnitDialog *picker = f.dialog->unitPicker();
        // The signal emitted below does not return until the picker is closed. The timer therefore
        // has to be set first, and it fires inside the picker's own event loop.
        QTimer::singleShot(0, picker, [&] {
            auto *categories = picker->findChild<QComboBox *>("categoryCombo");
            categories->setCurrentIndex(1);
            emit categories->activated(1);
            auto *units = picker->findChild<QComboBox *>("unitCombo");
            // The list place is not the unit number: the entry at index 2 is square-feet, whose
            // number 1 ends up in the cell.
            units->setCurrentIndex(2);
            emit units->activated(2);
            picker->findChild<QPushButton *>("okButton")->click();
        });
        emit f.read->doubleClicked(f.at(f.read, 1, C::EngineeringUnitColumn));
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString("1")); // square-feet

        QStringList found;
        int first = -1;
        QTimer::singleShot(0, picker, [&] {
            // The upper-case text has to find names written in lower case.
            QTest::keyClicks(picker->findChild<QLineEdit *>("unitSearchEdit"), "KILOWATT");
            auto *units = picker->findChild<QComboBox *>("unitCombo");
            for (int i = 0; i < units->count(); ++i)
                found << units->itemText(i);
            // The item data holds the unit number. The first match counts as chosen, so pressing
            // OK right after the search puts this number into the cell.
            first = units->itemData(0).toInt();
            picker->findChild<QPushButton *>("okButton")->click();
        });
        emit f.read->doubleClicked(f.at(f.read, 1, C::EngineeringUnitColumn));
        QVERIFY(found.size() >= 2);
        for (const QString &unit : found)
            QVERIFY2(unit.contains("kilowatt", Qt::CaseInsensitive), qPrintable(unit));
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString::number(first));
        // Each picked unit is an undo step of its own, so one undo returns to 1 from the first
        // visit and not to the original 62.
        f.read->undoStack()->undo();
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString("1"));
    }

    // A slave's object list comes from a spreadsheet: columns by caption,
    // failing rows named, Undo takes it back; Export writes what is shown.
    void csvFilesFillAndTakeTheShownList()
    {
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        // The captions stand in a different order from the grid columns, and one type is in lower
        // case, so neither column order nor letter case may matter.
        f.home.write("objects.csv", "Mnemonic,Data Type,Eng. Unit,Position,Length\r\n"
                                    "Flow,analog input,62,2,2\r\nLevel,Analog Input,62,11,2\r\n");
        QString chosen = f.home.file("objects.csv");
        // Stands in for the file dialog. It captures the variable by reference, so assigning a new
        // path later redirects the export without setting another chooser.
        f.dialog->setCsvFileChooser([&chosen](bool) { return chosen; });
        f.button("importCsvButton")->click();
        // The import replaces the list shown: Flow takes the place of Boiler in row 1.
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("Flow"));
        QCOMPARE(f.cell(f.read, 2, C::PositionColumn), QString("11"));
        QCOMPARE(f.prompt.shown.size(), 1);
        // Level starts at byte 11 with length 2 and would need byte 12, but the last input byte is
        // 11. The row is imported all the same, and only OK would refuse it.
        QVERIFY2(f.prompt.shown[0].startsWith("warning: These rows do not pass the checks of OK yet:\n"),
                 qPrintable(f.prompt.shown[0]));
        QVERIFY(f.prompt.shown[0].contains("2")); // the row of position 11 in 12 bytes with a length of 2

        chosen = f.home.file("out.csv");
        f.button("exportCsvButton")->click();
        // The type typed in another case became the type the list offers.
        QVERIFY2(f.home.read("out.csv").contains("\r\nAnalog Input,62,2,,2,,Flow\r\n"),
                 f.home.read("out.csv").constData());
        // One undo takes back the import as a whole rather than a single cell.
        f.read->undoStack()->undo();
        QCOMPARE(f.cell(f.read, 1, C::MnemonicColumn), QString("Boiler"));
        QVERIFY(!f.button("importCsvButton")->isHidden());
    }

    void doubleClickOnAUnitOpensThePicker()
    {
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        EngineeringUnitDialog *picker = f.dialog->unitPicker();
        QString descriptionShown;
        // Runs while the picker is open. The unit 62 from the cell is already described, but no
        // category is preselected and the unit list stays empty until one is chosen.
        QTimer::singleShot(0, picker, [&] {
            descriptionShown = picker->findChild<QLabel *>("unitDescriptionLabel")->text();
            auto *categories = picker->findChild<QComboBox *>("categoryCombo");
            QCOMPARE(categories->currentIndex(), -1);
            QCOMPARE(picker->findChild<QComboBox *>("unitCombo")->count(), 0);
            categories->setCurrentIndex(1);
            emit categories->activated(1);
            // No activated signal is sent this time. The Select button has to take the current
            // entry itself and update the description before OK.
            picker->findChild<QComboBox *>("unitCombo")->setCurrentIndex(2);
            picker->findChild<QPushButton *>("selectUnitButton")->click();
            QCOMPARE(picker->findChild<QLabel *>("unitDescriptionLabel")->text(), QString("-> square-feet"));
            picker->findChild<QPushButton *>("okButton")->click();
        });
        emit f.read->doubleClicked(f.at(f.read, 1, C::EngineeringUnitColumn));
        QCOMPARE(descriptionShown, QString("-> degrees-Celsius"));
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString("1"));

        // A number typed by hand comes back as typed; Cancel keeps the cell.
        QTimer::singleShot(0, picker, [&] {
            QCOMPARE(picker->findChild<QComboBox *>("unitCombo")->count(), 4); // the category stays
            // The number 300 names no known unit but is accepted as typed, and it takes precedence
            // over the entry still standing in the unit list.
            picker->findChild<QLineEdit *>("selectedUnitEdit")->setText("300");
            picker->findChild<QPushButton *>("okButton")->click();
        });
        emit f.read->doubleClicked(f.at(f.read, 1, C::EngineeringUnitColumn));
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString("300"));
        QTimer::singleShot(0, picker, [&] {
            // Read on opening, so it describes the 300 now in the cell. The 7 typed next is
            // dropped by Cancel.
            descriptionShown = picker->findChild<QLabel *>("unitDescriptionLabel")->text();
            picker->findChild<QLineEdit *>("selectedUnitEdit")->setText("7");
            picker->findChild<QPushButton *>("cancelButton")->click();
        });
        emit f.read->doubleClicked(f.at(f.read, 1, C::EngineeringUnitColumn));
        QCOMPARE(descriptionShown, QString("-> unknown"));
        QCOMPARE(f.cell(f.read, 1, C::EngineeringUnitColumn), QString("300"));
    }

    // An open choice list keeps the arrow keys and selects by prefix; Enter
    // and Tab commit. Before, one arrow key committed and left the cell,
    // and typing "Binary O" ended on "Integer Value".
    void choiceCellsKeepTheirKeysWhileOpen()
    {
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        // Focus and keyboard handling depend on the window being active, so the keys must wait for
        // it.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.dialog->findChild<QTabWidget *>("pages")->setCurrentIndex(1);
        EditGrid *g = f.write;
        const QModelIndex first = f.at(g, 1, C::ObjectTypeColumn);
        g->setFocus();
        g->setCurrentIndex(first);
        QTest::keyClick(g, Qt::Key_F2);
        auto *combo = g->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        QTest::keyClick(combo, Qt::Key_Down);
        QTest::keyClick(combo, Qt::Key_Down);
        // Getting the same pointer shows that the arrow keys neither closed the list nor opened a
        // new one.
        QCOMPARE(g->viewport()->findChild<QComboBox *>(), combo);
        QVERIFY(combo->isVisible());
        QCOMPARE(combo->currentText(), QString("Analog Value"));
        QCOMPARE(g->currentIndex(), first);
        QCOMPARE(f.cell(g, 1, C::ObjectTypeColumn), QString()); // nothing committed yet
        QTest::keyClick(combo, Qt::Key_Up);
        QCOMPARE(combo->currentText(), QString("Analog Out"));

        // All the keys form one search prefix, and the space has to count as part of it instead of
        // acting as a command.
        QTest::keyClicks(combo, "Binary O");
        QCOMPARE(combo->currentText(), QString("Binary Out"));
        QTest::keyClick(combo, Qt::Key_Return);
        // The commit is handled through the event loop. processEvents does not reliably run
        // deferred deletes, so they are sent separately; otherwise the next search for a combo box
        // could find the old one.
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.cell(g, 1, C::ObjectTypeColumn), QString("Binary Out"));
        // A choice committed by key fills in the length just as one made with the mouse does.
        QCOMPARE(f.cell(g, 1, C::LengthColumn), QString("1"));
        QCOMPARE(g->currentIndex(), f.at(g, 2, C::ObjectTypeColumn)); // Enter moves down

        // Typing on a closed cell opens its list with that key; Tab commits.
        QTest::keyClick(g, 'I');
        combo = g->viewport()->findChild<QComboBox *>();
        QVERIFY(combo);
        // Together with the key that opened the list this makes "Int", so the first letter must
        // not get lost while the editor opens.
        QTest::keyClicks(combo, "nt");
        QCOMPARE(combo->currentText(), QString("Integer Value"));
        QTest::keyClick(combo, Qt::Key_Tab);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(f.cell(g, 2, C::ObjectTypeColumn), QString("Integer Value"));
        QCOMPARE(f.cell(g, 2, C::LengthColumn), QString("4"));
    }

    // Double-clicks on cells that open no editor (the Swap check box) or
    // that are already being edited print nothing on stderr.
    void doubleClicksNeverSayEditingFailed()
    {
        // Has to be set before the clicks: from here on a matching Qt warning fails the test. The
        // view prints this text when asked to edit a cell that it cannot open an editor for.
        QTest::failOnWarning(QRegularExpression(QStringLiteral("editing failed")));
        Fixture f;
        QVERIFY(f.dialog->openEdit(slave()));
        f.dialog->show();
        // The columns stand for the three kinds of cell: a check box without an editor, a text
        // field and a choice list.
        for (int column : {int(C::SwapColumn), int(C::MnemonicColumn), int(C::ObjectTypeColumn)}) {
            const QModelIndex index = f.at(f.read, 1, column);
            f.read->setCurrentIndex(index);
            emit f.read->doubleClicked(index);
            emit f.read->doubleClicked(index); // the editor is open already
            // The emitted signal reaches only the slots connected to it. A real mouse double-click
            // also passes through the view's own edit triggers, so both ways are tried.
            QTest::mouseDClick(f.read->viewport(), Qt::LeftButton, {}, f.read->visualRect(index).center());
            QCoreApplication::processEvents();
        }
        QVERIFY(f.dialog->isVisible());
    }

    // Edit mode asks before typed rows are dropped (Esc, Cancel, close);
    // the read-only view never asks.
    void cancelAsksBeforeDroppingChanges()
    {
        Fixture f;
        Slave d = slave();
        QVERIFY(f.dialog->openEdit(d));
        f.dialog->show();
        // Nothing was changed, so Cancel closes without a question.
        f.button("cancelButton")->click();
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.prompt.shown.isEmpty());

        QVERIFY(f.dialog->openEdit(d));
        f.dialog->show();
        // A single typed cell is enough to count as a change, even though the row is not complete.
        Fixture::type(f.read, 2, C::ObjectTypeColumn, "Binary Input");
        f.prompt.answers = {false};
        // Escape must take the same path as the Cancel button. Here the answer is no and the
        // dialog stays; the button is then tried with yes.
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QCOMPARE(f.prompt.shown, QStringList({"question: Do you want to exit without saving changes?"}));
        QVERIFY(f.dialog->isVisible());
        f.prompt.answers = {true};
        f.button("cancelButton")->click();
        QVERIFY(!f.dialog->isVisible());

        f.prompt.shown.clear();
        QVERIFY(f.dialog->openView());
        f.dialog->show();
        // There is nothing to lose in view mode, so Escape closes at once.
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
        QVERIFY(f.prompt.shown.isEmpty());
    }

    void pickerWithoutCategoryGivesUnitZero()
    {
        Fixture f;
        EngineeringUnitDialog *picker = f.dialog->unitPicker();
        // Text that is not a number is taken without an error and described as unknown. The picker
        // is opened with show, which does not block, so this test needs no timer.
        picker->setUnit("abc");
        picker->show();
        QCOMPARE(picker->findChild<QLabel *>("unitDescriptionLabel")->text(), QString("-> unknown"));
        // Without a category there is no unit to take, and Select falls back to 0. That is a real
        // unit number, square-meters, and not a mark for "none".
        picker->findChild<QPushButton *>("selectUnitButton")->click();
        QCOMPARE(picker->selectedUnit(), QString("0"));
        QCOMPARE(picker->findChild<QLabel *>("unitDescriptionLabel")->text(), QString("-> square-meters"));
    }
};

// Creates the application object and runs the slots. The moc file included next must come after
// the class, because a Q_OBJECT class defined in a source file needs its generated code in the
// same file.
QTEST_MAIN(TestBacnetAccessDialog)
#include "test_bacnet_access_dialog.moc"
