#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/text_field.h"
#include "comm/ui/communication_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;

class TestCommunicationDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        explicit Fixture(int variant) : context(Variant::lookup(variant), home.path())
        {
            context.startUp();
            dialog = std::make_unique<CommunicationDialog>(context, prompt, SecretStore(home.file("key/secret.key")));
        }
        template <typename T = QWidget> T *child(const QString &name) const
        {
            return test::child<T>(dialog.get(), name);
        }
        void click(const QString &button) const { test::click(dialog.get(), button); }

        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<CommunicationDialog> dialog;
    };

private slots:
    void variantSevenMstpIsSaved()
    {
        Fixture f(7);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QVERIFY(!f.child<QGroupBox>("bacnetMstpGroup")->isVisible());
        QCOMPARE(f.child<QLineEdit>("profibusAddressEdit")->text(), QString("20"));
        QCOMPARE(f.child<QComboBox>("profibusBaudCombo")->currentText(), QString("115.2K"));

        auto *type = f.child<QComboBox>("bacnetTypeCombo");
        type->setFocus();
        QTest::keyClick(type, Qt::Key_Down);
        QCOMPARE(type->currentIndex(), 1);
        QVERIFY(f.child<QGroupBox>("bacnetMstpGroup")->isVisible());
        QCOMPARE(f.child<QGroupBox>("bacnetGroup")->title(), QString(" Ethernet "));
        QVERIFY(!f.child<QLineEdit>("bacnetPortEdit")->isVisible());

        auto *name = f.child<QLineEdit>("mstpDeviceNameEdit");
        name->clear();
        QTest::keyClicks(name, "Boiler-Room-One-Two");
        QCOMPARE(name->text(), QString("boiler-room-one")); // lower case, 15 characters
        auto *mac = f.child<QLineEdit>("mstpMacAddressEdit");
        mac->clear();
        QTest::keyClicks(mac, "12x");
        f.child<QCheckBox>("mstpLongDescriptionsCheck")->click();
        QCoreApplication::processEvents();
        QCOMPARE(f.dialog->height(), f.dialog->sizeHint().height());
        if (const QString shots = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR"); !shots.isEmpty())
            f.dialog->grab().save(shots + "/pargen_variant7_mstp.png");
        f.click("okButton");

        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        const QByteArray file = f.home.read("PROJECTS/pargen.xml");
        QVERIFY(file.contains("<BACnet_Type>1</BACnet_Type>"));
        QVERIFY(file.contains("<BACnet_Ser_NAME_STA>boiler-room-one</BACnet_Ser_NAME_STA>"));
        QVERIFY(file.contains("<BACnet_Ser_ID>12</BACnet_Ser_ID>"));
        QVERIFY(file.contains(
            "<BACnet_Ser_Network>1</BACnet_Ser_Network><BACnet_Desc_Chars_Limit>1</BACnet_Desc_Chars_Limit></Par_Gen>"));
    }

    // Variant 9: the BACnet type of the client map and the device's own
    // Ethernet settings, checked as variant 7 checks them.
    void variantNineStoresTheBacnetTypeAndTheAddress()
    {
        Fixture f(9);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.child<QComboBox>("bacnetTypeCombo")->setCurrentIndex(1);
        f.child<QLineEdit>("ethernetAddressEdit4")->setText("300");
        f.click("okButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: " + f.context.text(73)}));
        f.prompt.shown.clear();
        f.child<QLineEdit>("ethernetAddressEdit4")->setText("77");
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        QVERIFY(f.home.read("PROJECTS/pargen.xml")
                    .contains("<Profi_Baud>10</Profi_Baud><BACnet_Master_Type>1</BACnet_Master_Type><Eth_IP1>192</Eth_IP1>"
                              "<Eth_IP2>168</Eth_IP2><Eth_IP3>0</Eth_IP3><Eth_IP4>77</Eth_IP4>"));
    }

    // Variant 3: the byte counts of the generated GSD file, each 0..244.
    void variantThreeStoresTheProfibusByteCounts()
    {
        Fixture f(3);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        auto *inputs = f.child<QLineEdit>("profibusInputBytesEdit");
        auto *outputs = f.child<QLineEdit>("profibusOutputBytesEdit");
        auto *form = qobject_cast<QFormLayout *>(inputs->parentWidget()->layout());
        QVERIFY(form);
        QCOMPARE(qobject_cast<QLabel *>(form->labelForField(inputs))->text(), QString("PROFIBUS input bytes"));
        QCOMPARE(qobject_cast<QLabel *>(form->labelForField(outputs))->text(), QString("PROFIBUS output bytes"));
        QVERIFY(inputs->isVisible());
        QCOMPARE(inputs->text(), QString("0"));
        QCOMPARE(inputs->maxLength(), 3);

        inputs->setText("245");
        f.click("okButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!! PROFIBUS input bytes must be between 0 and 244. "}));
        f.prompt.shown.clear();
        inputs->setText("244");
        outputs->setText("300");
        f.click("okButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!! PROFIBUS output bytes must be between 0 and 244. "}));
        QVERIFY(!QFile::exists(f.home.file("PROJECTS/pargen.xml")));

        f.prompt.shown.clear();
        outputs->setText("10");
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(f.prompt.shown.isEmpty());
        QVERIFY(
            f.home.read("PROJECTS/pargen.xml").contains("<Profi_NB_IN>244</Profi_NB_IN><Profi_NB_OUT>10</Profi_NB_OUT>"));
    }

    void dotMovesAlongTheAddress()
    {
        Fixture f(7);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        auto *ip2 = f.child<QLineEdit>("bacnetAddressEdit2");
        ip2->setFocus();
        QTest::keyClick(ip2, Qt::Key_Period);
        QCOMPARE(ip2->text(), QString("168"));
        QCOMPARE(QApplication::focusWidget(), f.child<QLineEdit>("bacnetAddressEdit3"));
        auto *last = f.child<QLineEdit>("bacnetGatewayEdit4");
        last->setFocus();
        QTest::keyClick(last, Qt::Key_Period);
        QCOMPARE(last->text(), QString("1"));
        QCOMPARE(QApplication::focusWidget(), last);
    }

    void failedCheckShowsItsMessageAndWritesNothing()
    {
        Fixture f(7);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.child<QLineEdit>("bacnetPortEdit")->setText("10000");
        f.click("okButton");
        QCOMPARE(f.prompt.shown,
                 QStringList({"error: Error!! BACnet Port must be between 0 and 65535 and different from 10000"}));
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!QFile::exists(f.home.file("PROJECTS/pargen.xml")));
    }

    void cancelAsksOnlyAfterAChange()
    {
        Fixture f(7);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.click("cancelButton");
        QVERIFY(f.prompt.shown.isEmpty());
        QCOMPARE(f.dialog->result(), int(QDialog::Rejected));

        QVERIFY(f.dialog->load());
        f.dialog->show();
        QTest::keyClicks(f.child<QLineEdit>("profibusAddressEdit"), "1");
        f.prompt.answers = {false};
        f.click("cancelButton");
        QCOMPARE(f.prompt.shown, QStringList({"question: Do you want to exit without saving changes?"}));
        QVERIFY(f.dialog->isVisible());
    }

    void malformedFileKeepsTheDialogClosed()
    {
        Fixture f(7);
        f.home.write("PROJECTS/pargen.xml", "<Par_Gen><Profi_ID>");
        QVERIFY(!f.dialog->load());
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QVERIFY(f.prompt.shown[0].contains("pargen.xml"));
        QCOMPARE(f.home.read("PROJECTS/pargen.xml"), QByteArray("<Par_Gen><Profi_ID>"));
    }

    void tlsFieldsFollowTheEnableBox()
    {
        Fixture f(14);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        auto *keyPassword = f.child<QLineEdit>("tlsKeyPasswordEdit");
        QVERIFY(!keyPassword->isVisible());
        f.child<QCheckBox>("tlsEnableCheck")->click();
        QVERIFY(keyPassword->isVisible());
        QCOMPARE(keyPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(f.child<QLineEdit>("iec61850PasswordEdit")->echoMode(), QLineEdit::Password);
        keyPassword->setText("pw-123");
        // Neither key nor certificates: asked before saving.
        f.prompt.answers = {false};
        f.click("okButton");
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].startsWith("question: TLS is enabled but the server key is empty"),
                 qPrintable(f.prompt.shown[0]));
        QCOMPARE(f.prompt.shown[0].count("is empty"), 3);
        QVERIFY(f.dialog->isVisible());
        QVERIFY(!QFile::exists(f.home.file("PROJECTS/pargen.xml")));
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        const QByteArray file = f.home.read("PROJECTS/pargen.xml");
        QVERIFY(file.contains("<TLS_Server_Enable>1</TLS_Server_Enable>"));
        QVERIFY(!file.contains("pw-123"));
    }

    // The key and certificates stand in one line each; F2 (or Enter, or
    // Edit…) opens the whole text, typed or loaded from a file.
    void keyAndCertificatesAreEditedInTheirOwnEditor()
    {
        Fixture f(14);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.child<QCheckBox>("tlsEnableCheck")->click();
        auto *key = f.child<TextField>("tlsKeyEdit");
        auto *summary = f.child<QLineEdit>("tlsKeyEditSummary");
        QVERIFY(summary->isReadOnly());
        f.home.write("server.key", "-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n");
        key->setFileChooser([&f] { return f.home.file("server.key"); });
        summary->setFocus();
        test::whileModal([&] { QTest::keyClick(summary, Qt::Key_F2); },
                         [&] {
            auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            test::click(editor, "loadFromFileButton");
            test::click(editor, "okButton");
        });
        QCOMPARE(key->text(), QString("-----BEGIN PRIVATE KEY-----\nMIIE\n-----END PRIVATE KEY-----\n"));
        QCOMPARE(summary->text(), QString("-----BEGIN PRIVATE KEY-----"));
        QVERIFY(f.dialog->frameGeometry().height() < 700);
        f.prompt.answers = {true}; // the certificates are still empty
        f.click("okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QVERIFY(!f.home.read("PROJECTS/pargen.xml").contains("MIIE")); // the key is sealed
    }

    void everyVariantBuildsItsGroups()
    {
        const QList<QStringList> groups = {
            {"profibusMasterGroup", "modbusSlaveGroup", "programmingPortGroup"},
            {"profibusMasterGroup", "modbusTcpSlaveGroup"},
            {"profibusMasterGroup", "ethernetGroup"},
            {"profibusMasterGroup", "ethernetGroup"},
            {"profibusMasterGroup", "etherNetIpGroup"},
            {"profibusMasterGroup", "deviceNetSlaveGroup", "programmingPortGroup"},
            {"profibusMasterGroup", "profinetGroup"},
            {"profibusMasterGroup", "bacnetTypeGroup", "bacnetMstpGroup", "bacnetGroup"},
            {"profibusMasterGroup", "canopenGroup", "programmingPortGroup"},
            {"profibusMasterGroup", "bacnetTypeGroup", "ethernetGroup"},
            {"profibusMasterGroup", "deviceNetSlaveGroup"},
            {"profibusMasterGroup", "canGroup", "programmingPortGroup"},
            {"profibusMasterGroup", "canGroup"},
            {"profibusMasterGroup", "canopenGroup"},
            {"profibusMasterGroup", "iec61850ServerGroup", "tlsServerGroup"},
        };
        for (int v = 0; v < Variant::kCount; ++v) {
            Fixture f(v);
            QStringList names;
            for (QGroupBox *g : f.dialog->findChildren<QGroupBox *>())
                names << g->objectName();
            QCOMPARE(names, groups[v]);
            // Defaults pass the checks and are written as they were loaded.
            QVERIFY(f.dialog->load());
            f.dialog->show();
            f.click("okButton");
            QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
            QVERIFY(f.prompt.shown.isEmpty());
        }
    }
};

QTEST_MAIN(TestCommunicationDialog)
#include "test_communication_dialog.moc"
