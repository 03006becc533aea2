#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "app/app_context.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"
#include "update/ui/ethernet_update_dialog.h"

using namespace gw;

class TestEthernetUpdateDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        explicit Fixture(int variant) : context(Variant::lookup(variant), home.path())
        {
            context.startUp();
            context.useProjectFolder(home.file("PROJECTS/plant"));
            home.write(context.variant.updaterProgram(), "#!/bin/sh\n"); // present; the runner stands in for it
            PingTools tools;
            tools.resolve = [](const QString &text) -> std::optional<gw::Ipv4Address> {
                return text.startsWith(QStringLiteral("10.")) ? std::optional(gw::Ipv4Address::loopback()) : std::nullopt;
            };
            tools.echo = [](const gw::Ipv4Address &, const QByteArray &data, int) {
                const bool answer = data.mid(4).startsWith("10.0.0.5");
                return EchoReply{answer ? EchoReply::Status::Reply : EchoReply::Status::NoReply, answer ? 1028 : 0, {}};
            };
            dialog = std::make_unique<EthernetUpdateDialog>(context, prompt, tools, [this](const ProgramCall &call) {
                calls << call;
                parameterFile = home.read("Ethernet_Update.xml");
                return outcome;
            });
        }
        template <typename T = QWidget> T *child(const QString &name) const
        {
            return test::child<T>(dialog.get(), name);
        }
        void click(const QString &button) const { test::click(dialog.get(), button); }
        QString page() const { return dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(); }

        // Built in this order and destroyed in reverse: context needs home's path, and dialog has
        // to go before the members its callbacks use.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        QList<ProgramCall> calls;
        QByteArray parameterFile;
        ProgramOutcome outcome{ProgramOutcome::Kind::Exited, 0, {}};
        std::unique_ptr<EthernetUpdateDialog> dialog;
    };

private slots:
    void pingGatesNextAndExecuteWritesTheParameterFile()
    {
        Fixture f(7);
        f.context.settings.deviceIp = QStringLiteral("10.0.0.5");
        f.dialog->bacnetType = 1;
        f.dialog->show();
        QCOMPARE(f.child<QLineEdit>("addressEdit1")->text(), QStringLiteral("10"));
        QCOMPARE(f.child<QLineEdit>("addressEdit4")->text(), QStringLiteral("5"));

        f.click("nextButton");
        QCOMPARE(f.prompt.shown, QStringList{"error: Device not found in network"});
        QCOMPARE(f.page(), QStringLiteral("addressPage"));

        f.child<QLineEdit>("addressEdit4")->setText("6");
        f.click("pingButton");
        QCOMPARE(f.child<QLabel>("resultLabel")->text(), QStringLiteral("Device Not Found!"));
        f.child<QLineEdit>("addressEdit1")->setText("bad");
        f.click("pingButton");
        QCOMPARE(f.child<QLabel>("resultLabel")->text(), QStringLiteral("Error!!! Check the Ip Address"));
        f.child<QLineEdit>("addressEdit1")->setText("10");
        f.child<QLineEdit>("addressEdit4")->setText("5");
        f.click("pingButton");
        QCOMPARE(f.child<QLabel>("resultLabel")->text(), QStringLiteral("Device Found!"));
        f.click("nextButton");
        QCOMPARE(f.page(), QStringLiteral("optionsPage"));
        QCOMPARE(f.context.settings.deviceIp, QStringLiteral("10.0.0.5"));
        // Back keeps what was typed and the ping's answer.
        f.click("backButton");
        QCOMPARE(f.page(), QStringLiteral("addressPage"));
        QCOMPARE(f.child<QLineEdit>("addressEdit4")->text(), QStringLiteral("5"));
        f.click("nextButton");
        QCOMPARE(f.page(), QStringLiteral("optionsPage"));

        f.child<QCheckBox>("readFirmwareCheck")->setChecked(false);
        f.click("executeButton");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/Ethernet_Update.exe"));
        QVERIFY(f.calls[0].arguments.isEmpty());
        QVERIFY(f.parameterFile.contains("<IP_Address_Dev>10.0.0.5</IP_Address_Dev>"));
        QVERIFY(f.parameterFile.contains(QByteArray("<Protection>") + protection::kVariant7BacnetMstp));
        QVERIFY(f.parameterFile.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
        // Success is said, with the exit code.
        QCOMPARE(f.prompt.shown.size(), 2);
        QVERIFY(f.prompt.shown[1].startsWith("information: The program "));
        QVERIFY(f.prompt.shown[1].contains("finished successfully (exit code 0)"));

        // Shown again: back on the address page, the ping has to be repeated.
        f.dialog->hide();
        f.dialog->show();
        QCOMPARE(f.page(), QStringLiteral("addressPage"));
        QVERIFY(f.child<QLabel>("resultLabel")->text().isEmpty());
        f.click("nextButton");
        QCOMPARE(f.prompt.shown.size(), 3);
        QVERIFY(!f.child<QCheckBox>("readFirmwareCheck")->isChecked()); // options kept
        f.click("pingButton");
        f.click("nextButton");
        f.click("closeButton");
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));
        QCOMPARE(f.calls.size(), 1);
    }

    void updaterFailureIsShownAndArgumentsAreAList()
    {
        Fixture f(1);
        // Not an address, so the fields keep their 0 and the test types the parts itself.
        f.context.settings.deviceIp = QStringLiteral("invalid");
        f.outcome = ProgramOutcome{ProgramOutcome::Kind::Exited, 4, {}};
        f.dialog->show();
        QCOMPARE(f.child<QLineEdit>("addressEdit1")->text(), QStringLiteral("0")); // kept
        f.child<QLineEdit>("addressEdit1")->setText("10");
        f.child<QLineEdit>("addressEdit2")->setText("0");
        f.child<QLineEdit>("addressEdit3")->setText("0");
        f.child<QLineEdit>("addressEdit4")->setText("5");
        f.click("pingButton");
        f.click("nextButton");
        f.click("executeButton");
        QCOMPARE(f.calls.size(), 1);
        // Variant 1 passes its settings as one argument each, so they are compared as a list and
        // not as a joined command line.
        QCOMPARE(f.calls[0].arguments.mid(0, 6), QStringList({"10.0.0.5", "2007", "FW", "FR", "PW", "PR"}));
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QVERIFY(f.prompt.shown[0].contains("exit code 4"));
        QCOMPARE(f.page(), QStringLiteral("optionsPage")); // another try is possible
    }

    // While the updater runs nothing starts a second one and the dialog
    // cannot be closed; every run's outcome is reported.
    void oneUpdaterAtATimeAndEveryOutcomeReported()
    {
        Fixture f(1);
        // Counts runner calls in progress; 0 at the end shows that each one has returned.
        int nested = 0;
        // Replaces the fixture's dialog. The callback looks up f.dialog when it runs, so it acts
        // on the new one, and an empty PingTools is enough because this test makes no ping.
        f.dialog = std::make_unique<EthernetUpdateDialog>(f.context, f.prompt, PingTools{}, [&](const ProgramCall &call) {
            f.calls << call;
            // The user presses Execute again and Esc while the first runs.
            ++nested;
            // If this click started another run, the runner would keep calling itself.
            test::click(f.dialog.get(), "executeButton");
            f.dialog->reject();
            QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
            --nested;
            return ProgramOutcome{ProgramOutcome::Kind::Cancelled, 0, {}};
        });
        f.dialog->show();
        // Goes straight to the options page, since the ping that Next requires is not the subject
        // here.
        f.dialog->findChild<QStackedWidget *>()->setCurrentIndex(1);
        f.click("executeButton");
        // One call although Execute was clicked twice: the click from inside the runner had no
        // effect.
        QCOMPARE(f.calls.size(), 1);
        QCOMPARE(nested, 0);
        // Neither reject nor Esc closed the dialog during the run.
        QVERIFY(f.dialog->isVisible());
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QVERIFY(f.prompt.shown[0].contains("was cancelled"));
        // Once it has ended, Execute starts the next run and Esc closes.
        f.click("executeButton");
        QCOMPARE(f.calls.size(), 2);
        // Each of the two runs adds one message, and the clicks refused during a run add none.
        QCOMPARE(f.prompt.shown.size(), 2);
        QTest::keyClick(f.dialog.get(), Qt::Key_Escape);
        QVERIFY(!f.dialog->isVisible());
    }

    // The address page starts from the project's own address; Enter moves
    // on and pings only once an address was typed; "." selects the next
    // field's text so a filled address is typed over.
    void addressComesFromTheProjectAndEnterMovesOn()
    {
        Fixture f(7);
        int echoes = 0;
        PingTools tools;
        tools.resolve = [](const QString &) -> std::optional<gw::Ipv4Address> { return gw::Ipv4Address::loopback(); };
        tools.echo = [&echoes](const gw::Ipv4Address &, const QByteArray &, int) {
            ++echoes;
            return EchoReply{EchoReply::Status::Reply, 1028, {}};
        };
        f.dialog = std::make_unique<EthernetUpdateDialog>(f.context, f.prompt, tools,
                                                          [](const ProgramCall &) { return ProgramOutcome{}; });
        f.context.settings.deviceIp = QStringLiteral("192.168.0.9"); // another plant's device
        f.home.write(
            "PROJECTS/plant/pargen.xml",
            "<Par_Gen><Eth_IP1>10</Eth_IP1><Eth_IP2>1</Eth_IP2><Eth_IP3>2</Eth_IP3><Eth_IP4>30</Eth_IP4></Par_Gen>");
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        QStringList shown;
        for (int i = 1; i <= 4; ++i)
            shown << f.child<QLineEdit>(QStringLiteral("addressEdit%1").arg(i))->text();
        QCOMPARE(shown, QStringList({"10", "1", "2", "30"}));

        QLineEdit *first = f.child<QLineEdit>("addressEdit1");
        QLineEdit *last = f.child<QLineEdit>("addressEdit4");
        first->setFocus();
        for (int i = 2; i <= 4; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QCOMPARE(QApplication::focusWidget(), f.child<QLineEdit>(QStringLiteral("addressEdit%1").arg(i)));
        }
        QTest::keyClick(last, Qt::Key_Return); // nothing typed yet: no ping
        QCOMPARE(echoes, 0);
        QVERIFY(f.child<QLabel>("resultLabel")->text().isEmpty());
        QVERIFY(f.dialog->isVisible());

        // "." selects the next field's text: typing replaces it.
        first->setFocus();
        QTest::keyClick(first, Qt::Key_Period);
        QLineEdit *second = f.child<QLineEdit>("addressEdit2");
        QCOMPARE(QApplication::focusWidget(), second);
        QCOMPARE(second->selectedText(), QString("1"));
        QTest::keyClicks(second, "7");
        QCOMPARE(second->text(), QString("7"));
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Return);
        QCOMPARE(echoes, 1);
        QCOMPARE(f.child<QLabel>("resultLabel")->text(), QString("Device Found!"));

        // Without a project address the last device address is used.
        QFile::remove(f.home.file("PROJECTS/plant/pargen.xml"));
        f.dialog->hide();
        f.dialog->show();
        QCOMPARE(f.child<QLineEdit>("addressEdit4")->text(), QString("9"));
    }

    void dotIsNeverTyped()
    {
        Fixture f(1);
        f.dialog->show();
        QLineEdit *first = f.child<QLineEdit>("addressEdit1");
        first->setText("19");
        // Goes in at the end, where setText left the cursor, and completes 192. The dot that
        // follows must not become part of the text.
        QTest::keyClick(first, '2');
        QTest::keyClick(first, '.');
        QCOMPARE(first->text(), QStringLiteral("192"));
        // There is no further address field to move to, and the dot is still dropped.
        QLineEdit *last = f.child<QLineEdit>("addressEdit4");
        last->setText("1");
        QTest::keyClick(last, '.');
        QCOMPARE(last->text(), QStringLiteral("1"));
    }
};

// Supplies main and runs the private slots in the order they are declared; each builds its own
// Fixture, so they do not depend on that order.
QTEST_MAIN(TestEthernetUpdateDialog)
#include "test_ethernet_update_dialog.moc"
