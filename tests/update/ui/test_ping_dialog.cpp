#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/app_context.h"
#include "support/temp_home.h"
#include "update/ui/ping_dialog.h"

using namespace gw;

class TestPingDialog : public QObject {
    Q_OBJECT

    // What the result box showed when it came up, then closed with OK.
    struct Seen {
        QString title;
        QString message;
        bool found = false, notFound = false, error = false;
    };

    // Polls every 10 ms until the box is visible; each retry is a fresh single-shot timer, so
    // calls don't nest. Arm it before the click that opens the box, and keep the list alive until
    // it fires.
    static void captureWhenShown(PingResultDialog &box, QList<Seen> &seen)
    {
        QTimer::singleShot(10, &box, [&box, &seen] {
            if (!box.isVisible()) {
                captureWhenShown(box, seen);
                return;
            }
            // Read everything before clicking OK, which closes the box. isVisibleTo tells whether
            // an icon itself was hidden, relative to the box.
            seen.append({box.windowTitle(), box.findChild<QLabel *>("messageLabel")->text(),
                         box.findChild<QLabel *>("foundIcon")->isVisibleTo(&box),
                         box.findChild<QLabel *>("notFoundIcon")->isVisibleTo(&box),
                         box.findChild<QLabel *>("errorIcon")->isVisibleTo(&box)});
            box.findChild<QPushButton *>("okButton")->click();
        });
    }

private slots:
    void addressFromTheProjectAndEachPingShowsItsBox()
    {
        test::TempHome home;
        AppContext context(Variant::lookup(7), home.path());
        context.startUp();
        context.useProjectFolder(home.file("PROJECTS/plant"));
        home.write("PROJECTS/plant/pargen.xml",
                   "<Par_Gen><Eth_IP1>127</Eth_IP1><Eth_IP2>0</Eth_IP2><Eth_IP4>1</Eth_IP4></Par_Gen>");

        QStringList asked;
        PingTools tools;
        tools.resolve = [&asked](const QString &text) -> std::optional<gw::Ipv4Address> {
            asked << text;
            if (text == QStringLiteral("bad"))
                return std::nullopt;
            return gw::Ipv4Address::loopback();
        };
        tools.echo = [](const gw::Ipv4Address &, const QByteArray &data, int) {
            // Only the address ending in .1 answers.
            const bool answer = data.mid(4).startsWith("127.0.0.1");
            return EchoReply{answer ? EchoReply::Status::Reply : EchoReply::Status::NoReply,
                             answer ? static_cast<int>(data.size()) : 0,
                             {}};
        };
        PingResultDialog box;
        PingDialog dialog(context, box, tools);
        dialog.show();
        auto *address = dialog.findChild<QLineEdit *>("addressEdit");
        QCOMPARE(address->text(), QStringLiteral("127.0.255.1"));
        QCOMPARE(address->maxLength(), 15);

        QList<Seen> seen;
        for (const char *text : {"127.0.0.1", "127.0.0.2", "bad"}) {
            address->setText(QLatin1String(text));
            captureWhenShown(box, seen);
            dialog.findChild<QPushButton *>("pingButton")->click();
        }
        QCOMPARE(asked, QStringList({"127.0.0.1", "127.0.0.2", "bad"}));
        QCOMPARE(seen.size(), 3);
        QCOMPARE(seen[0].title, QStringLiteral("Ping! Device Found!"));
        QCOMPARE(seen[0].message, QStringLiteral("Device Found!"));
        QVERIFY(seen[0].found && !seen[0].notFound && !seen[0].error);
        QCOMPARE(seen[1].title, QStringLiteral("Ping! Device Not Found!"));
        QCOMPARE(seen[1].message, QStringLiteral("Device Not Found!"));
        QVERIFY(!seen[1].found && seen[1].notFound && !seen[1].error);
        QCOMPARE(seen[2].title, QStringLiteral("Ping! Error!!!"));
        QVERIFY(seen[2].message.startsWith(QStringLiteral("Error!!! Check the Ip Address")));
        QVERIFY(!seen[2].found && !seen[2].notFound && seen[2].error);
        QVERIFY(dialog.isVisible()); // stays open for another ping

        dialog.hide();
        home.write("PROJECTS/plant/pargen.xml", "<Par_Gen/>");
        dialog.show();
        QCOMPARE(address->text(), QStringLiteral("255.255.255.255"));
    }
};

QTEST_MAIN(TestPingDialog)
#include "test_ping_dialog.moc"
