#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <functional>
#include <memory>

#include "app/comon.h"
#include "profibus/network.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using test::child;
using test::click;
using test::whileModal;

namespace {

const QString kAbbGsd = QStringLiteral(GW_SHARED_FIXTURES "/gsd/siamect__proview/abb_acs880_pb_slave.gsd");

int rowNamed(QTableWidget *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

void screenshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    QCoreApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestProfibusDialogs : public QObject {
    Q_OBJECT

    // The dialogs as the main window creates them, over a fresh project.
    struct Fixture {
        explicit Fixture(int variant = 7) : comon(Variant::lookup(variant), home.path())
        {
            comon.startUp();
            comon.useProjectFolder(home.file("PROJECTS/Plant"));
            QDir().mkpath(comon.Project_Dir);
            masterOptions = std::make_unique<TFMasterOptions>(comon);
            addModule = std::make_unique<TFAddModule>(comon, prompt);
            addUsrPrm = std::make_unique<TFAddUsrPrm>(comon, prompt);
            moveModule = std::make_unique<TFMoveModule>(comon);
            slave = std::make_unique<TFProfi_Dev>(comon, prompt, addModule.get(), addUsrPrm.get(), moveModule.get());
            network = std::make_unique<TFPROFI_Network>(comon, prompt, slave.get(), masterOptions.get());
            network->setGsdFileChooser([this](const QString &) { return chosenGsd; });
        }
        QByteArray netFile() const { return home.read("PROJECTS/Plant/Net_Profi.xml"); }
        std::vector<Device> savedDevices() const
        {
            std::vector<Device> devices;
            readNetProfi(comon.files.File_Net_Profi, comon.variant, devices);
            return devices;
        }
        // Adds a slave from `chosenGsd` at `address` with the first catalogue module.
        void addSlave(const QString &address)
        {
            whileModal([this] { click(network.get(), "Btn_Add"); }, [this, address] {
                child<QLineEdit>(slave.get(), "E_ID")->setText(address);
                child<QTableWidget>(slave.get(), "ASG_Ava")->setCurrentCell(0, 0);
                click(slave.get(), "Btn_Add_Mod");
                click(slave.get(), "Btn_OK");
            });
        }

        test::TempHome home;
        Comon comon;
        test::ScriptedPrompt prompt;
        QString chosenGsd = kAbbGsd;
        std::unique_ptr<TFMasterOptions> masterOptions;
        std::unique_ptr<TFAddModule> addModule;
        std::unique_ptr<TFAddUsrPrm> addUsrPrm;
        std::unique_ptr<TFMoveModule> moveModule;
        std::unique_ptr<TFProfi_Dev> slave;
        std::unique_ptr<TFPROFI_Network> network;
    };

private slots:
    void addSlaveSelectModuleChangeParameterAndSave()
    {
        Fixture f;
        QVERIFY(f.network->Carica_XML());
        whileModal([&] { click(f.network.get(), "Btn_Add"); }, [&] {
            child<QLineEdit>(f.slave.get(), "E_ID")->setText("7");
            auto *available = child<QTableWidget>(f.slave.get(), "ASG_Ava");
            available->setCurrentCell(0, 0);
            QCOMPARE(child<QTableWidget>(f.slave.get(), "ASG_Conf")->item(0, 0)->text(), QString("F3"));
            click(f.slave.get(), "Btn_Add_Mod");
            auto *selected = child<QTableWidget>(f.slave.get(), "ASG_Sel");
            QCOMPARE(selected->item(0, 1)->text(), available->item(0, 0)->text());
            QCOMPARE(selected->item(0, 0)->text(), QString("1"));

            f.slave->pages()->setCurrentIndex(1);
            auto *prm = child<QTableWidget>(f.slave.get(), "ACG_User_Prm");
            const int row = rowNamed(prm, 2, "Failsafe Timeout(0 = No timeout)");
            QVERIFY(row >= 0);
            prm->setCurrentCell(row, 0);
            QCOMPARE(child<QLabel>(f.slave.get(), "L_Def_User")->text(), QString("30"));
            child<QLineEdit>(f.slave.get(), "E_New_User_Prm_Val")->setText("500");
            click(f.slave.get(), "Btn_Apply_User");
            QCOMPARE(prm->item(row, 3)->text(), QString("500"));
            auto *raw = child<QTableWidget>(f.slave.get(), "ACG_User_RAW");
            QCOMPARE(raw->item(0, 8)->text(), QString("01"));
            QCOMPARE(raw->item(0, 9)->text(), QString("F4"));
            click(f.slave.get(), "Btn_OK");
        });
        QCOMPARE(f.network->network().Devices.size(), size_t(1));
        QVERIFY(QFileInfo::exists(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
        QCOMPARE(child<QTreeWidget>(f.network.get(), "TW")->topLevelItem(0)->child(0)->childCount(), 9);
        QVERIFY(f.netFile().isEmpty()); // nothing on disk before OK

        click(f.network.get(), "Btn_OK");
        QCOMPARE(f.network->result(), int(QDialog::Accepted));
        const std::vector<Device> saved = f.savedDevices();
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved[0].ID, 7);
        QCOMPARE(saved[0].Nome_GDS, QString("abb_acs880_pb_slave.gsd"));
        QCOMPARE(saved[0].Mod_Sel.size(), 1);
        QCOMPARE(saved[0].Mod_Sel[0].Riferimanto, 1);
        QCOMPARE(saved[0].Prm_Data_Modify.value(8), 1);
        QCOMPARE(saved[0].Prm_Data_Modify.value(9), 0xF4);

        // Modify: the stored configuration comes back into the editor.
        QVERIFY(f.network->Carica_XML());
        auto *tree = child<QTreeWidget>(f.network.get(), "TW");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0)->child(3)); // a property node opens nothing
        click(f.network.get(), "Btn_Modify");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        whileModal([&] { click(f.network.get(), "Btn_Modify"); }, [&] {
            QCOMPARE(child<QLineEdit>(f.slave.get(), "E_ID")->text(), QString("7"));
            QCOMPARE(child<QTableWidget>(f.slave.get(), "ASG_Sel")->rowCount(), 1);
            child<QLineEdit>(f.slave.get(), "E_ID")->setText("8");
            click(f.slave.get(), "Btn_OK");
        });
        QVERIFY(tree->topLevelItem(0)->child(0)->text(0).endsWith(" - ID : 8"));
    }

    void cancelLeavesTheFileUnchangedButKeepsTheGsdCopy()
    {
        Fixture f;
        QVERIFY(f.network->Carica_XML());
        click(f.network.get(), "Btn_OK"); // an empty network
        const QByteArray before = f.netFile();
        QVERIFY(before.startsWith("<NETWORK_PROFIBUS"));

        QVERIFY(f.network->Carica_XML());
        f.addSlave("3");
        QCOMPARE(f.network->network().Devices.size(), size_t(1));
        click(f.network.get(), "Btn_Cancel");
        QCOMPARE(f.netFile(), before);
        QVERIFY(QFileInfo::exists(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
    }

    void duplicateAddressesKeepTheEditorOpen()
    {
        Fixture f;
        QVERIFY(f.network->Carica_XML());
        f.addSlave("5");
        f.addSlave("5");
        click(f.network.get(), "Btn_OK");
        QCOMPARE(f.prompt.shown.filter("error: ").size(), 1);
        QVERIFY(f.prompt.shown.filter("error: ")[0].contains(f.comon.text(189)));
        QVERIFY(f.netFile().isEmpty());

        // Removing the second slave lets OK pass.
        auto *tree = child<QTreeWidget>(f.network.get(), "TW");
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        click(f.network.get(), "Btn_Remove");
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);
        click(f.network.get(), "Btn_OK");
        QCOMPARE(f.savedDevices().size(), size_t(1));
    }

    void unreadableNetworkFileRefusesToOpen()
    {
        Fixture f;
        f.home.write("PROJECTS/Plant/Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>x</ID></Device></NETWORK_PROFIBUS>");
        QVERIFY(!f.network->Carica_XML());
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].contains("Net_Profi.xml"));
    }

    void modifyingASlaveWhoseGsdFileIsGoneChangesNothing()
    {
        Fixture f;
        QVERIFY(f.network->Carica_XML());
        f.addSlave("4");
        click(f.network.get(), "Btn_OK");
        QVERIFY(QFile::remove(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
        QVERIFY(f.network->Carica_XML());
        auto *tree = child<QTreeWidget>(f.network.get(), "TW");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        f.prompt.shown.clear();
        click(f.network.get(), "Btn_Modify"); // would hang here if the editor opened
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QCOMPARE(f.network->network().Devices[0].ID, 4);
    }

    void masterOptionsLabelAndFactors()
    {
        Fixture f;
        QVERIFY(f.network->Carica_XML());
        whileModal([&] { click(f.network.get(), "Btn_Master_Opt"); }, [&] {
            auto *label = child<QLabel>(f.masterOptions.get(), "L_Result");
            QCOMPARE(label->text(), QString("3000 msec"));
            auto *f1 = child<QLineEdit>(f.masterOptions.get(), "E_Fact1");
            f1->setText("1");
            child<QLineEdit>(f.masterOptions.get(), "E_Fact2")->setText("1");
            QCOMPARE(label->text(), QString("Invalid"));
            click(f.masterOptions.get(), "Btn_OK");
            QVERIFY(f.masterOptions->isVisible()); // OK does nothing
            f1->setText("30");
            child<QLineEdit>(f.masterOptions.get(), "E_Fact2")->setText("0x0A");
            click(f.masterOptions.get(), "Btn_OK");
        });
        click(f.network.get(), "Btn_OK");
        const QByteArray opt = f.home.read("PROJECTS/Plant/Profi_Opt.xml");
        QVERIFY2(opt.contains("<WD_Fact1>30</WD_Fact1>"), opt.constData());
    }

    void manualModuleAndMoves()
    {
        Fixture f;
        SlaveFields fields;
        SlaveInput input;
        input.File_GSD = kAbbGsd;
        QVERIFY(f.slave->Prepare_Show(input, fields));
        auto *selected = child<QTableWidget>(f.slave.get(), "ASG_Sel");
        for (const char *bytes : {"1G", "17"}) {
            whileModal([&] { click(f.slave.get(), "Btn_Manual_Mod"); }, [&, bytes] {
                auto *grid = child<QTableWidget>(f.addModule.get(), "ASG_Add_Mod");
                QCOMPARE(child<QLineEdit>(f.addModule.get(), "E_Desc_Mod")->text(), f.comon.text(345));
                grid->setItem(0, 0, new QTableWidgetItem(bytes));
                click(f.addModule.get(), "Btn_OK");
                if (f.addModule->isVisible()) // the bad cell: text 365, then Cancel
                    click(f.addModule.get(), "Btn_Cancel");
            });
        }
        QCOMPARE(f.prompt.shown.filter(f.comon.text(365)).size(), 1);
        QCOMPARE(selected->item(0, 1)->text(), f.comon.text(345));
        QCOMPARE(selected->item(0, 2)->text(), QString("8"));

        // A catalogue module beyond Max_Module 1 is refused; the manual one was not counted... but is now.
        child<QTableWidget>(f.slave.get(), "ASG_Ava")->setCurrentCell(2, 0);
        click(f.slave.get(), "Btn_Add_Mod");
        QCOMPARE(f.prompt.shown.filter(f.comon.text(327)).size(), 1);

        whileModal([&] { click(f.slave.get(), "Btn_Manual_Mod"); }, [&] {
            child<QLineEdit>(f.addModule.get(), "E_Desc_Mod")->setText("Second");
            child<QTableWidget>(f.addModule.get(), "ASG_Add_Mod")->setItem(0, 0, new QTableWidgetItem("20"));
            click(f.addModule.get(), "Btn_OK");
        });
        selected->setCurrentCell(1, 0);
        click(f.slave.get(), "Btn_Mod_Up");
        QCOMPARE(selected->item(0, 1)->text(), QString("Second"));
        QCOMPARE(selected->currentRow(), 0);
        whileModal([&] { click(f.slave.get(), "Btn_Mod_Pos"); }, [&] {
            auto *pos = child<QComboBox>(f.moveModule.get(), "CB_Pos");
            QCOMPARE(pos->count(), 2);
            QCOMPARE(pos->currentIndex(), 0);
            pos->setCurrentIndex(1);
            click(f.moveModule.get(), "Btn_OK");
        });
        QCOMPARE(selected->item(1, 1)->text(), QString("Second"));
    }

    void userParameterEntryGrowsAndClamps()
    {
        Fixture f;
        f.addUsrPrm->prepare(2, std::array<std::uint8_t, 2>{0xAB, 0x01}.data());
        auto *count = child<QLineEdit>(f.addUsrPrm.get(), "E_Num_Usr_Prm");
        auto *grid = child<QTableWidget>(f.addUsrPrm.get(), "ASG_Add_Usr_Prm");
        QCOMPARE(grid->item(0, 0)->text(), QString("AB"));
        count->setText("300");
        QCOMPARE(count->text(), QString("237"));
        QCOMPARE(grid->rowCount(), 15);
        count->setText("20");
        QCOMPARE(grid->rowCount(), 2);
        click(f.addUsrPrm.get(), "Btn_OK");
        QCOMPARE(f.prompt.shown, QStringList("error: " + f.comon.text(358)));
    }

    void screenshots()
    {
        if (qEnvironmentVariableIsEmpty("GWCONFIG_SCREENSHOT_DIR"))
            QSKIP("GWCONFIG_SCREENSHOT_DIR is not set");
        Fixture f;
        f.chosenGsd = QStringLiteral(GW_SHARED_FIXTURES "/gsd/siamect__proview/siemens_et200s_im151.gsd");
        QVERIFY(f.network->Carica_XML());
        f.addSlave("3");
        f.chosenGsd = kAbbGsd;
        f.addSlave("4");
        screenshot(f.network.get(), "network_editor");
        f.network->hide();

        SlaveInput input;
        input.File_GSD = QStringLiteral(GW_SHARED_FIXTURES "/gsd/siamect__proview/siemens_et200s_im151.gsd");
        QVERIFY(f.slave->Prepare_Show(input, SlaveFields()));
        auto *available = child<QTableWidget>(f.slave.get(), "ASG_Ava");
        for (int row : {1, 5, 9}) {
            available->setCurrentCell(row, 0);
            click(f.slave.get(), "Btn_Add_Mod");
        }
        for (int page = 0; page < 5; ++page) {
            f.slave->pages()->setCurrentIndex(page);
            screenshot(f.slave.get(), QStringLiteral("slave_editor_page%1").arg(page + 1));
        }
        f.slave->hide();
        screenshot(f.masterOptions.get(), "master_options");
        f.masterOptions->hide();
        f.addModule->prepare(f.comon.text(344), f.comon.text(345), nullptr, 0);
        screenshot(f.addModule.get(), "add_module");
        f.addModule->hide();
        f.addUsrPrm->prepare(20, std::array<std::uint8_t, 20>{}.data());
        screenshot(f.addUsrPrm.get(), "add_user_parameters");
        f.addUsrPrm->hide();
    }
};

QTEST_MAIN(TestProfibusDialogs)
#include "test_profibus_dialogs.moc"
