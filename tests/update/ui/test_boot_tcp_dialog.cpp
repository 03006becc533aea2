/*
 * Exercises the TCP update dialog from address entry through ping to the updater call, without a
 * network or a real updater. The fixture supplies address resolution, an echo that answers for one
 * device, and a runner that records the call and captures the parameter file. Next opens the
 * options page only after a successful ping; Execute then hands over the settings in
 * Ethernet_Update.xml for variant 7, or as arguments for variant 1. The device address is set
 * before show, because showing the dialog fills the four address fields.
 */
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QtTest>

#include "app/comon.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "update/ui/boot_tcp_dialog.h"

using namespace gw;

class TestBootTcpDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        explicit Fixture(int variant) : comon(Variant::lookup(variant), home.path())
        {
            comon.startUp();
            comon.useProjectFolder(home.file("PROJECTS/plant"));
            home.write(comon.variant.updaterProgram(), "#!/bin/sh\n"); // present; the runner stands in for it
            PingTools tools;
            // Text starting with 10. resolves to the local host and anything else fails, which is
            // how a test reaches the message about checking the address.
            tools.resolve = [](const QString &text) -> std::optional<QHostAddress> {
                return text.startsWith(QStringLiteral("10.")) ? std::optional(QHostAddress(QHostAddress::LocalHost))
                                                               : std::nullopt;
            };
            tools.echo = [](const QHostAddress &, const QByteArray &data, int) {
                const bool answer = data.mid(4).startsWith("10.0.0.5");
                return EchoReply{answer ? EchoReply::Status::Reply : EchoReply::Status::NoReply, answer ? 1028 : 0, {}};
            };
            dialog = std::make_unique<TFBootTCP>(comon, prompt, tools, [this](const ProgramCall &call) {
                calls << call;
                // Read during the call, so it holds what the updater would find when it starts.
                parameterFile = home.read("Ethernet_Update.xml");
                return outcome;
            });
        }
        template <typename T> T *child(const char *name) const
        {
            T *w = dialog->findChild<T *>(name);
            if (!w)
                qFatal("no child %s", name);
            return w;
        }
        void click(const char *button) const { child<QPushButton>(button)->click(); }
        QString page() const { return dialog->findChild<QStackedWidget *>()->currentWidget()->objectName(); }

        // home has to precede comon, which is built from its path, and dialog has to be destroyed
        // before the members its callbacks use.
        test::TempHome home;
        Comon comon;
        test::ScriptedPrompt prompt;
        QList<ProgramCall> calls;
        QByteArray parameterFile;
        // Read when the runner is called, so a test may replace it after construction.
        ProgramOutcome outcome{ProgramOutcome::Kind::Exited, 0, {}};
        std::unique_ptr<TFBootTCP> dialog;
    };

private slots:
    void pingGatesNextAndExecuteWritesTheParameterFile()
    {
        Fixture f(7);
        f.comon.settings.Device_IP = QStringLiteral("10.0.0.5");
        f.dialog->BACnetType = 1;
        f.dialog->show();
        QCOMPARE(f.child<QLineEdit>("E_IP1")->text(), QStringLiteral("10"));
        QCOMPARE(f.child<QLineEdit>("E_IP4")->text(), QStringLiteral("5"));

        // No ping has been made yet, so Next refuses although the fields already hold the address
        // that answers.
        f.click("B_Next");
        QCOMPARE(f.prompt.shown, QStringList{"error: Device not found in network"});
        QCOMPARE(f.page(), QStringLiteral("P_Address"));

        // This address resolves but gets no reply; with the bad first field below the text does
        // not resolve at all, hence the two different messages.
        f.child<QLineEdit>("E_IP4")->setText("6");
        f.click("B_Ping");
        QCOMPARE(f.child<QLabel>("L_Result")->text(), QStringLiteral("Device Not Found!"));
        f.child<QLineEdit>("E_IP1")->setText("bad");
        f.click("B_Ping");
        QCOMPARE(f.child<QLabel>("L_Result")->text(), QStringLiteral("Error!!! Check the Ip Address"));
        f.child<QLineEdit>("E_IP1")->setText("10");
        f.child<QLineEdit>("E_IP4")->setText("5");
        f.click("B_Ping");
        QCOMPARE(f.child<QLabel>("L_Result")->text(), QStringLiteral("Device Found!"));
        f.click("B_Next");
        QCOMPARE(f.page(), QStringLiteral("P_Options"));
        QCOMPARE(f.comon.settings.Device_IP, QStringLiteral("10.0.0.5"));

        f.child<QCheckBox>("CB_ReadFirmware")->setChecked(false);
        f.click("B_Execute");
        QCOMPARE(f.calls.size(), 1);
        QVERIFY(f.calls[0].program.endsWith("/Ethernet_Update.exe"));
        QVERIFY(f.calls[0].arguments.isEmpty());
        QVERIFY(f.parameterFile.contains("<IP_Address_Dev>10.0.0.5</IP_Address_Dev>"));
        // Starting from a QByteArray makes the plus join the texts; two plain character pointers
        // cannot be added.
        QVERIFY(f.parameterFile.contains(QByteArray("<Protection>") + protection::kVariant7BacnetMstp));
        QVERIFY(f.parameterFile.contains("<Ope_Read_Back>0</Ope_Read_Back>"));
        QCOMPARE(f.prompt.shown.size(), 1); // success says nothing more

        // Shown again: back on the address page, the ping has to be repeated.
        f.dialog->hide();
        f.dialog->show();
        QCOMPARE(f.page(), QStringLiteral("P_Address"));
        QVERIFY(f.child<QLabel>("L_Result")->text().isEmpty());
        // The earlier success no longer counts, so this click adds a second error.
        f.click("B_Next");
        QCOMPARE(f.prompt.shown.size(), 2);
        QVERIFY(!f.child<QCheckBox>("CB_ReadFirmware")->isChecked()); // options kept
    }

    void updaterFailureIsShownAndArgumentsAreAList()
    {
        Fixture f(1);
        // Text that is not an address leaves the fields as they were, at 0.
        f.comon.settings.Device_IP = QStringLiteral("invalid");
        f.outcome = ProgramOutcome{ProgramOutcome::Kind::Exited, 4, {}};
        f.dialog->show();
        QCOMPARE(f.child<QLineEdit>("E_IP1")->text(), QStringLiteral("0")); // kept
        f.child<QLineEdit>("E_IP1")->setText("10");
        f.child<QLineEdit>("E_IP2")->setText("0");
        f.child<QLineEdit>("E_IP3")->setText("0");
        f.child<QLineEdit>("E_IP4")->setText("5");
        f.click("B_Ping");
        f.click("B_Next");
        f.click("B_Execute");
        QCOMPARE(f.calls.size(), 1);
        // Variant 1 gets its settings as separate arguments: the address, 2007, then the four
        // option words, here with the boxes left as they start.
        QCOMPARE(f.calls[0].arguments.mid(0, 6), QStringList({"10.0.0.5", "2007", "FW", "FR", "PW", "PR"}));
        // Ping and Next succeeded without a message, so the single one is the updater's failure.
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QVERIFY(f.prompt.shown[0].contains("exit code 4"));
        QCOMPARE(f.page(), QStringLiteral("P_Options")); // another try is possible
    }

    void dotIsNeverTyped()
    {
        Fixture f(1);
        f.dialog->show();
        QLineEdit *first = f.child<QLineEdit>("E_IP1");
        // setText leaves the cursor at the end, so the typed 2 makes 192.
        first->setText("19");
        QTest::keyClick(first, '2');
        QTest::keyClick(first, '.');
        QCOMPARE(first->text(), QStringLiteral("192"));
        // No address field follows this one, and the dot is still dropped.
        QLineEdit *last = f.child<QLineEdit>("E_IP4");
        last->setText("1");
        QTest::keyClick(last, '.');
        QCOMPARE(last->text(), QStringLiteral("1"));
    }
};

QTEST_MAIN(TestBootTcpDialog)
#include "test_boot_tcp_dialog.moc"
