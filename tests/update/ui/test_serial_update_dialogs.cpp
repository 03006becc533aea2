#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "app/app_context.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"
#include "update/ui/serial_update_dialogs.h"

using namespace gw;

class TestSerialUpdateDialogs : public QObject {
    Q_OBJECT

    template <typename Dialog> struct Fixture {
        explicit Fixture(int variant) : context(Variant::lookup(variant), home.path())
        {
            context.startUp();
            context.useProjectFolder(home.file("PROJECTS/plant"));
            home.write(context.variant.updaterProgram(), "#!/bin/sh\n"); // present; the runner stands in for it
            dialog = std::make_unique<Dialog>(
                context, prompt, [this] { return ports; },
                [this](const ProgramCall &call) {
                calls << call;
                return ProgramOutcome{ProgramOutcome::Kind::Exited, 0, {}};
                });
        }
        template <typename T = QWidget> T *child(const QString &name) const
        {
            return test::child<T>(dialog.get(), name);
        }
        void click(const QString &button) const { test::click(dialog.get(), button); }

        // Order matters: home comes before context, whose initializer uses its path, and dialog
        // comes last so it is destroyed first, while the objects it refers to still exist.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        QStringList ports;
        QList<ProgramCall> calls;
        std::unique_ptr<Dialog> dialog;
    };

private slots:
    void canNeedsAPortAndPassesTheBitRateIndex()
    {
        Fixture<CanUpdateDialog> f(10);
        f.dialog->show();
        QCOMPARE(f.child<QComboBox>("bitRateBox")->count(), 12);
        QCOMPARE(f.child<QComboBox>("bitRateBox")->currentText(), QStringLiteral("Search Baudrate"));
        // The port list is still empty here, so Next must report an error through the prompt.
        f.click("nextButton");
        QCOMPARE(f.prompt.shown, QStringList{"error: Error! Select the COM port to use for the Update"});

        f.ports = {"ttyUSB0", "ttyUSB1"};
        // Changing f.ports alone doesn't touch the widget; the refresh makes the dialog ask for
        // the list again.
        f.click("refreshButton");
        f.child<QListWidget>("portList")->setCurrentRow(1);
        f.click("nextButton");
        QCOMPARE(f.dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(), QStringLiteral("optionsPage"));
        f.child<QCheckBox>("readConfigurationCheck")->setChecked(false);
        f.click("executeButton");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/CAN_M411_Update.exe"));
        // Row 1 gives ttyUSB1, passed without a /dev/ prefix, and the untouched bit rate box gives
        // index 0. The cleared read configuration box leaves NO as the last flag before the paths.
        QCOMPARE(f.calls[0].arguments,
                 QStringList({"ttyUSB1", "0", "FW", "FR", "PW", "NO", f.context.folders.masterDir + "/SimM411.sim",
                              f.context.projectDir + "/bin/"}));

        f.dialog->hide();
        f.dialog->show(); // first page again, port list refilled
        QCOMPARE(f.dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(), QStringLiteral("portPage"));
        // The earlier choice of row 1 isn't kept; the first port is current again.
        QCOMPARE(f.child<QListWidget>("portList")->currentItem()->text(), QStringLiteral("ttyUSB0"));
        // 11 is the last of the 12 entries, and the index itself is passed, not the text of the
        // entry.
        f.child<QComboBox>("bitRateBox")->setCurrentIndex(11);
        f.click("nextButton");
        f.click("executeButton");
        QCOMPARE(f.calls[1].arguments.mid(0, 2), QStringList({"ttyUSB0", "11"}));
        QVERIFY(!f.child<QCheckBox>("readConfigurationCheck")->isChecked()); // options kept
    }

    void usbChoiceAndReadBackResetOnEveryShow()
    {
        Fixture<UsbUpdateDialog> f(13);
        // Set before the first show, since this test neither refreshes nor picks a port.
        f.ports = {"ttyACM0"};
        f.dialog->show();
        f.child<QComboBox>("updateChoice")->setCurrentIndex(2);
        f.click("executeButton");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/USB_M414_Update.exe"));
        // Unlike the CAN call, the port carries its /dev/ prefix. Choice 2 turns the first flag to
        // NO but keeps PW, and the read back box, still checked, gives PR.
        QCOMPARE(f.calls[0].arguments,
                 QStringList({"/dev/ttyACM0", "NO", "NO", "PW", "PR", f.context.folders.masterDir + "/simM414.sim",
                              f.context.projectDir + "/bin/"}));
        QCOMPARE(f.dialog->updateOption, 2);

        // Cleared while the dialog is still open, so finding it checked after the next show proves
        // the reset.
        f.child<QCheckBox>("readBackCheck")->setChecked(false);
        f.dialog->hide();
        f.dialog->show();
        QCOMPARE(f.child<QComboBox>("updateChoice")->currentIndex(), 0);
        QVERIFY(f.child<QCheckBox>("readBackCheck")->isChecked());
        f.child<QCheckBox>("readBackCheck")->setChecked(false);
        f.click("executeButton");
        // mid(1, 4) takes just the four flags, skipping the port and the paths. Choice 0 brings FW
        // back, and the cleared read back box turns PR into NO.
        QCOMPARE(f.calls[1].arguments.mid(1, 4), QStringList({"FW", "NO", "PW", "NO"}));
        // Each finished run is reported, success included.
        QCOMPARE(f.prompt.shown.size(), 2);
        for (const QString &shown : f.prompt.shown)
            QVERIFY2(shown.startsWith("information: ") && shown.contains("exit code 0"), qPrintable(shown));
    }
};

QTEST_MAIN(TestSerialUpdateDialogs)
#include "test_serial_update_dialogs.moc"
