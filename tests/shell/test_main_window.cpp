/*
 * Drives the main window and its dialogs by clicking their buttons on projects in temporary
 * folders, then checks what the user sees and which files are written. A typical test builds a
 * context from a variant number and a temporary home, gives it to a window together with a
 * scripted prompt, sets the project on the context and then has the window show it. A click that
 * opens a modal dialog does not return until the dialog closes, so the work inside runs in a
 * second callback that leaves its findings in locals, compared afterwards. Messages are read from
 * the prompt's list, which grows until a test clears it.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTreeWidget>
#include <QStyle>
#include <QtTest>
#include <QTimer>

#include "app/app_context.h"
#include "app/sent_copy.h"
#include "app/project_lock.h"
#include "app/projects.h"
#include "app/ui/about_dialog.h"
#include "shell/application.h"
#include "shell/main_window.h"
#include "app/ui/open_project_dialog.h"
#include "app/ui/edit_grid.h"
#include "app/ui/new_project_dialog.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "maps/ui/bacnet_client_dialog.h"
#include "maps/ui/bdt_dialog.h"
#include "maps/ui/can_frame_dialogs.h"
#include "maps/ui/canopen_map_dialog.h"
#include "maps/ui/iec61850_variables_dialog.h"
#include "maps/ui/known_certificates_dialog.h"
#include "profibus/ui/data_offsets_dialog.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "update/ui/ethernet_update_dialog.h"
#include "support/comm_file.h"
#include "support/offsets_project.h"
#include "support/scripted_prompt.h"
#include "support/shared_fixtures.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using test::child;
using test::click;
using test::whileModal;

// Qt Test runs the private slots as test cases in the order they are declared; the helpers above
// them sit in a plain private section, so they are not run. Each case has its own temporary home,
// so no case depends on files left by another. The application name is the exception to this
// isolation: it belongs to the process and stays set for the cases that follow.
class TestMainWindow : public QObject {
    Q_OBJECT

private:
    // Compares buttons by object name, which stays the same whatever text a variant puts on them.
    // The order of the row is kept, so a comparison also checks the order of the buttons.
    static QStringList names(const QList<QPushButton *> &row)
    {
        QStringList out;
        for (QPushButton *b : row)
            out << b->objectName();
        return out;
    }

    static QStringList visibleStepLabels(const QWidget &window)
    {
        QStringList out;
        // The names are listed in step order, so the result follows the step numbers and not the
        // order in which the labels were created. A window without one of the labels gives a
        // shorter list.
        for (const char *name :
             {"step1Label", "step2Label", "step3Label", "step4Label", "step5Label", "step6Label", "step7Label"}) {
            auto *label = window.findChild<QLabel *>(name);
            // isHidden() is true for a label that was itself hidden, while isVisible() would also
            // be false for one whose window is not on screen yet. The helper therefore does not
            // depend on the window being exposed.
            if (label && !label->isHidden())
                out << label->text();
        }
        return out;
    }

    // Fills one grid row of the access dialog; columns from Data Type on.
    static void fillRow(EditGrid *grid, int row, const QStringList &cells)
    {
        for (int i = 0; i < cells.size(); ++i) {
            // The dialog's column constants count from one and the model's columns from zero,
            // hence the minus one. With i = 0 the value goes to model column ObjectTypeColumn - 1,
            // the first cell of the list.
            const QModelIndex index = grid->model()->index(row, BacnetAccessDialog::ObjectTypeColumn - 1 + i);
            // The swap column is a check box, so it takes a check state and not text. "Y" ticks it
            // and anything else clears it. The comparison uses the one-based column number,
            // without the minus one of the index above.
            if (BacnetAccessDialog::ObjectTypeColumn + i == BacnetAccessDialog::SwapColumn)
                grid->model()->setData(index, cells[i] == "Y" ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
            else
                grid->model()->setData(index, cells[i]);
        }
    }

    // Update Device: clicks the button and rejects the update dialog that
    // opens after the bank files; its object name, empty when none opened.
    static QString updateDevice(QWidget &window)
    {
        QString opened;
        // The timer has to be queued before the click. The click blocks in the dialog's own event
        // loop, and that loop is what fires the timer and lets the dialog be rejected; queued
        // afterwards, it would not run until someone closed the dialog by hand.
        QTimer::singleShot(0, &window, [&opened] {
            if (auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                opened = dialog->objectName();
                dialog->reject();
            }
        });
        click(&window, "updateDeviceButton");
        return opened;
    }

    // Takes a one-based column like the dialog's constants. The edit role gives the stored value,
    // so the check box column written by fillRow reads back as "Y" or "N".
    static QString cell(EditGrid *grid, int row, int column)
    {
        return grid->model()->index(row, column - 1).data(Qt::EditRole).toString();
    }

    // A main window on project "Plant" whose network editor adds slaves
    // from a small GSD file with one module of four output bytes.
    struct PlantWindow {
        // Leaves a window with an open project and all dialogs made, but not shown; tests that
        // need it on screen call show() themselves.
        explicit PlantWindow(int variant) : context(Variant::lookup(variant), home.path())
        {
            QDir().mkpath(home.file("PROJECTS/Plant"));
            // The one module has the single configuration byte 0x23. Its low four bits hold the
            // length minus one, so 3 means four bytes, which agrees with the module's name.
            home.write("io.gsd", "#Profibus_DP\nGSD_Revision = 1\nVendor_Name = \"Test\"\nModel_Name = \"IO\"\n"
                                 "Ident_Number = 0x1234\nModule = \"Out 4 bytes\" 0x23\n1\nEndModule\n");
            window = std::make_unique<MainWindow>(context, &prompt);
            // Must come before the two findChild calls below, which would otherwise return null
            // and leave the network and slave pointers unusable.
            window->makeEveryDialog(); // the dialogs are otherwise made on first use
            // The project is set on the context first and the window is told afterwards; the
            // second call is what brings the window in line with the context.
            context.setProject("Plant", "Plant");
            window->showOpenedProject();
            network = window->findChild<NetworkDialog *>();
            slave = window->findChild<SlaveDialog *>();
            // Answers the choice of a GSD file without a file dialog. The lambda captures this, so
            // a PlantWindow has to stay at the address where it was built.
            network->setGsdFileChooser([this](const QString &) { return home.file("io.gsd"); });
        }
        // Inside the open network editor: adds the slave at `address`.
        void addSlave(const QString &address) const
        {
            // Works only while the network editor is open, since it presses a button there. The
            // click opens the slave editor modally and returns after okButton has closed it, so
            // the slave is in the editor's list when this method returns.
            whileModal([&] { click(network, "addSlaveButton"); },
                       [&] {
                child<QLineEdit>(slave, "addressEdit")->setText(address);
                // A module has to be current before addModuleButton is pressed. Row 0 is the only
                // module that the small GSD file defines.
                child<QTableWidget>(slave, "availableModulesGrid")->setCurrentCell(0, 0);
                click(slave, "addModuleButton");
                click(slave, "okButton");
            });
        }

        // The order of these members matters. The context is initialised from the home's path, so
        // the home comes first, and the window is given both the context and the prompt, so it
        // comes after them and is destroyed before them.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<MainWindow> window;
        // Both dialogs are found inside the window, which owns them; these pointers are valid as
        // long as the window lives and must not be deleted.
        NetworkDialog *network = nullptr;
        SlaveDialog *slave = nullptr;
    };

private slots:
    void variantSevenShowsSevenSteps()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.show();
        // Waits until the window system has really put the window up, so that the picture taken at
        // the end shows a laid out window.
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        QCOMPARE(window.windowTitle(), QString("Veltra - Configurator CFM408 -  BACnet /  PROFIBUS Master"));
        const auto rows = window.visibleStepRows();
        // A row is one step and may hold several buttons, as the first two do. The size is
        // compared before the rows are indexed: a failed QCOMPARE leaves the function, so a
        // shorter list ends the test here and does not run past its end.
        QCOMPARE(rows.size(), 7);
        QCOMPARE(names(rows[0]), QStringList({"newProjectButton", "openProjectButton"}));
        QCOMPARE(names(rows[1]), QStringList({"communicationButton", "pingButton"}));
        QCOMPARE(names(rows[2]), QStringList({"networkButton"}));
        QCOMPARE(names(rows[3]), QStringList({"bacnetAccessButton"}));
        QCOMPARE(names(rows[4]), QStringList({"bdtButton"}));
        QCOMPARE(names(rows[5]), QStringList({"objectMapButton"}));
        QCOMPARE(names(rows[6]), QStringList({"updateDeviceButton"}));
        QCOMPARE(rows[5][0]->text(), QString("BACnet Object Map"));
        QCOMPARE(visibleStepLabels(window),
                 QStringList({"Step 1", "Step 2", "Step 3", "Step 4", "Step 5", "Step 6", "Step 7"}));
        // Texts are compared exactly, including the space at the end of this one and the doubled
        // spaces in the window title above.
        QCOMPARE(window.findChild<QLabel *>("projectStateLabel")->text(), QString("None Configuration Opened "));
        QCOMPARE(window.findChild<QLabel *>("projectNameLabel")->text(),
                 QString("Use Step1 to open or create new configuration"));

        // A picture is saved only when the environment variable names a folder, which must already
        // exist. Without the variable the test is complete at this point.
        const QString shots = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR");
        if (!shots.isEmpty())
            window.grab().save(shots + "/main_window_variant7.png");
    }

    // The window starts without its dialogs; a step makes its dialog on the
    // first press and opens the same one again on the next.
    void dialogsAreMadeOnFirstUseAndKept()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        // Counted before any press, so that the dialog found later must have been made by the
        // click.
        QCOMPARE(window.findChildren<QDialog *>().size(), 0);
        QList<QWidget *> opened;
        // Two presses are needed: the first makes the dialog and the second shows whether it is
        // used again. Rejecting it inside the callback lets the blocked click return.
        for (int press = 0; press < 2; ++press)
            whileModal([&] { click(&window, "aboutButton"); },
                       [&] {
                opened << QApplication::activeModalWidget();
                qobject_cast<QDialog *>(opened.last())->reject();
            });
        QCOMPARE(window.findChildren<AboutDialog *>().size(), 1);
        // Compares pointers, so both presses must have opened the very same object; a second
        // dialog that merely looked the same would fail.
        QCOMPARE(opened, QList<QWidget *>({window.findChild<AboutDialog *>(), window.findChild<AboutDialog *>()}));
        // One dialog of any kind in total: pressing About must not make the others along with it.
        QCOMPARE(window.findChildren<QDialog *>().size(), 1);
    }

    // The network editor opens without the slave editor, which is made when
    // Add Slave first needs it and then adds the slave as always.
    void slaveEditorIsMadeWhenTheNetworkEditorFirstNeedsIt()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        QDir().mkpath(home.file("PROJECTS/Plant"));
        home.write("io.gsd", "#Profibus_DP\nGSD_Revision = 1\nVendor_Name = \"Test\"\nModel_Name = \"IO\"\n"
                             "Ident_Number = 0x1234\nModule = \"Out 4 bytes\" 0x23\n1\nEndModule\n");
        test::ScriptedPrompt prompt;
        // makeEveryDialog is left out on purpose here, because it would make the slave editor
        // early and defeat the check.
        MainWindow window(context, &prompt);
        context.setProject("Plant", "Plant");
        window.showOpenedProject();
        // Starts with the failing value. If the callback below did not run, the test would fail
        // and not pass by accident.
        bool madeAtOpening = true;
        whileModal([&] { click(&window, "networkButton"); },
                   [&] {
            auto *network = window.findChild<NetworkDialog *>();
            madeAtOpening = window.findChild<SlaveDialog *>() != nullptr;
            // The chooser can be set only here, because the network editor does not exist until
            // networkButton has been pressed.
            network->setGsdFileChooser([&](const QString &) { return home.file("io.gsd"); });
            whileModal([&] { click(network, "addSlaveButton"); },
                       [&] {
                // Looked up inside the inner callback, after the click on addSlaveButton has had
                // the chance to make it. An earlier lookup would give null.
                auto *slave = window.findChild<SlaveDialog *>();
                child<QLineEdit>(slave, "addressEdit")->setText("5");
                child<QTableWidget>(slave, "availableModulesGrid")->setCurrentCell(0, 0);
                click(slave, "addModuleButton");
                click(slave, "okButton");
            });
            click(network, "okButton");
        });
        QVERIFY(!madeAtOpening);
        QCOMPARE(window.findChildren<SlaveDialog *>().size(), 1);
        // The address typed above must reach the saved network file, which shows that a slave
        // editor made late is connected to the network editor like one made early.
        QVERIFY(home.read("PROJECTS/Plant/Net_Profi.xml").contains("<ID>5</ID>"));
    }

    // The buttons' icons are looked up when first drawn and then draw the
    // style's pictures.
    void buttonsDrawTheStylesIcons()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        // Pairs a button with the standard picture it should carry. The expected icon is asked
        // from the running style, so the test holds for whichever style the platform uses.
        const QList<std::pair<const char *, QStyle::StandardPixmap>> buttons{
            {"networkButton", QStyle::SP_ArrowRight}, {"exitButton", QStyle::SP_DialogCloseButton}};
        for (const auto &[name, pixmap] : buttons) {
            const QIcon shown = child<QPushButton>(&window, name)->icon();
            const QIcon expected = QApplication::style()->standardIcon(pixmap);
            // QIcon has no comparison of its own, so both icons are drawn at the same size and
            // their images compared.
            QCOMPARE(shown.pixmap(QSize(24, 24)).toImage(), expected.pixmap(QSize(24, 24)).toImage());
            // The disabled picture is checked separately, because an icon that is looked up late
            // has to pass the requested mode on to the style's icon as well.
            QCOMPARE(shown.pixmap(QSize(24, 24), QIcon::Disabled).toImage(),
                     expected.pixmap(QSize(24, 24), QIcon::Disabled).toImage());
        }
    }

    void otherVariantsShowTheirOwnSteps()
    {
        test::TempHome home;
        // Variant 14 has six steps. The step without Ping Device shows that a row can lose a
        // button and still count as a step.
        AppContext context(Variant::lookup(14), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.show();
        const auto rows = window.visibleStepRows();
        QCOMPARE(rows.size(), 6);
        QCOMPARE(names(rows[1]), QStringList({"communicationButton"})); // no Ping Device
        QCOMPARE(names(rows[3]), QStringList({"iec61850Button"}));
        QCOMPARE(names(rows[4]), QStringList({"tlsCertificatesButton"}));
        QCOMPARE(names(rows[5]), QStringList({"updateDeviceButton"}));
        QCOMPARE(visibleStepLabels(window).size(), 6);

        // A second home keeps the files of the two variants apart, while the prompt is shared
        // because neither window is expected to say anything.
        test::TempHome home0;
        AppContext context0(Variant::lookup(0), home0.path());
        MainWindow window0(context0, &prompt);
        window0.show();
        const auto rows0 = window0.visibleStepRows();
        // The shortest list checked here: with four rows Update Device moves up to index 3, and
        // the labels end at "Step 4" with no gap.
        QCOMPARE(rows0.size(), 4);
        QCOMPARE(names(rows0[3]), QStringList({"updateDeviceButton"}));
        QCOMPARE(visibleStepLabels(window0), QStringList({"Step 1", "Step 2", "Step 3", "Step 4"}));
    }

    void newConfigurationCreatesAndShowsTheProject()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        auto *dialog = window.findChild<NewProjectDialog *>();
        QVERIFY(dialog);
        // Opened with show() and not modally, so the clicks on OK below return at once and the
        // dialog's state can be checked between them.
        dialog->show();
        auto *edit = dialog->findChild<QLineEdit *>("nameEdit");
        auto *ok = dialog->findChild<QPushButton *>("okButton");

        // A name that climbs out of the projects folder must be refused. The dialog stays open
        // after the message, so the next lines can correct the name in the same field.
        QTest::keyClicks(edit, "../escape");
        ok->click();
        QCOMPARE(prompt.shown, QStringList({"error: Name project not valid"}));
        QVERIFY(dialog->isVisible());

        edit->setText("Boiler House");
        ok->click();
        QCOMPARE(dialog->result(), int(QDialog::Accepted));
        // Accepting the name creates the project folder together with its bin folder, where the
        // bank files go later.
        QVERIFY(QFileInfo(home.file("PROJECTS/Boiler House/bin")).isDir());
        // "../escape" taken from PROJECTS would be home/escape, so this is the place where a
        // folder would show up if the refused name had been used.
        QVERIFY(!QFileInfo::exists(home.file("escape")));
        QCOMPARE(context.settings.projectName, QString("Boiler House"));
    }

    // Before New or Open the steps say why they wait; New opens them.
    void stepsWaitForAProject()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        const QStringList steps{"communicationButton", "networkButton", "bdtButton", "updateDeviceButton",
                                "reportButton"};
        // The button name is passed as the failure message, since the line number alone would not
        // tell which step of the loop failed.
        for (const QString &name : steps) {
            auto *step = child<QPushButton>(&window, name);
            QVERIFY2(!step->isEnabled(), qPrintable(name));
            QVERIFY2(step->toolTip().startsWith("No configuration is open"), qPrintable(name));
        }
        QVERIFY(child<QPushButton>(&window, "newProjectButton")->isEnabled());
        // Runs New through the main window and not on the dialog alone, because the window has to
        // react to the accepted dialog and enable its steps.
        whileModal([&] { click(&window, "newProjectButton"); },
                   [&] {
            auto *dialog = window.findChild<NewProjectDialog *>();
            dialog->findChild<QLineEdit *>("nameEdit")->setText("Boiler House");
            click(dialog, "okButton");
        });
        for (const QString &name : steps) {
            auto *step = child<QPushButton>(&window, name);
            QVERIFY2(step->isEnabled(), qPrintable(name));
            QVERIFY2(!step->toolTip().startsWith("No configuration is open"), qPrintable(name));
        }
    }

    void openConfigurationNeverAcceptsWithoutAProject()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        auto *dialog = window.findChild<OpenProjectDialog *>();
        dialog->show();
        auto *ok = dialog->findChild<QPushButton *>("okButton");
        // With no project folder there is nothing to choose, so OK is disabled and its tool tip
        // has to give a reason.
        QVERIFY(!ok->isEnabled());
        QVERIFY(!ok->toolTip().isEmpty());
        // The dialog reads the list of projects when it is shown. Hiding it, making a folder and
        // showing it again is what brings "Chiller" into the list and makes it the chosen project.
        dialog->hide();

        QDir().mkpath(home.file("PROJECTS/Chiller"));
        dialog->show();
        QVERIFY(ok->isEnabled());
        QCOMPARE(dialog->chosenProject, QString("Chiller"));
        // The folder disappears after it was listed and before OK is pressed. The click must
        // therefore check the folder again and not rely on the list; after the error OK is
        // disabled because no project is left.
        QDir(home.file("PROJECTS/Chiller")).removeRecursively();
        ok->click();
        // value(0) gives an empty string when no message was shown, so the comparison fails
        // cleanly where indexing an empty list would stop the program.
        QCOMPARE(prompt.shown.value(0), QString("error: Project not valid"));
        QVERIFY(!ok->isEnabled());
    }

    void optionsOfVariantFourOnlyInforms()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(4), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        // A plain click is enough, since the message goes to the scripted prompt and no modal
        // dialog blocks. No project is open, so this button does not wait for one.
        window.findChild<QPushButton *>("optionsButton")->click();
        QCOMPARE(prompt.shown, QStringList({"information: This Option is not yet available"}));
    }

    void closingWritesTheSettings()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.show();
        window.findChild<QPushButton *>("exitButton")->click();
        QVERIFY(home.read("gwcfg_pbm_eth.xml").startsWith("<Conf_Settings><lastproj>"));
        // Leaving with no project open must save the settings without asking or reporting
        // anything.
        QVERIFY(prompt.shown.isEmpty());
    }

    void updateDeviceWritesTheBankFilesOrSaysWhyNot()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        QDir().mkpath(home.file("PROJECTS/P"));
        context.setProject("P", "P");
        window.showOpenedProject();
        // Saved files that fail the checks of their dialog never reach the
        // compiler with its defaults: the failures are shown, each led by
        // the dialog to correct it in, and nothing is written.
        const std::pair<const char *, const char *> failing[] = {
            {"<Par_Gen><Eth_PORT>abc</Eth_PORT></Par_Gen>",
             "Set Communication: Error!! BACnet Port must be between 0 and 65535 and different from 10000"},
            {"<Par_Gen><Profi_ID>x</Profi_ID></Par_Gen>",
             "Set Communication: Error!! PROFIBUS Device ID must be between 1 and 125."},
        };
        // Each file holds one bad value and lacks the rest, so the message may list more failures.
        // That is why the text is searched with contains(), while the count of one shows that all
        // failures come in a single message.
        for (const auto &[pargen, failure] : failing) {
            home.write("PROJECTS/P/pargen.xml", pargen);
            prompt.shown.clear();
            // Pressed directly and not through updateDevice, because the step stops at the
            // message. If a dialog did open, this click would block.
            window.findChild<QPushButton *>("updateDeviceButton")->click(); // no dialog opens
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(prompt.shown[0].startsWith("error: Update Device stopped"), qPrintable(prompt.shown[0]));
            QVERIFY2(prompt.shown[0].contains(failure), qPrintable(prompt.shown[0]));
            // Checked in each round, so a bank file written for the first bad value could not go
            // unnoticed in the second.
            QVERIFY(!QFile::exists(home.file("PROJECTS/P/bin/bank.bin")));
        }

        // Without communication parameters nothing compiles.
        QFile::remove(home.file("PROJECTS/P/pargen.xml"));
        prompt.shown.clear();
        window.findChild<QPushButton *>("updateDeviceButton")->click();
        QCOMPARE(prompt.shown.size(), 1);
        QVERIFY2(prompt.shown[0].contains("Set Communication: pargen.xml is missing: save Set Communication first."),
                 qPrintable(prompt.shown[0]));

        home.write("PROJECTS/P/pargen.xml", test::commParametersXml(7));
        prompt.shown.clear();
        // With valid parameters the compile passes and the update dialog opens. The helper rejects
        // it, so nothing is sent and only the files on disk remain to be checked.
        QCOMPARE(updateDevice(window), QString("ethernetUpdateDialog"));
        QVERIFY(prompt.shown.isEmpty());
        // 2048 + 2560 = 4608, the size that the summary label reports below. The variant 14 test
        // finds the same two sizes as two files, bank.bin and bank1.bin.
        QCOMPARE(home.read("PROJECTS/P/bin/bank.bin").size(), 2048 + 2560);
        QCOMPARE(home.read("PROJECTS/P/bin/bank2.bin").size(), 67840);
        // The update dialog says what was compiled.
        auto *summary = child<QLabel>(window.findChild<EthernetUpdateDialog *>(), "compileSummaryLabel");
        QCOMPARE(summary->text(),
                 QStringLiteral("Bank files written to %1: bank.bin (4608 bytes), bank2.bin (67840 bytes).")
                     .arg(home.file("PROJECTS/P/bin")));
    }

    // The project label shows the name as the user typed it, after New,
    // after Open and after a restart, though the settings keep the stored
    // leading separator.
    void projectLabelShowsTheNameWithoutTheStoredSeparator()
    {
        test::TempHome home;
        QDir().mkpath(home.file("PROJECTS/Plant A"));
        {
            // The first run has a scope of its own, so its window and context are gone before the
            // second run reads the saved settings.
            AppContext context(Variant::lookup(7), home.path());
            test::ScriptedPrompt prompt;
            MainWindow window(context, &prompt);
            window.makeEveryDialog(); // the dialogs are otherwise made on first use
            auto *dialog = window.findChild<OpenProjectDialog *>();
            whileModal([&] { click(&window, "openProjectButton"); },
                       [&] {
                // Sets the choice directly and accepts the dialog, which skips the click on its OK
                // button; the window takes the name from chosenProject after the dialog is
                // accepted.
                dialog->chosenProject = "Plant A";
                dialog->accept();
            });
            // The escaped pair is one backslash: the settings keep "\Plant A" while the label must
            // show "Plant A".
            QCOMPARE(context.settings.projectName, QString("\\Plant A"));
            QCOMPARE(child<QLabel>(&window, "projectNameLabel")->text(), QString("Plant A"));
            // Closing the window saves the settings. Without that the restarted context below
            // would know of no last project.
            window.close();
        }
        AppContext restarted(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(restarted, &prompt);
        // No call to setProject or showOpenedProject here: the new window has to show the last
        // project from the settings on its own.
        QCOMPARE(child<QLabel>(&window, "projectNameLabel")->text(), QString("Plant A"));
    }

    // After the project's name the window says whether the project differs
    // from what was last sent, and says nothing for one never sent.
    void projectLabelSaysWhetherTheProjectChangedSinceItWasSent()
    {
        test::TempHome home;
        home.copyExampleProject("PROJECTS/Plant A");
        // Plays a full restart at each call. One context makes "Plant A" the last project and
        // saves the settings, then a new context and window start from them, so the label always
        // reflects the files as they are at that moment.
        const auto sentLabel = [&] {
            AppContext context(Variant::lookup(7), home.path());
            context.startUp();
            context.setProject("Plant A", "Plant A");
            context.saveSettings();
            AppContext restarted(Variant::lookup(7), home.path());
            test::ScriptedPrompt prompt;
            MainWindow window(restarted, &prompt);
            auto *label = child<QLabel>(&window, "projectSentLabel");
            // The window is not shown, so isVisible() would be false for every label. isVisibleTo
            // asks whether the label would appear if the window did, and a hidden label counts as
            // saying nothing.
            return label->isVisibleTo(&window) ? label->text() : QString();
        };
        // Nothing has been sent yet, so there is no sent copy to compare with and the label stays
        // hidden.
        QCOMPARE(sentLabel(), QString());
        AppContext context(Variant::lookup(7), home.path());
        context.useProjectFolder(home.file("PROJECTS/Plant A"));
        // The time of sending is passed in and not read from the clock, so the label's text is
        // known exactly. The copy kept here is what the later calls compare the project with.
        QVERIFY(sent_copy::keep(context, "192.168.2.50", QDateTime(QDate(2026, 12, 15), QTime(10, 42))));
        QCOMPARE(sentLabel(), QString("as sent in the update of 2026-12-15 10:42"));
        // Saved again as it was: the same by meaning, though not byte for byte.
        home.write("PROJECTS/Plant A/pargen.xml", home.read("PROJECTS/Plant A/pargen.xml") + " ");
        QCOMPARE(sentLabel(), QString("as sent in the update of 2026-12-15 10:42"));
        QByteArray pargen = home.read("PROJECTS/Plant A/pargen.xml");
        // Changes one digit in a parameter that matters. If the example project did not contain
        // this exact text, replace() would change nothing and the last comparison would fail.
        pargen.replace("<Eth_PORT>47808</Eth_PORT>", "<Eth_PORT>47809</Eth_PORT>");
        home.write("PROJECTS/Plant A/pargen.xml", pargen);
        QCOMPARE(sentLabel(), QString("changed since the update of 2026-12-15 10:42"));
    }

    // Every window shows the title its texts give: no application name is
    // appended by the window system.
    void titlesAreTheTextsAlone()
    {
        // Sets names that belong to the whole process, so they stay in force for the tests that
        // run after this one.
        nameApplication();
        // Without a display name of its own Qt falls back to the application name. Equality
        // therefore shows that no separate display name is set, which the window system could add
        // to the titles.
        QCOMPARE(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName());
        QCOMPARE(QCoreApplication::applicationName(), QString("gwconfig"));
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        // The expected titles come from the same texts the dialogs use, so a reworded text does
        // not break the test, but anything added to a title does.
        QCOMPARE(window.windowTitle(), context.variant.title());
        QCOMPARE(window.findChild<EthernetUpdateDialog *>()->windowTitle(), context.text(147));
        QCOMPARE(window.findChild<BdtDialog *>()->windowTitle(), context.text(1300));
        QCOMPARE(window.findChild<SlaveDialog *>()->windowTitle(), context.text(203));
    }

    // The whole BACnet road of variant 7: a slave added in the network editor,
    // two objects mapped onto it through "Set BACnet Access", OK in both
    // dialogs, then the same rows read-only from the main window's step.
    void objectsMappedThroughTheNetworkEditorShowInViewMode()
    {
        // The GSD file comes from a shared collection that may be absent. QSKIP leaves the
        // function, so nothing below runs without the file.
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        QDir().mkpath(home.file("PROJECTS/Plant"));
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        context.setProject("Plant", "Plant");
        window.showOpenedProject();
        window.show();
        auto *network = window.findChild<NetworkDialog *>();
        auto *slave = window.findChild<SlaveDialog *>();
        auto *access = window.findChild<BacnetAccessDialog *>();
        QVERIFY(network && slave && access);
        network->setGsdFileChooser(
            [](const QString &) { return test::sharedGsd("siamect__proview/abb_acs880_pb_slave.gsd"); });
        auto *read = child<EditGrid>(access, "readObjectsGrid");
        auto *write = child<EditGrid>(access, "writeObjectsGrid");

        // Both flags start with the value that fails, so a callback that did not run cannot let
        // the test pass.
        bool accessOpened = false;
        bool savedBeforeOk = true;
        whileModal([&] { click(&window, "networkButton"); },
                   [&] {
            whileModal([&] { click(network, "addSlaveButton"); },
                       [&] {
                child<QLineEdit>(slave, "addressEdit")->setText("5");
                child<QTableWidget>(slave, "availableModulesGrid")->setCurrentCell(0, 0); // 0xF3 0xF1: 12 bytes each way
                click(slave, "addModuleButton");
                click(slave, "okButton");
            });
            auto *tree = child<QTreeWidget>(network, "networkTree");
            // The access button works on the slave selected in the tree. Slaves are the children
            // of the first top level item, and the one just added is the first of them.
            tree->setCurrentItem(tree->topLevelItem(0)->child(0));
            whileModal([&] { click(network, "bacnetAccessButton"); },
                       [&] {
                accessOpened = access->isVisible() && !access->isViewOnly();
                // The third cell, the slave's address, is left blank on purpose. The saved row has
                // ID_PROFIBUS="5", so the dialog takes the address from the slave selected in the
                // tree.
                fillRow(read, 0, {"Analog Input", "62", "", "0", "", "2", "N", "Flow"});
                // A single bit: position 3, bit 7, length 1. The "Y" exercises the check box
                // branch of fillRow and must be saved as Swap="Y".
                fillRow(write, 0, {"Binary Out", "95", "", "3", "7", "1", "Y", "Pump"});
                click(access, "okButton");
            });
            // Looked at between the two OKs. The access dialog hands its rows back to the network
            // editor, and the file must not exist until the editor itself is accepted.
            savedBeforeOk = QFile::exists(home.file("PROJECTS/Plant/BACnet_SetAccess.xml"));
            click(network, "okButton");
        });
        QVERIFY(accessOpened);
        QVERIFY(!savedBeforeOk); // only the network editor's OK saves
        QCOMPARE(prompt.shown, QStringList());
        // Compared byte for byte, so the order of the attributes and the closing comment count as
        // well. The version in that comment is the same 1.201 that the about box test expects, so
        // both have to change together.
        QCOMPARE(home.read("PROJECTS/Plant/BACnet_SetAccess.xml"),
                 QByteArray("<BACnet_to_Modbus><BACnet_in_Read><row Data_Type=\"Analog Input\" Eng_Unit=\"62\" "
                            "ID_PROFIBUS=\"5\" Position=\"0\" Bit=\"\" Length=\"2\" Swap=\"N\" Mnemonic=\"Flow\"/>"
                            "</BACnet_in_Read><BACnet_in_Write><row Data_Type=\"Binary Out\" Eng_Unit=\"95\" "
                            "ID_PROFIBUS=\"5\" Position=\"3\" Bit=\"7\" Length=\"1\" Swap=\"Y\" Mnemonic=\"Pump\"/>"
                            "</BACnet_in_Write></BACnet_to_Modbus><!--SW_VERSION = 1.201-->"));

        // Only values are gathered while the dialog is modal, so that a
        // failed comparison cannot leave it open.
        QStringList viewed;
        bool readOnly = false;
        whileModal([&] { click(&window, "bacnetAccessButton"); },
                   [&] {
            // View mode means all of this at once: the dialog reports it, neither grid can be
            // edited, and there is no Cancel button because there is nothing to discard. It is the
            // same dialog object that was editable above.
            readOnly = access->isViewOnly() && read->editTriggers() == QAbstractItemView::NoEditTriggers
                       && write->editTriggers() == QAbstractItemView::NoEditTriggers
                       && !child<QPushButton>(access, "cancelButton")->isVisible();
            // Reads row 0 of both grids, eight columns each. With the extra cell below that makes
            // the 17 values compared at the end.
            for (EditGrid *grid : {read, write})
                for (int column = BacnetAccessDialog::ObjectTypeColumn; column < BacnetAccessDialog::ColumnCount; ++column)
                    viewed << cell(grid, 0, column);
            // The cell under the one mapped row must be empty, which shows that the read grid
            // holds no second object.
            viewed << cell(read, 1, BacnetAccessDialog::ObjectTypeColumn);
            click(access, "okButton");
        });
        QVERIFY(readOnly);
        QCOMPARE(viewed, QStringList({"Analog Input", "62", "5", "0", "", "2", "N", "Flow", //
                                      "Binary Out", "95", "5", "3", "7", "1", "Y", "Pump", ""}));
    }

    // Variant 5: Define Offset writes DefOffset.xml, Update Device compiles
    // both bank files from it.
    void offsetsDefinedInTheStepReachTheBankFiles()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(5), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        QDir().mkpath(home.file("PROJECTS/P"));
        context.setProject("P", "P");
        window.showOpenedProject();
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        // The project's files are written after the window has opened the project. This works
        // because the step and the compile read them when their buttons are pressed.
        home.write("PROJECTS/P/pargen.xml", test::commParametersXml(5));
        home.write("PROJECTS/P/Net_Profi.xml", test::offsetsNetwork({{3, 2, 0}}));
        home.write("PROJECTS/P/GSD_File/none.gsd", test::offsetsGsd());
        auto *offsets = window.findChild<DataOffsetsDialog *>();
        QVERIFY(offsets);
        whileModal([&] { click(&window, "defineOffsetButton"); },
                   [&] {
            auto *inputs = child<QTableView>(offsets, "inputGrid");
            // Only the second row gets an offset; the first row is left as the dialog filled it.
            inputs->model()->setData(inputs->model()->index(1, 0), "6");
            click(offsets, "okButton");
        });
        QCOMPARE(prompt.shown, QStringList());
        QVERIFY(home.read("PROJECTS/P/DefOffset.xml").contains("<row Offset=\"6\" Mnemonic=\"\"/>"));

        updateDevice(window);
        QCOMPARE(prompt.shown, QStringList());
        // A table of 2048 bytes, all 255 except for one pair. Offset 6 shows up at twice its
        // value, in bytes 12 and 13, and every other entry must stay unused.
        QByteArray expected(2048, char(255));
        expected[12] = 3;
        expected[13] = 1;
        QCOMPARE(home.read("PROJECTS/P/bin/bank2.bin"), expected);
        // 4618 bytes: the 4608 of the variant 7 test plus the ten that the last three terms add
        // for this project.
        QCOMPARE(home.read("PROJECTS/P/bin/bank.bin").size(), 2048 + 2560 + 8 + 1 + 1);
    }

    // Variant 3's step and the network editor's button of variant 8 save
    // the device description where the save dialog points.
    void deviceDescriptionsFromTheStepAndTheNetworkEditor()
    {
        // Fails when no file dialog was open to answer. The check sits in a lambda, so a failure
        // leaves only the lambda; it is still recorded, and the rest of the test goes on and
        // closes its dialogs.
        const auto save = [](const QString &path) {
            QCOMPARE_NE(test::answerFileDialog(path), QString("no file dialog"));
        };
        PlantWindow gateway(3);
        // The number of input bytes given here, 8, must come back in the description as
        // Max_Input_Len=8. The line is searched for with its line ends, so a longer number
        // starting with 8 would not match.
        gateway.home.write("PROJECTS/Plant/pargen.xml",
                           "<Par_Gen><Profi_NB_IN>8</Profi_NB_IN><Profi_NB_OUT>0</Profi_NB_OUT></Par_Gen>");
        gateway.window->show();
        whileModal([&] { click(gateway.window.get(), "gsdFileButton"); },
                   [&] { save(gateway.home.file("PROJECTS/Plant/gw.gsd")); });
        QCOMPARE(gateway.prompt.shown.size(), 1); // where the file was written
        QVERIFY(gateway.prompt.shown[0].startsWith("information: The file \"gw.gsd\" is created"));
        QVERIFY(gateway.home.read("PROJECTS/Plant/gw.gsd").contains("\r\nMax_Input_Len=8\r\n"));

        PlantWindow canopen(8);
        whileModal([&] { click(canopen.window.get(), "networkButton"); },
                   [&] {
            whileModal([&] { click(canopen.network, "edsFileButton"); },
                       [&] { save(canopen.home.file("PROJECTS/Plant/gw.eds")); });
            // Cancel asks nothing here because saving the description does not change the network.
            // The count of one message below depends on that.
            click(canopen.network, "cancelButton");
        });
        QCOMPARE(canopen.prompt.shown.size(), 1);
        QVERIFY(canopen.prompt.shown[0].startsWith("information: The file \"gw.eds\" is created"));
        QVERIFY(canopen.home.read("PROJECTS/Plant/gw.eds").startsWith("[FileInfo]\r\n"));
    }

    // Report writes Report.html into the project folder and hands it to the
    // browser; without a project it says so.
    void reportButtonWritesAndOpensTheReport()
    {
        PlantWindow plant(7);
        QList<QUrl> opened;
        // Takes the place of the browser. It records the address and returns true, which stands
        // for a successful opening and leads to the message that the report was opened.
        plant.window->setReportOpener([&](const QUrl &url) {
            opened << url;
            return true;
        });
        // The example files arrive after the project was opened, so the report must be built from
        // the folder as it is when the button is pressed.
        plant.home.copyExampleProject("PROJECTS/Plant");
        click(plant.window.get(), "reportButton");
        QCOMPARE(plant.prompt.shown, QStringList{"information: The report is written to "
                                                 + QDir::toNativeSeparators(plant.home.file("PROJECTS/Plant/Report.html"))
                                                 + " and opened in the browser."});
        QCOMPARE(opened, QList<QUrl>({QUrl::fromLocalFile(plant.home.file("PROJECTS/Plant/Report.html"))}));
        const QByteArray page = plant.home.read("PROJECTS/Plant/Report.html");
        QVERIFY(page.contains(">Address 3<") && page.contains(">Address 5<"));
    }

    // Variant 8: a slave added in the network editor, then one receive PDO
    // mapped onto it through Set PDO Access before the network is saved.
    void pdoMappedThroughTheNetworkEditor()
    {
        PlantWindow plant(8);
        NetworkDialog *network = plant.network;
        auto *pdo = plant.window->findChild<CanopenMapDialog *>("pdoAccessDialog");
        QVERIFY(network && pdo);

        bool pdoOpenedWithoutSlave = false;
        bool pdoOpened = false;
        whileModal([&] { click(plant.window.get(), "networkButton"); },
                   [&] {
            // Not wrapped in whileModal, since the refusal goes to the prompt. The visibility is
            // only recorded here and compared after the editor has closed.
            click(network, "pdoAccessButton"); // no slave yet: a message, no dialog
            pdoOpenedWithoutSlave = pdo->isVisible();
            plant.addSlave("5");
            whileModal([&] { click(network, "pdoAccessButton"); },
                       [&] {
                pdoOpened = pdo->isVisible();
                auto *grid = child<EditGrid>(pdo, "receivePdoGrid");
                // Columns 0 to 4 of the row: identifier, dimension 2, slave address 5, then the
                // addresses of the two bytes, 3 and 0. The address must be that of the slave added
                // just before. The remaining address cells stay empty and are saved as empty
                // attributes.
                const QStringList cells{"0x181", "2", "5", "3", "0"};
                for (int c = 0; c < cells.size(); ++c)
                    grid->model()->setData(grid->model()->index(0, c), cells[c]);
                // The constant counts from one and the model from zero, as with the columns of the
                // access dialog.
                grid->model()->setData(grid->model()->index(0, canopen::PdoTimeColumn - 1), "100");
                click(pdo, "okButton");
                // If OK refuses the row, the dialog stays open and the click that opened it would
                // not return. Cancel ends it, and the comparison of the prompt's messages then
                // shows why the row was refused.
                if (pdo->isVisible())
                    click(pdo, "cancelButton");
            });
            click(network, "cancelButton");
        });
        QVERIFY(!pdoOpenedWithoutSlave);
        QVERIFY(pdoOpened);
        // The slave added and not saved makes Cancel ask.
        QCOMPARE(plant.prompt.shown, QStringList({"error: Error!! You have to insert at least one PROFIBUS Slave",
                                                  "question: Do you want to exit without saving changes?"}));
        // The file exists although the network editor was cancelled: this dialog's own OK writes
        // it. The rows of the BACnet access dialog differ in that they wait for the editor's OK.
        QCOMPARE(plant.home.read("PROJECTS/Plant/PDO_Access.xml"),
                 QByteArray("<PROFIBUS_Master_to_PDO_CANopen><Receive_PDO><row COB-ID=\"0x181\" Dimension=\"2\" "
                            "PROFIBUS_ID=\"5\" Address_B1=\"3\" Address_B2=\"0\" Address_B3=\"\" Address_B4=\"\" "
                            "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" TimeOut=\"100\" "
                            "Mnemonic=\"\"/></Receive_PDO><Transmit_PDO/></PROFIBUS_Master_to_PDO_CANopen>"));
    }

    // Variant 11: a slave added in the network editor, one received frame,
    // its first byte mapped to PROFIBUS byte 3, saved by the editor's OK.
    void canFramesEditedThroughTheNetworkEditor()
    {
        PlantWindow plant(11);
        NetworkDialog *network = plant.network;
        auto *frames = plant.window->findChild<CanFramesDialog *>("receiveFramesDialog");
        auto *info = plant.window->findChild<CanFrameInfoDialog *>("receiveInfoDialog");
        QVERIFY(network && frames && info);

        QString framesTitle;
        QStringList offered;
        bool fifthByteInUse = true;
        whileModal([&] { click(plant.window.get(), "networkButton"); },
                   [&] {
            plant.addSlave("5");
            auto *tree = child<QTreeWidget>(network, "networkTree");
            // One level deeper than the slave itself.
            tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(0)); // a property node counts for its slave
            whileModal([&] { click(network, "receiveFramesButton"); },
                       [&] {
                framesTitle = frames->windowTitle();
                auto *grid = child<EditGrid>(frames, "framesGrid");
                // A frame of dimension 4. The later checks rest on this number: four bytes can be
                // mapped and the fifth is switched off.
                const QStringList cells{"0x181", "2.0A (11 bits)", "4", "100", "valve"};
                for (int c = 0; c < cells.size(); ++c)
                    grid->model()->setData(grid->model()->index(0, c), cells[c]);
                click(frames, "okButton");
                // Same guard as in the PDO test: a refused row must not leave the dialog open and
                // the test hanging.
                if (frames->isVisible())
                    click(frames, "cancelButton");
            });
            whileModal([&] { click(network, "receiveInfoButton"); },
                       [&] {
                auto *first = child<QComboBox>(info, "byteCombo1");
                // Collects the choices as the user would see them, to be compared once all dialogs
                // are closed.
                for (int i = 0; i < first->count(); ++i)
                    offered << first->itemText(i);
                fifthByteInUse = child<QComboBox>(info, "byteCombo5")->isEnabled();
                // Index 3 is the choice "3", because "None" takes index 0. It is saved as DefByte1
                // = 3, and the bytes left alone are saved as 0.
                first->setCurrentIndex(3);
                // setCurrentIndex does not emit activated, which Qt keeps for a choice made by the
                // user. It is emitted by hand so that the dialog reacts as it would to a real
                // selection.
                emit first->activated(3);
                click(info, "okButton");
            });
            click(network, "okButton");
        });
        QCOMPARE(plant.prompt.shown, QStringList());
        QCOMPARE(framesTitle, QString("Receive Frames - PROFIBUS ID = 5"));
        QCOMPARE(offered, QStringList({"None", "1", "2", "3", "4"}));
        QVERIFY(!fifthByteInUse);
        QVERIFY(plant.home.read("PROJECTS/Plant/Net_Profi.xml")
                    .contains("<Num_Rec_Frames_CAN>1</Num_Rec_Frames_CAN><Def_Rec_Frames_CAN><Def_Rec_Frame_CAN>"
                              "<Cob_ID>0x181</Cob_ID><Type_Cob>2.0A (11 bits)</Type_Cob><Dimension>4</Dimension>"
                              "<TimeOut>100</TimeOut><Menmonic>valve</Menmonic><DefByte1>3</DefByte1>"
                              "<DefByte2>0</DefByte2><DefByte3>0</DefByte3><DefByte4>0</DefByte4><DefByte5>0</DefByte5>"
                              "<DefByte6>0</DefByte6><DefByte7>0</DefByte7><DefByte8>0</DefByte8></Def_Rec_Frame_CAN>"));
    }

    void variantNineOpensTheClientMap()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(9), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        QDir().mkpath(home.file("PROJECTS/P"));
        context.setProject("P", "P");
        window.showOpenedProject();
        // Must be in the project folder before the step is pressed, since the window and its
        // dialogs were made without it.
        home.write("PROJECTS/P/pargen.xml", "<Par_Gen><BACnet_Master_Type>0</BACnet_Master_Type></Par_Gen>");
        auto *client = window.findChild<BacnetClientDialog *>();
        QVERIFY(client);
        bool opened = false;
        whileModal([&] { click(&window, "setBacnetAccessButton"); },
                   [&] {
            opened = client->isVisible();
            click(client, "cancelButton");
        });
        QVERIFY(opened);
        QCOMPARE(prompt.shown, QStringList());
    }

    // Variant 14: both steps open their dialogs on the open project, and
    // Update Device compiles the three bank files before the update dialog.
    void variantFourteenEditsVariablesAndCertificatesAndCompiles()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(14), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        QDir().mkpath(home.file("PROJECTS/P"));
        context.setProject("P", "P");
        window.showOpenedProject();
        home.write("PROJECTS/P/pargen.xml", test::commParametersXml(14));
        auto *variables = window.findChild<Iec61850VariablesDialog *>();
        auto *certificates = window.findChild<KnownCertificatesDialog *>();
        QVERIFY(variables && certificates);
        whileModal([&] { click(&window, "iec61850Button"); },
                   [&] {
            auto *grid = child<QTableView>(variables, "variablesGrid");
            const QStringList cells{"Y", "Level", "Int", "N", "12", "", "None", "None"};
            // Starts at column 1, so the "Y" at index 0 is not written; it keeps each cell's index
            // equal to its column number.
            for (int c = 1; c < cells.size(); ++c)
                grid->model()->setData(grid->model()->index(0, c), cells[c]);
            click(variables, "okButton");
        });
        whileModal([&] { click(&window, "tlsCertificatesButton"); },
                   [&] {
            auto *grid = child<QTableView>(certificates, "certificatesGrid");
            // Deliberately not a PEM text. The dialog warns about it but still saves it, as the
            // check of TLS_Known_Cert.xml below shows.
            grid->model()->setData(grid->model()->index(0, 1), "CERT");
            click(certificates, "okButton");
        });
        QCOMPARE(prompt.shown, QStringList({"warning: Row 1: the certificate is not a PEM certificate "
                                            "(\"-----BEGIN CERTIFICATE-----\" ... \"-----END CERTIFICATE-----\"); "
                                            "the gateway would reject it."}));
        QVERIFY(home.read("PROJECTS/P/IEC61850_Variables.xml").contains("Name=\"Level\""));
        QVERIFY(home.read("PROJECTS/P/TLS_Known_Cert.xml").contains("Certificate=\"CERT\""));

        // Drops the certificate warning, so that the empty list expected below speaks for Update
        // Device alone.
        prompt.shown.clear();
        QCOMPARE(updateDevice(window), QString("ethernetUpdateDialog"));
        QCOMPARE(prompt.shown, QStringList());
        QCOMPARE(home.read("PROJECTS/P/bin/bank.bin").size(), 2048);
        QCOMPARE(home.read("PROJECTS/P/bin/bank1.bin").size(), 2560);
        // 93 bytes in total for the one variable and the one certificate entered above. Changing a
        // name or value in those rows may change this sum.
        QCOMPARE(home.read("PROJECTS/P/bin/bank2.bin").size(), 54 + 32 + 1 + 6);
    }

    // A project another program has open: the window asks, and opens it
    // read-only only when the user says so. Every step that writes then
    // says why not and writes nothing; once the other program has closed
    // the project, opening it again makes it writable.
    void projectOpenElsewhereOpensReadOnlyWhenTheUserSaysSo()
    {
        test::TempHome home;
        QDir().mkpath(home.file("PROJECTS/Plant"));
        {
            // An earlier run that makes "Plant" the last project, which is why the windows below
            // try to open it as they start. The scope ends the run and gives up its hold on the
            // project before the other lock is taken.
            AppContext lastRun(Variant::lookup(7), home.path());
            lastRun.startUp();
            QVERIFY(openProject(lastRun, "Plant"));
            QVERIFY(lastRun.saveSettings());
        }
        // Plays the other program. The lock is taken by this very process, so the holder named in
        // the messages is this test with its own process number.
        auto other = std::make_unique<ProjectLock>(home.file("PROJECTS/Plant"));
        QVERIFY(other->tryLock());
        // Ends right after the process number, without the closing bracket, because it is used
        // only as the start of longer texts. The program is named test_main_window even after an
        // earlier test has set the application name to gwconfig.
        const QString held = "The project " + QDir::toNativeSeparators(home.file("PROJECTS/Plant"))
                             + " is open in test_main_window (process "
                             + QString::number(QCoreApplication::applicationPid());

        AppContext declined(Variant::lookup(7), home.path());
        test::ScriptedPrompt no;
        // The answer must be in place before the window is made, because the constructor already
        // asks the question.
        no.answers = {false};
        MainWindow notOpened(declined, &no);
        QCOMPARE(no.shown.size(), 1);
        QVERIFY2(no.shown[0].startsWith("question: " + held), qPrintable(no.shown[0]));
        // Declining leaves no project open at all, and the label falls back to the text shown when
        // none is open.
        QVERIFY(!declined.hasProject());
        QCOMPARE(child<QLabel>(&notOpened, "projectNameLabel")->text(), declined.text(9));

        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        prompt.answers = {true};
        MainWindow window(context, &prompt);
        window.makeEveryDialog(); // the dialogs are otherwise made on first use
        QCOMPARE(prompt.shown.size(), 1);
        auto *name = child<QLabel>(&window, "projectNameLabel");
        QCOMPARE(name->text(), QString("Plant (read-only)"));
        QVERIFY(name->toolTip().startsWith(held));
        // In read-only mode the steps stay enabled and explain themselves when pressed. This
        // differs from having no project, where they are disabled and the tool tip explains.
        for (const char *step : {"communicationButton", "networkButton", "bdtButton", "objectMapButton",
                                 "updateDeviceButton", "reportButton"}) {
            prompt.shown.clear();
            click(&window, step); // no dialog opens
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY2(prompt.shown[0].startsWith("information: This step writes into the project, which is open "
                                                "read-only here. "
                                                + held),
                     qPrintable(prompt.shown[0]));
        }
        // The hidden flag is needed to list the lock file, whose name starts with a dot. It must
        // be the only entry: not even a bin folder or a report may have been created by the six
        // clicks.
        QCOMPARE(QDir(home.file("PROJECTS/Plant")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                 QStringList({".gwconfig.lock"}));

        // Releases the lock. The window does not become writable by itself; the project has to be
        // opened again, as done next.
        other.reset();
        prompt.shown.clear();
        auto *open = window.findChild<OpenProjectDialog *>();
        whileModal([&] { click(&window, "openProjectButton"); },
                   [&] {
            open->chosenProject = "Plant";
            open->accept();
        });
        QCOMPARE(prompt.shown, QStringList());
        QCOMPARE(name->text(), QString("Plant"));
        // The lock file is there again, now held for this window's context, since the other lock
        // has been released.
        QVERIFY(QFileInfo::exists(home.file("PROJECTS/Plant/.gwconfig.lock")));
    }

    void aboutBoxShowsTheVariant()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        // Built directly from the context, so it needs neither a main window nor a project.
        AboutDialog about(context);
        about.show();
        QCOMPARE(about.windowTitle(), QString("About..."));
        QCOMPARE(about.findChild<QLabel *>("descriptionLabel")->text(), QString("BACnet / PROFIBUS Master - Converter"));
        QCOMPARE(about.findChild<QLabel *>("versionLabel")->text(), QString("1.201"));
        QCOMPARE(about.findChild<QLabel *>("codeLabel")->text(), QString("CFM408"));
        QCOMPARE(about.findChild<QLabel *>("manualLabel")->text(), QString("UMM408"));
    }
};

// Creates the QApplication that widgets need and runs the slots. The moc file is included after it
// because a class with Q_OBJECT is declared in this source file and not in a header; without it
// the program would not link.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
