/*
 * Drives the steps of the user interface that save the GSDML, GSD and EDS files, through real
 * dialogs but with a scripted prompt that records messages. A dialog blocks its caller, so
 * test::whileModal takes two functions: one opens the dialog, the other answers it while it is
 * open. Afterwards the tests compare the recorded messages and the written files with what the
 * generators return for the same input. Each test builds its own Fixture with a fresh project
 * folder for the variant it needs.
 */
#include <QLabel>
#include <QLineEdit>
#include <QtTest>

#include "app/app_context.h"
#include "gen/eds_generator.h"
#include "gen/gsd_generator.h"
#include "gen/gsdml_generator.h"
#include "gen/ui/description_file_steps.h"
#include "support/offsets_project.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;

// Qt Test runs the private slots as tests; Fixture stays outside that section.
class TestDescriptionFileSteps : public QObject {
    Q_OBJECT

    struct Fixture {
        // Points the context at PROJECTS/P and creates that folder, so that project files can be
        // written and a save dialog has a place to start in.
        explicit Fixture(int variant) : context(Variant::lookup(variant), home.path())
        {
            context.useProjectFolder(home.file("PROJECTS/P"));
            QDir().mkpath(context.projectDir);
        }
        // Must stay before `context`, which is built from home.path(): members are initialised in
        // the order of declaration and destroyed in reverse.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
    };

private slots:
    void fileNameDialogRefusesBlankAndMinus()
    {
        Fixture f(6);
        ProfinetFileNameDialog dialog(f.context, f.prompt);
        auto *edit = test::child<QLineEdit>(&dialog, "userPartEdit");
        // Neither Accepted nor Rejected, so a dialog that never returned a result would be
        // noticed.
        int result = -1;
        test::whileModal([&] { result = dialog.ask(QDate(2024, 5, 9)); },
                         [&] {
            QCOMPARE(dialog.windowTitle(), QString("PROFINET XML File Name"));
            QCOMPARE(test::child<QLabel>(&dialog, "fixedPart1")->text(), QString("GSDML-V2.35-Veltra-GWM407"));
            QCOMPARE(test::child<QLabel>(&dialog, "fixedPart2")->text(), QString("-20240509.xml"));
            QCOMPARE(edit->text(), QString()); // emptied at every opening
            // For each refused text the dialog has to stay open and report one error. The record
            // is cleared in between, because the comparison covers the whole list of messages.
            const QList<std::pair<QString, int>> refused = {{"my part", 116}, {"my-part", 117}};
            for (const auto &[typed, text] : refused) {
                edit->setText(typed);
                test::click(&dialog, "okButton");
                QCOMPARE(f.prompt.shown, QStringList({"error: " + f.context.text(text)}));
                QVERIFY(dialog.isVisible());
                f.prompt.shown.clear();
            }
            edit->setText("line_2");
            test::click(&dialog, "okButton");
        });
        QCOMPARE(result, int(QDialog::Accepted));
        QCOMPARE(dialog.userPart(), QString("line_2"));
        // The loop takes its expected text from the same context as the dialog, so the wording
        // itself is pinned here.
        QCOMPARE(f.context.text(116), QString("Error! Space (\" \") is not admitted"));
        QCOMPARE(f.context.text(117), QString("Error! Minus (\"-\") is not admitted"));

        // Text is left in the closed dialog to show that the next ask() clears it.
        edit->setText("left over");
        test::whileModal([&] { result = dialog.ask(QDate(2024, 5, 9)); },
                         [&] {
            QCOMPARE(edit->text(), QString());
            test::click(&dialog, "cancelButton");
        });
        QCOMPARE(result, int(QDialog::Rejected));
    }

    // The save dialog only chooses the folder: the file gets the computed
    // name, the bytes of the generator and the information message.
    void gsdmlStepWritesTheComputedNameIntoTheChosenFolder()
    {
        Fixture f(6);
        f.home.write("PROJECTS/P/Net_Profi.xml", test::offsetsNetwork({{5, 2, 4}, {3, 10, 0}}));
        f.home.write("PROJECTS/P/pargen.xml",
                     "<Par_Gen><PROFINET_ENABLE_DIAGNOSTIC>1</PROFINET_ENABLE_DIAGNOSTIC></Par_Gen>");
        // The answer given to the save dialog points into this folder, so it has to exist first.
        QDir().mkpath(f.home.file("out"));
        ProfinetFileNameDialog nameDialog(f.context, f.prompt);
        QString startFolder;
        test::whileModal([&] { runGsdmlStep(nullptr, f.context, f.prompt, nameDialog); },
                         [&] {
            test::child<QLineEdit>(&nameDialog, "userPartEdit")->setText("A");
            // Has to be queued before the click. The click closes the name dialog and the step
            // goes on to the file dialog, which blocks; the timer then fires inside that dialog's
            // event loop and answers it.
            QTimer::singleShot(0, [&] { startFolder = test::answerFileDialog(f.home.file("out/other.xml")); });
            test::click(&nameDialog, "okButton");
        });
        QCOMPARE(startFolder, f.context.projectDir);
        // The expected name is built from the same user part and today's date, which the step uses
        // as well.
        const QString name = gsdml_generator::fileName("A", QDate::currentDate());
        const gsdml_generator::ProjectLoad load = gsdml_generator::readProject(
            f.context.files.commParameters, f.context.files.network, f.context.variant);
        QVERIFY(load.result);
        QCOMPARE(f.home.read("out/" + name),
                 gsdml_generator::fileBytes(load.project, Variant::deviceDescriptionSettings()));
        // The name chosen in the save dialog is dropped; its folder is all that counts.
        QVERIFY(!QFile::exists(f.home.file("out/other.xml")));
        QCOMPARE(f.prompt.shown,
                 QStringList({"information: "
                              + gsdml_generator::createdMessage(name, QDir::toNativeSeparators(f.home.file("out")))}));
    }

    void gsdmlStepWithAnUnreadableNetworkAsksNothing()
    {
        Fixture f(6);
        // 245 input bytes are more than a module carries, so reading the network fails before a
        // dialog is due. That is why the step is called directly: nothing has to be answered while
        // it runs.
        f.home.write("PROJECTS/P/Net_Profi.xml", test::offsetsNetwork({{5, 245, 4}}));
        ProfinetFileNameDialog nameDialog(f.context, f.prompt);
        runGsdmlStep(nullptr, f.context, f.prompt, nameDialog);
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].startsWith("error: ") && f.prompt.shown[0].contains("5"),
                 qPrintable(f.prompt.shown[0]));
        QVERIFY(!nameDialog.isVisible());
    }

    void gsdStepSavesWhereTheUserChose()
    {
        Fixture f(3);
        // There is no pargen.xml yet. The save dialog still appears, and the missing counts are
        // reported only after a file has been chosen, with nothing written.
        test::whileModal([&] { runGsdFileStep(nullptr, f.context, f.prompt); },
                         [&] { test::answerFileDialog(f.home.file("PROJECTS/P/gateway")); });
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].contains("Set Communication"), qPrintable(f.prompt.shown[0]));
        QVERIFY(!QFile::exists(f.home.file("PROJECTS/P/gateway.gsd")));

        f.prompt.shown.clear();
        f.home.write("PROJECTS/P/pargen.xml",
                     "<Par_Gen><Profi_NB_IN>100</Profi_NB_IN><Profi_NB_OUT>10</Profi_NB_OUT></Par_Gen>");
        QString startFolder;
        // The name is given without a suffix, and the file has to appear as gateway.gsd.
        test::whileModal([&] { runGsdFileStep(nullptr, f.context, f.prompt); },
                         [&] { startFolder = test::answerFileDialog(f.home.file("PROJECTS/P/gateway")); });
        QCOMPARE(startFolder, f.context.projectDir);
        // Says what it wrote and where.
        QCOMPARE(f.prompt.shown, QStringList{"information: "
                                             + gsdml_generator::createdMessage(
                                                 "gateway.gsd", QDir::toNativeSeparators(f.context.projectDir))});
        QCOMPARE(f.home.read("PROJECTS/P/gateway.gsd"),
                 gsd_generator::fileBytes({100, 10}, Variant::deviceDescriptionSettings()));

        // A null path cancels the dialog. Cancelling ends the step silently, without an error or
        // an information message.
        f.prompt.shown.clear();
        test::whileModal([&] { runGsdFileStep(nullptr, f.context, f.prompt); },
                         [&] { test::answerFileDialog(QString()); });
        QCOMPARE(f.prompt.shown, QStringList());
    }

    void edsStepWritesTheFileOfTheMaps()
    {
        // The project has no map files, so the step writes the objects that every EDS file
        // contains.
        Fixture f(8);
        QString proposed;
        test::whileModal([&] { runEdsFileStep(nullptr, f.context, f.prompt); },
                         [&] {
            // The proposed name has to be read before the dialog is answered, since the answer
            // replaces it. If another kind of widget is on top, `proposed` stays empty and the
            // check below fails.
            if (auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget()))
                proposed = dialog->selectedFiles().value(0);
            test::answerFileDialog(f.home.file("PROJECTS/P/gateway"));
        });
        QCOMPARE(QFileInfo(proposed).fileName(), QString("CANopen_PROFIBUS_Master.eds"));
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].startsWith("information: The file \"gateway.eds\" is created in folder"),
                 qPrintable(f.prompt.shown[0]));
        const QByteArray eds = f.home.read("PROJECTS/P/gateway.eds");
        // The FileName entry keeps the fixed name even though the user saved the file as
        // gateway.eds.
        QVERIFY(eds.startsWith("[FileInfo]\r\nFileName=CANopen_PROFIBUS_Master.eds\r\n"));
        QVERIFY(eds.contains("CreationDate=" + QDate::currentDate().toString("MM-dd-yyyy").toLatin1() + "\r\n"));
    }
};

// Supplies main() with a QApplication, which the widgets need. The moc output is included below it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestDescriptionFileSteps)
#include "test_description_file_steps.moc"
