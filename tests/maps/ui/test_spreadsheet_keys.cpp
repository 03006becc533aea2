#include <QApplication>
#include <QClipboard>
#include <QTabWidget>
#include <QUndoStack>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "maps/canopen_maps.h"
#include "maps/ui/canopen_map_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using namespace gw::canopen;

// The grids take the keyboard as a spreadsheet does, shown on Set PDO
// Access of the CANopen gateway.
class TestSpreadsheetKeys : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : context(Variant::lookup(8), home.path())
        {
            context.useProjectFolder(home.path());
            dialog = std::make_unique<CanopenMapDialog>(context, prompt, MapKind::Pdo);
            receive = test::child<EditGrid>(dialog.get(), "receivePdoGrid");
        }
        // Opens the dialog as the network editor does and waits for it.
        void open()
        {
            QVERIFY(dialog->load());
            dialog->show();
            QVERIFY(QTest::qWaitForWindowActive(dialog.get()));
        }
        QString cell(int row, int column) const { return dialog->grids()[0].text(row, column); }
        QModelIndex at(int row, int column) const { return receive->model()->index(row - 1, column - 1); }
        // Keys go where the keyboard focus is, as the user's would.
        static void keys(const QString &text)
        {
            for (const QChar c : text)
                QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        }
        // The delegates commit an edit ended by Enter once control returns
        // to the event loop.
        static void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
        {
            QTest::keyClick(QApplication::focusWidget(), key, modifiers);
            QCoreApplication::processEvents();
        }

        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<CanopenMapDialog> dialog;
        EditGrid *receive = nullptr;
    };

private slots:
    void aRowTypedStraightAwayLandsInItsColumns()
    {
        Fixture f;
        f.open();
        QCOMPARE(QApplication::focusWidget(), f.receive);
        QCOMPARE(f.receive->currentIndex(), f.at(1, PdoCobIdColumn));
        for (const char *text : {"0x201", "2", "5", "0", "1"}) {
            f.keys(text);
            f.key(Qt::Key_Tab);
        }
        QCOMPARE(f.cell(1, PdoCobIdColumn), QString("0x201"));
        QCOMPARE(f.cell(1, PdoDimensionColumn), QString("2"));
        QCOMPARE(f.cell(1, PdoSlaveColumn), QString("5"));
        QCOMPARE(f.cell(1, PdoFirstAddressColumn), QString("0"));
        QCOMPARE(f.cell(1, PdoFirstAddressColumn + 1), QString("1"));
        QCOMPARE(f.receive->currentIndex(), f.at(1, PdoFirstAddressColumn + 2));

        // Enter commits and moves down; Esc drops the edit only.
        f.receive->setCurrentIndex(f.at(1, PdoTimeColumn));
        f.keys("250");
        f.key(Qt::Key_Return);
        QCOMPARE(f.cell(1, PdoTimeColumn), QString("250"));
        QCOMPARE(f.receive->currentIndex(), f.at(2, PdoTimeColumn));
        f.keys("7");
        f.key(Qt::Key_Escape);
        QCOMPARE(f.cell(2, PdoTimeColumn), QString());
        QVERIFY(f.dialog->isVisible());

        // Tab wraps from the last column to the next row and never leaves
        // the grid; Shift+Tab goes back.
        const int last = f.receive->model()->columnCount();
        f.receive->setCurrentIndex(f.receive->model()->index(0, last - 1));
        f.key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), f.receive);
        QCOMPARE(f.receive->currentIndex(), f.at(2, PdoCobIdColumn));
        f.key(Qt::Key_Backtab);
        QCOMPARE(f.receive->currentIndex(), f.receive->model()->index(0, last - 1));
        f.dialog->reject();
    }

    void blocksPasteClearAndUndo()
    {
        Fixture f;
        f.open();
        QApplication::clipboard()->setText("0x181\t2\t5\t0\n0x182\t1\t5\t1\n0x183\t8\t5\t2\n");
        f.receive->setCurrentIndex(f.at(2, PdoCobIdColumn));
        f.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.cell(2, PdoCobIdColumn), QString("0x181"));
        QCOMPARE(f.cell(3, PdoDimensionColumn), QString("1"));
        QCOMPARE(f.cell(4, PdoSlaveColumn), QString("5"));
        QCOMPARE(f.cell(4, PdoFirstAddressColumn), QString("2"));
        QCOMPARE(f.cell(5, PdoCobIdColumn), QString());

        // Copy the pasted block back out, as a spreadsheet would take it.
        QApplication::clipboard()->clear();
        f.key(Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), QString("0x181\t2\t5\t0\n0x182\t1\t5\t1\n0x183\t8\t5\t2\n"));

        // Delete clears the selected cells, not the rows.
        f.receive->selectionModel()->select(QItemSelection(f.at(3, PdoDimensionColumn), f.at(4, PdoSlaveColumn)),
                                            QItemSelectionModel::ClearAndSelect);
        f.key(Qt::Key_Delete);
        QCOMPARE(f.cell(3, PdoCobIdColumn), QString("0x182"));
        QCOMPARE(f.cell(3, PdoDimensionColumn), QString());
        QCOMPARE(f.cell(4, PdoSlaveColumn), QString());
        QCOMPARE(f.cell(4, PdoFirstAddressColumn), QString("2"));

        // Undo takes back the clear, then the paste; redo brings them again.
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.cell(4, PdoSlaveColumn), QString("5"));
        f.key(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(f.cell(2, PdoCobIdColumn), QString());
        QCOMPARE(f.cell(4, PdoFirstAddressColumn), QString());
        f.key(Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(f.cell(3, PdoDimensionColumn), QString("1"));
        f.key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(f.cell(3, PdoDimensionColumn), QString());
        QVERIFY(f.prompt.shown.isEmpty());

        // A block that does not fit changes nothing and says why.
        QApplication::clipboard()->setText("1\t2\n3\t4\n");
        f.receive->setCurrentIndex(f.at(30, PdoCobIdColumn));
        f.key(Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(f.cell(30, PdoCobIdColumn), QString());
        QCOMPARE(f.prompt.shown,
                 QStringList{"error: The block of 2 rows and 2 columns does not fit from row 30, \u201CCOB-ID\u201D, "
                             "where the grid has 1 row and 13 columns left"});
        f.dialog->reject();
    }

    // A CSV file fills the page's list, columns matched by their captions;
    // Undo takes it back, and Export writes what the grid shows.
    void csvImportFillsThePageAndExportWritesIt()
    {
        Fixture f;
        f.dialog->setSlaves({{5, 4, 4}});
        f.open();
        f.home.write("in.csv", "\xEF\xBB\xBF"
                               "Dimension,COB-ID,PROFIBUS ID,Add B1,Remark,timeout\r\n"
                               "1,0x181,5,3,x,100\r\n2,0x182,5,0,y,100\r\n");
        QString chosen = f.home.file("in.csv");
        f.dialog->setCsvFileChooser([&chosen](bool) { return chosen; });
        test::click(f.dialog.get(), "importCsvButton");
        QCOMPARE(f.cell(1, PdoCobIdColumn), QString("0x181"));
        QCOMPARE(f.cell(2, PdoDimensionColumn), QString("2"));
        QCOMPARE(f.cell(2, PdoFirstAddressColumn), QString("0"));
        // The second row needs its second address; the note names the column left out.
        QCOMPARE(f.prompt.shown,
                 QStringList{"warning: The column \u201CRemark\u201D is no column of Set PDO Access: Receive PDO and "
                             "was left out\nThese rows do not pass the checks of OK yet:\nError row 2!! [Receive PDO] "
                             "Address Byte2 must be between 0 and 3"});
        QVERIFY(f.dialog->hasChanges());

        chosen = f.home.file("out.csv");
        test::click(f.dialog.get(), "exportCsvButton");
        QCOMPARE(f.home.read("out.csv"),
                 QByteArray("\xEF\xBB\xBF"
                            "COB-ID,Dimension,PROFIBUS ID,Add B1,Add B2,Add B3,Add B4,Add B5,Add B6,"
                            "Add B7,Add B8,TimeOut,Mnemonic\r\n0x181,1,5,3,,,,,,,,100,\r\n0x182,2,5,0,,,,,,,,100,\r\n"));

        f.receive->undoStack()->undo();
        QCOMPARE(f.cell(1, PdoCobIdColumn), QString());
        f.dialog->reject();
    }
};

QTEST_MAIN(TestSpreadsheetKeys)
#include "test_spreadsheet_keys.moc"
