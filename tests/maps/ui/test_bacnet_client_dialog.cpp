/*
 * Drives the BACnet client dialog the way a user would and checks three outcomes: what the prompt
 * was shown, what the two grids hold and what BACnet_Master_Access.xml contains. A test builds a
 * Fixture, which writes the project file that selects the address type, creates the dialog on a
 * temporary home and looks up the read and write grids by object name. It then calls load() to
 * bring the file into the grids, edits cells through the models and clicks buttons. Messages go to
 * a scripted prompt, so questions are answered from a prepared list and no message box blocks the
 * run.
 */
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "maps/bacnet_client.h"
#include "maps/ui/bacnet_client_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using namespace gw::bacnet_client;

class TestBacnetClientDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        // The project file has to exist before load(), so it is written ahead of the dialog's
        // construction. Passing an empty string writes no pargen.xml at all, which is how a
        // project without a BACnet type is produced.
        explicit Fixture(const char *bacnetType = "0") : context(Variant::lookup(9), home.path())
        {
            context.useProjectFolder(home.path());
            if (*bacnetType)
                home.write("pargen.xml",
                           QByteArray("<Par_Gen><BACnet_Master_Type>") + bacnetType + "</BACnet_Master_Type></Par_Gen>");
            dialog = std::make_unique<BacnetClientDialog>(context, prompt);
            read = test::child<EditGrid>(dialog.get(), "readObjectsGrid");
            write = test::child<EditGrid>(dialog.get(), "writeObjectsGrid");
        }
        // Fills a row from its first column onwards. The row counts from 1, the model from 0, so
        // row 1 becomes model row 0. In a checkable cell "Y" ticks the box and any other text
        // clears it. A list shorter than the row leaves the remaining cells as they were.
        static void fill(EditGrid *grid, int row, const QStringList &cells)
        {
            for (int i = 0; i < cells.size(); ++i) {
                const QModelIndex index = grid->model()->index(row - 1, i);
                if (grid->model()->flags(index) & Qt::ItemIsUserCheckable)
                    grid->model()->setData(index, cells[i] == "Y" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
                else
                    grid->model()->setData(index, cells[i]);
            }
        }

        // Declaration order matters: context is built from home.path(), so home comes first.
        // Members are destroyed in reverse, so the dialog goes before the prompt and the context
        // it was constructed with. The two grid pointers are found inside the dialog and own
        // nothing.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<BacnetClientDialog> dialog;
        EditGrid *read = nullptr;
        EditGrid *write = nullptr;
    };

private slots:
    void okWritesOneReadAndOneWriteRow()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QVERIFY(f.prompt.shown.isEmpty());
        QCOMPARE(f.read->model()->headerData(0, Qt::Horizontal).toString(), QString("IP Address"));
        Fixture::fill(f.read, 1,
                      {"10.0.0.7", "Binary Input", "3", "Present Value (85)", "1", "500", "2", "10", "3", "Door"});
        // Column constants count from 1, hence the minus one for the model.
        QCOMPARE(f.read->model()->index(0, ReadByteCountColumn - 1).data(Qt::ToolTipRole).toString(), QString("1"));
        Fixture::fill(f.write, 1,
                      {"10.0.0.8", "Binary Output", "Enumerated", "4", "Present Value (85)", "2", "1", "Y", "N", "",
                       "0", "11", "", "Pump"});
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown, QStringList());
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        // The whole file is compared byte for byte, so attribute order counts too. Cells left
        // empty in the write row, such as PollTime and StartBit, still appear as empty attributes,
        // and the untouched rows of both grids produce no output.
        QCOMPARE(f.home.read("BACnet_Master_Access.xml"),
                 QByteArray("<BACnet_Master_Access><BACnet_Read><row IP_Address_Slave_ID=\"10.0.0.7\" "
                            "Object_Type=\"Binary Input\" Instance=\"3\" Property=\"Present Value (85)\" NumByte=\"1\" "
                            "PollTime=\"500\" MaxError=\"2\" Position=\"10\" StartBit=\"3\" Mnemonic=\"Door\"/>"
                            "</BACnet_Read><BACnet_Write><row IP_Address_Slave_ID=\"10.0.0.8\" "
                            "Object_Type=\"Binary Output\" Data_Type=\"Enumerated\" Instance=\"4\" "
                            "Property=\"Present Value (85)\" Priority=\"2\" NumByte=\"1\" OnChange=\"Y\" OnTimer=\"N\" "
                            "PollTime=\"\" MaxError=\"0\" Position=\"11\" StartBit=\"\" Mnemonic=\"Pump\"/>"
                            "</BACnet_Write></BACnet_Master_Access><!--SW_VERSION = 1.000-->"));
    }

    void addressColumnFollowsTheBacnetType()
    {
        Fixture station("1");
        QVERIFY(station.dialog->load());
        QCOMPARE(station.write->model()->headerData(0, Qt::Horizontal).toString(), QString("Slave ID"));
        QVERIFY(!station.read->isColumnHidden(0));

        // Type 2 has no address to enter: the column is hidden in both grids, whereas type 1 keeps
        // it and only renames it to "Slave ID".
        Fixture none("2");
        QVERIFY(none.dialog->load());
        QVERIFY(none.read->isColumnHidden(0));
        QVERIFY(none.write->isColumnHidden(0));

        // Without a type load() still succeeds, so the dialog can open. It reports the error and
        // falls back to the "IP Address" heading.
        Fixture missing("");
        QVERIFY(missing.dialog->load());
        QCOMPARE(missing.prompt.shown,
                 QStringList({"error: Select the BACnet Type in the \"Set Communication\" section"}));
        QVERIFY(missing.dialog->load());
        QCOMPARE(missing.prompt.shown.size(), 2); // on every showing
        QCOMPARE(missing.read->model()->headerData(0, Qt::Horizontal).toString(), QString("IP Address"));
    }

    void failedCheckKeepsTheFileAndCancelDiscards()
    {
        Fixture f;
        f.home.write("BACnet_Master_Access.xml",
                     "<BACnet_Master_Access><BACnet_Read/><BACnet_Write><row IP_Address_Slave_ID=\"10.0.0.8\" "
                     "Object_Type=\"Analog Output\" Data_Type=\"Real\" Instance=\"1\" Property=\"Present Value (85)\" "
                     "Priority=\"0\" NumByte=\"4\" MaxError=\"0\"/></BACnet_Write></BACnet_Master_Access>");
        const QByteArray before = f.home.read("BACnet_Master_Access.xml");
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // The stored row has no OnTimer attribute, and the grid shows that as "N".
        QCOMPARE(f.dialog->writeGrid().text(1, WriteOnTimerColumn), QString("N"));
        // Only the first three cells are replaced. Analog Output demands Real, so changing the
        // type to Signed Int is enough to make OK fail on row 1, while the other values stay as
        // loaded.
        Fixture::fill(f.write, 1, {"10.0.0.8", "Analog Output", "Signed Int"});
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Error in Write, row 1!! Data Type is not correct. Expected Data Type is Real"}));
        QVERIFY(f.dialog->isVisible());
        test::click(f.dialog.get(), "cancelButton");
        QCOMPARE(f.home.read("BACnet_Master_Access.xml"), before);

        // Delete Row asks first, on the page shown.
        QVERIFY(f.dialog->load());
        // Page 1 is the write page. The stored row sits in that grid, so deleting from it shows
        // that the button follows the visible page.
        test::child<QTabWidget>(f.dialog.get(), "pages")->setCurrentIndex(1);
        f.prompt.answers << true;
        test::click(f.dialog.get(), "deleteRowButton");
        QCOMPARE(f.prompt.shown.last(), QString("question: Are you sure to delete the Row number 1"));
        QVERIFY(f.dialog->writeGrid().text(1, WriteObjectTypeColumn).isEmpty());
    }

    void anUnreadableMapDoesNotOpen()
    {
        Fixture f;
        // Both elements are left open, so parsing fails on the first line. execute() must then
        // return false after a single error and leave the damaged bytes as they are.
        f.home.write("BACnet_Master_Access.xml", "<BACnet_Master_Access><BACnet_Read>");
        QVERIFY(!f.dialog->execute());
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].contains("BACnet_Master_Access.xml is not a valid XML file (line 1"));
        QCOMPARE(f.home.read("BACnet_Master_Access.xml"), QByteArray("<BACnet_Master_Access><BACnet_Read>"));
    }
};

QTEST_MAIN(TestBacnetClientDialog)
#include "test_bacnet_client_dialog.moc"
