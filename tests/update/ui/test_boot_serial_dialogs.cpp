/*
 * Drives the CAN and USB update dialogs through their widgets and checks the program call that
 * Execute produces. A fixture builds the dialog on a temporary home and hands it two callbacks:
 * one returns the fixture's port list, the other records the call and reports exit code 0, so no
 * updater runs. The tests change that list, click buttons and compare the recorded arguments and
 * messages, then hide and show the dialog to see what is reset and what is kept.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "app/comon.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "update/ui/boot_serial_dialogs.h"

using namespace gw;

class TestBootSerialDialogs : public QObject {
    Q_OBJECT

    template <typename Dialog> struct Fixture {
        explicit Fixture(int variant) : comon(Variant::lookup(variant), home.path())
        {
            comon.startUp();
            comon.useProjectFolder(home.file("PROJECTS/plant"));
            home.write(comon.variant.updaterProgram(), "#!/bin/sh\n"); // present; the runner stands in for it
            // The port list is read at call time, so a test can change it after construction.
            dialog = std::make_unique<Dialog>(
                comon, prompt, [this] { return ports; },
                [this](const ProgramCall &call) {
                    calls << call;
                    return ProgramOutcome{ProgramOutcome::Kind::Exited, 0, {}};
                });
        }
        template <typename T> T *child(const char *name) const
        {
            // dialog has a dependent type here, so the template keyword is needed for findChild to
            // parse as a template call.
            T *w = dialog->template findChild<T *>(name);
            if (!w)
                qFatal("no child %s", name);
            return w;
        }
        void click(const char *button) const { child<QPushButton>(button)->click(); }

        // The order matters: comon is built from home's path, so home comes first. dialog is last
        // and is destroyed first, while the members its callbacks use still exist.
        test::TempHome home;
        Comon comon;
        test::ScriptedPrompt prompt;
        QStringList ports;
        QList<ProgramCall> calls;
        std::unique_ptr<Dialog> dialog;
    };

private slots:
    void canNeedsAPortAndPassesTheBitRateIndex()
    {
        Fixture<TFBootCAN> f(10);
        f.dialog->show();
        // Entry 0 is the search and entry 11 the last one; both are passed on below.
        QCOMPARE(f.child<QComboBox>("CB_BaudRate")->count(), 12);
        QCOMPARE(f.child<QComboBox>("CB_BaudRate")->currentText(), QStringLiteral("Search Baudrate"));
        f.click("B_Next");
        QCOMPARE(f.prompt.shown, QStringList{"error: Error! Select the COM port to use for the Update"});

        // The ports change after show, so Refresh is clicked to fetch them.
        f.ports = {"ttyUSB0", "ttyUSB1"};
        f.click("B_Refresh");
        f.child<QListWidget>("LB_Ports")->setCurrentRow(1);
        f.click("B_Next");
        QCOMPARE(f.dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(), QStringLiteral("P_Options"));
        f.child<QCheckBox>("CB_ReadConfiguration")->setChecked(false);
        f.click("B_Execute");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/CAN_M411_Update.exe"));
        // The port goes without /dev/ and the bit rate as its index, not its text. The cleared
        // check box turns the fourth option word into NO.
        QCOMPARE(f.calls[0].arguments,
                 QStringList({"ttyUSB1", "0", "FW", "FR", "PW", "NO", f.comon.folders.Dir_Master + "/SimM411.sim",
                              f.comon.Project_Dir + "/bin/"}));

        f.dialog->hide();
        f.dialog->show(); // first page again, port list refilled
        QCOMPARE(f.dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(), QStringLiteral("P_Port"));
        QCOMPARE(f.child<QListWidget>("LB_Ports")->currentItem()->text(), QStringLiteral("ttyUSB0"));
        f.child<QComboBox>("CB_BaudRate")->setCurrentIndex(11);
        f.click("B_Next");
        f.click("B_Execute");
        QCOMPARE(f.calls[1].arguments.mid(0, 2), QStringList({"ttyUSB0", "11"}));
        QVERIFY(!f.child<QCheckBox>("CB_ReadConfiguration")->isChecked()); // options kept
    }

    void usbChoiceAndReadBackResetOnEveryShow()
    {
        Fixture<TFBoot> f(13);
        // Set before show, so no Refresh is needed.
        f.ports = {"ttyACM0"};
        f.dialog->show();
        f.child<QComboBox>("CB_Option")->setCurrentIndex(2);
        f.click("B_Execute");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/USB_M414_Update.exe"));
        // Option 2 replaces the firmware words with NO NO and keeps PW PR. Unlike in the CAN
        // dialog, the port carries /dev/, and the firmware file name starts with a small s.
        QCOMPARE(f.calls[0].arguments,
                 QStringList({"/dev/ttyACM0", "NO", "NO", "PW", "PR", f.comon.folders.Dir_Master + "/simM414.sim",
                              f.comon.Project_Dir + "/bin/"}));
        QCOMPARE(f.dialog->Update_Option, 2);

        f.child<QCheckBox>("CB_ReadBack")->setChecked(false);
        f.dialog->hide();
        f.dialog->show();
        QCOMPARE(f.child<QComboBox>("CB_Option")->currentIndex(), 0);
        QVERIFY(f.child<QCheckBox>("CB_ReadBack")->isChecked());
        // Cleared again after the reset so that the second run shows its effect: option 0 without
        // read back gives FW NO PW NO.
        f.child<QCheckBox>("CB_ReadBack")->setChecked(false);
        f.click("B_Execute");
        QCOMPARE(f.calls[1].arguments.mid(1, 4), QStringList({"FW", "NO", "PW", "NO"}));
        QVERIFY(f.prompt.shown.isEmpty());
    }
};

// The moc include below is needed because the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestBootSerialDialogs)
#include "test_boot_serial_dialogs.moc"
