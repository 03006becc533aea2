/*
 * Drives the PROFIBUS network editor, the slave editor and their helper dialogs through their
 * widgets and checks both the dialogs' state and the project files they write. Each test builds a
 * Fixture, which wires the dialogs together over a project in a temporary home, and then clicks
 * buttons found by object name. A dialog that opens modally blocks the click that opened it, so
 * the steps inside it go to whileModal as a second callable. Edits to slaves stay in the network
 * dialog's memory until its OK button saves them, while the GSD file is copied into the project as
 * soon as a slave is added. Messages and questions go to a scripted prompt, which records them and
 * supplies the answers.
 */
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

#include "app/app_context.h"
#include "profibus/network.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "support/scripted_prompt.h"
#include "support/shared_fixtures.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;
using test::child;
using test::click;
using test::whileModal;

namespace {

// Only a path, built during static initialisation. The tests that open the file check
// sharedGsdPresent() first, so the constant may exist where the file does not.
const QString kAbbGsd = test::sharedGsd("siamect__proview/abb_acs880_pb_slave.gsd");

// Returns the first row whose cell in the column has exactly this text, or -1. A row without an
// item in that column is passed over, because QTableWidget::item() returns null for a cell that
// was not set.
int rowNamed(QTableWidget *grid, int column, const QString &text)
{
    for (int r = 0; r < grid->rowCount(); ++r)
        if (grid->item(r, column) && grid->item(r, column)->text() == text)
            return r;
    return -1;
}

// Shows the widget and leaves it shown, so a caller that moves on to another dialog hides it
// afterwards. Without the environment variable it returns before touching the widget.
void screenshot(QWidget *w, const QString &name)
{
    const QString dir = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    w->show();
    // Lets the pending layout and paint events run before the widget is grabbed.
    QCoreApplication::processEvents();
    w->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

} // namespace

class TestProfibusDialogs : public QObject {
    Q_OBJECT

    // The dialogs as the main window creates them, over a fresh project.
    struct Fixture {
        // The context takes its home path from the temporary directory, so no settings or projects
        // of the person running the tests come into play. Variant 7 is what the tests here run
        // with, as none passes another number.
        explicit Fixture(int variant = 7) : context(Variant::lookup(variant), home.path())
        {
            // The order counts: the context starts up, then gets its project folder, and only then
            // is projectDir created on disk, so that the dialogs find a folder they can write to.
            context.startUp();
            context.useProjectFolder(home.file("PROJECTS/Plant"));
            QDir().mkpath(context.projectDir);
            // The slave editor is given plain pointers to the three module and parameter dialogs,
            // and the network dialog to the slave editor and the master options. The inner dialogs
            // therefore have to exist before the outer ones are built.
            masterOptions = std::make_unique<MasterOptionsDialog>(context);
            manualModule = std::make_unique<ManualModuleDialog>(context, prompt);
            manualParameters = std::make_unique<ManualParametersDialog>(context, prompt);
            moveModule = std::make_unique<MoveModuleDialog>(context);
            slave = std::make_unique<SlaveDialog>(context, prompt, manualModule.get(), manualParameters.get(),
                                                  moveModule.get());
            network = std::make_unique<NetworkDialog>(context, prompt, slave.get(), masterOptions.get());
            // Stands in for the file dialog. The lambda reads chosenGsd when it is called, not
            // when it is installed, so a test can pick a different GSD file between two added
            // slaves.
            network->setGsdFileChooser([this](const QString &) { return chosenGsd; });
        }
        // The raw bytes of the network file. The tests take an empty result to mean that nothing
        // has been written yet.
        QByteArray netFile() const { return home.read("PROJECTS/Plant/Net_Profi.xml"); }
        // Parses the file on disk again, so that a check covers what was saved and not what the
        // dialog still holds in memory.
        std::vector<Slave> savedSlaves() const
        {
            std::vector<Slave> devices;
            readNetProfi(context.files.network, context.variant, devices);
            return devices;
        }
        // Adds a slave from `chosenGsd` at `address` with the first catalogue module.
        void addSlave(const QString &address)
        {
            // The click does not return until the slave editor closes, so the second callable has
            // to end with a button that closes it.
            whileModal([this] { click(network.get(), "addSlaveButton"); },
                       [this, address] {
                child<QLineEdit>(slave.get(), "addressEdit")->setText(address);
                // The add button works on the current catalogue row, so a row has to be made
                // current before the click.
                child<QTableWidget>(slave.get(), "availableModulesGrid")->setCurrentCell(0, 0);
                click(slave.get(), "addModuleButton");
                click(slave.get(), "okButton");
            });
        }

        // Members are destroyed in reverse order: the network dialog goes before the slave editor
        // it points to, that one before its helper dialogs, and the prompt, the context and the
        // temporary folder go last. Moving a member changes this order as well as the order of
        // construction.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        QString chosenGsd = kAbbGsd;
        std::unique_ptr<MasterOptionsDialog> masterOptions;
        std::unique_ptr<ManualModuleDialog> manualModule;
        std::unique_ptr<ManualParametersDialog> manualParameters;
        std::unique_ptr<MoveModuleDialog> moveModule;
        std::unique_ptr<SlaveDialog> slave;
        std::unique_ptr<NetworkDialog> network;
    };

private slots:
    // Follows one slave the whole way: added with a module and a changed parameter, saved, loaded
    // again, opened for modification and given a new address.
    void addSlaveSelectModuleChangeParameterAndSave()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        QVERIFY(f.network->load());
        whileModal([&] { click(f.network.get(), "addSlaveButton"); },
                   [&] {
            child<QLineEdit>(f.slave.get(), "addressEdit")->setText("7");
            auto *available = child<QTableWidget>(f.slave.get(), "availableModulesGrid");
            available->setCurrentCell(0, 0);
            // Making a catalogue row current already fills the configuration grid; the module has
            // not been added at this point.
            QCOMPARE(child<QTableWidget>(f.slave.get(), "moduleConfigGrid")->item(0, 0)->text(), QString("F3"));
            click(f.slave.get(), "addModuleButton");
            auto *selected = child<QTableWidget>(f.slave.get(), "selectedModulesGrid");
            // Column 1 of the selected modules holds the name from the catalogue and column 0 the
            // module's reference, which comes back as moduleReference 1 after saving.
            QCOMPARE(selected->item(0, 1)->text(), available->item(0, 0)->text());
            QCOMPARE(selected->item(0, 0)->text(), QString("1"));

            f.slave->pages()->setCurrentIndex(1);
            auto *prm = child<QTableWidget>(f.slave.get(), "prmGridUser");
            // The parameter is looked up by its name in column 2, so the test does not depend on
            // its place in the GSD file.
            const int row = rowNamed(prm, 2, "Failsafe Timeout(0 = No timeout)");
            QVERIFY(row >= 0);
            prm->setCurrentCell(row, 0);
            QCOMPARE(child<QLabel>(f.slave.get(), "defaultValueLabelUser")->text(), QString("30"));
            child<QLineEdit>(f.slave.get(), "newValueEditUser")->setText("500");
            click(f.slave.get(), "applyButtonUser");
            QCOMPARE(prm->item(row, 3)->text(), QString("500"));
            auto *raw = child<QTableWidget>(f.slave.get(), "rawGridUser");
            // The parameter takes two bytes, high byte first: 500 is 0x01F4, so cell 8 of the raw
            // row shows 01 and cell 9 shows F4. The saved modifiedPrmData has the same two values
            // at indexes 8 and 9.
            QCOMPARE(raw->item(0, 8)->text(), QString("01"));
            QCOMPARE(raw->item(0, 9)->text(), QString("F4"));
            click(f.slave.get(), "okButton");
        });
        QCOMPARE(f.network->network().slaves.size(), size_t(1));
        // The GSD file is in the project before the network is saved, because the slave editor was
        // accepted, not because of the network dialog's OK.
        QVERIFY(QFileInfo::exists(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
        // The tree has three levels: the root, a line for each slave, and under each slave its
        // property lines, nine for this one.
        QCOMPARE(child<QTreeWidget>(f.network.get(), "networkTree")->topLevelItem(0)->child(0)->childCount(), 9);
        QVERIFY(f.netFile().isEmpty()); // nothing on disk before OK

        click(f.network.get(), "okButton");
        QCOMPARE(f.network->result(), int(QDialog::Accepted));
        // From here on the checks read the file, so they would catch a value that the dialog holds
        // but does not write.
        const std::vector<Slave> saved = f.savedSlaves();
        QCOMPARE(saved.size(), size_t(1));
        QCOMPARE(saved[0].address, 7);
        QCOMPARE(saved[0].gsdFileName, QString("abb_acs880_pb_slave.gsd"));
        QCOMPARE(saved[0].selectedModules.size(), 1);
        QCOMPARE(saved[0].selectedModules[0].moduleReference, 1);
        QCOMPARE(saved[0].modifiedPrmData.value(8), 1);
        QCOMPARE(saved[0].modifiedPrmData.value(9), 0xF4);

        // Modify: the stored configuration comes back into the editor.
        QVERIFY(f.network->load());
        auto *tree = child<QTreeWidget>(f.network.get(), "networkTree");
        // The fourth property line of the first slave, neither a slave line nor the root.
        QTreeWidgetItem *property = tree->topLevelItem(0)->child(0)->child(3);
        tree->setCurrentItem(property);
        // Emitted outside whileModal on purpose: an editor opened by this signal would block the
        // test here, as nothing would close it.
        emit tree->itemDoubleClicked(property, 0); // a double-click on a property line opens nothing
        // The button acts on the slave of the selected line.
        whileModal([&] { click(f.network.get(), "modifySlaveButton"); },
                   [&] {
            QCOMPARE(child<QLineEdit>(f.slave.get(), "addressEdit")->text(), QString("7"));
            click(f.slave.get(), "cancelButton");
        });
        // The same button again, now with the slave line itself selected. Address 7 is still there
        // because the first visit ended with Cancel.
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        whileModal([&] { click(f.network.get(), "modifySlaveButton"); },
                   [&] {
            QCOMPARE(child<QLineEdit>(f.slave.get(), "addressEdit")->text(), QString("7"));
            QCOMPARE(child<QTableWidget>(f.slave.get(), "selectedModulesGrid")->rowCount(), 1);
            child<QLineEdit>(f.slave.get(), "addressEdit")->setText("8");
            click(f.slave.get(), "okButton");
        });
        // Changing the address in the editor also renames the slave's line in the tree, before
        // anything is saved.
        QVERIFY(tree->topLevelItem(0)->child(0)->text(0).endsWith(" - ID : 8"));
    }

    // Cancel discards the slave list held in memory but does not take back the file copy made when
    // the slave was added.
    void cancelLeavesTheFileUnchangedButKeepsTheGsdCopy()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        QVERIFY(f.network->load());
        click(f.network.get(), "okButton"); // an empty network
        // Saving a network without slaves still writes the root element, so the comparison after
        // Cancel is against a real file and not against a missing one.
        const QByteArray before = f.netFile();
        QVERIFY(before.startsWith("<NETWORK_PROFIBUS"));

        QVERIFY(f.network->load());
        f.addSlave("3");
        QCOMPARE(f.network->network().slaves.size(), size_t(1));
        // No answer is scripted here, and Cancel still goes through: the prompt agrees to a
        // question when its list of answers is empty.
        click(f.network.get(), "cancelButton");
        QCOMPARE(f.netFile(), before);
        QVERIFY(QFileInfo::exists(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
    }

    // Two slaves may share an address while editing; the clash is found when OK tries to save.
    void duplicateAddressesKeepTheEditorOpen()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        QVERIFY(f.network->load());
        f.addSlave("5");
        f.addSlave("5");
        click(f.network.get(), "okButton");
        // OK reports the clash once, with text 189, and writes no file.
        QCOMPARE(f.prompt.shown.filter("error: ").size(), 1);
        QVERIFY(f.prompt.shown.filter("error: ")[0].contains(f.context.text(189)));
        QVERIFY(f.netFile().isEmpty());

        // Remove asks, naming the slave; No keeps it. Removing the second
        // slave lets OK pass.
        auto *tree = child<QTreeWidget>(f.network.get(), "networkTree");
        tree->setCurrentItem(tree->topLevelItem(0)->child(1));
        f.prompt.shown.clear();
        // One answer is used up by one question. The No below serves the first click, and the
        // second click on the same button then goes through without a scripted answer.
        f.prompt.answers = {false};
        click(f.network.get(), "removeSlaveButton");
        QCOMPARE(tree->topLevelItem(0)->childCount(), 2);
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY2(f.prompt.shown[0].startsWith("question: Remove the slave at address 5 ("),
                 qPrintable(f.prompt.shown[0]));
        click(f.network.get(), "removeSlaveButton");
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1);

        // Cancel asks when something changed; No keeps the editor open.
        f.prompt.shown.clear();
        f.prompt.answers = {false};
        // A dialog that was not shown is never visible, so the isVisible() check after Cancel
        // means something only after this call.
        f.network->show();
        click(f.network.get(), "cancelButton");
        QCOMPARE(f.prompt.shown, QStringList{"question: Do you want to exit without saving changes?"});
        QVERIFY(f.network->isVisible());
        // With one slave left there is no duplicate address any more, and OK saves it.
        click(f.network.get(), "okButton");
        QCOMPARE(f.savedSlaves().size(), size_t(1));
    }

    // Remove on a property line removes that line's slave; with the root
    // (or nothing) selected the slave buttons are disabled and say why.
    void removeActsOnTheSlaveOfAPropertyLine()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        QVERIFY(f.network->load());
        f.addSlave("3");
        f.addSlave("4");
        auto *tree = child<QTreeWidget>(f.network.get(), "networkTree");
        auto *remove = child<QPushButton>(f.network.get(), "removeSlaveButton");
        QTreeWidgetItem *root = tree->topLevelItem(0);
        tree->setCurrentItem(root);
        // The name of the button is passed on as the failure message, since the three checks share
        // the same two lines.
        for (const char *name : {"removeSlaveButton", "modifySlaveButton", "bacnetAccessButton"}) {
            QVERIFY2(!child<QPushButton>(f.network.get(), name)->isEnabled(), name);
            QVERIFY2(!child<QPushButton>(f.network.get(), name)->toolTip().isEmpty(), name);
        }
        // A property line of the second slave, the one at address 4. The buttons have to find the
        // slave from the line's parent.
        tree->setCurrentItem(root->child(1)->child(4));
        QVERIFY(remove->isEnabled());
        QVERIFY(remove->toolTip().isEmpty());
        remove->click();
        // The tree is fetched again through topLevelItem(0) because the rebuild leaves `root` and
        // its children pointing at items that are gone.
        QCOMPARE(tree->topLevelItem(0)->childCount(), 1); // the tree is built anew
        QCOMPARE(f.network->network().slaves.size(), size_t(1));
        // Address 3 is left, which shows that the removal hit the slave above the selected line
        // and not the first one.
        QCOMPARE(f.network->network().slaves[0].address, 3);
        QVERIFY(!remove->isEnabled()); // nothing selected after the removal
    }

    // Enter in a line edit of the slave editor is OK, never a change of the
    // module list; in the catalogue, with the focus there, it inserts.
    void enterInAFieldMeansOkNeverAModule()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        SlaveInput input;
        input.gsdPath = kAbbGsd;
        // The slave editor is used on its own here, prepared with a GSD path and default fields,
        // and shown without blocking so that the test can send keys and look at its result.
        QVERIFY(f.slave->prepare(input, SlaveFields()));
        f.slave->show();
        // Focus and key events reach a widget reliably only in an active window, so the test waits
        // for that before it types.
        QVERIFY(QTest::qWaitForWindowActive(f.slave.get()));
        // QDialog turns Return in a line edit into a click on the default button, so this property
        // decides what Enter does in a field.
        QVERIFY(child<QPushButton>(f.slave.get(), "okButton")->isDefault());
        auto *available = child<QTableWidget>(f.slave.get(), "availableModulesGrid");
        // A catalogue row is current on purpose: if Enter reached the add button, there would be a
        // module to insert.
        available->setCurrentCell(0, 0);
        auto *address = child<QLineEdit>(f.slave.get(), "addressEdit");
        address->setFocus();
        address->setText("9");
        QTest::keyClick(address, Qt::Key_Return);
        QCOMPARE(int(f.slave->editor().model().selectedModules.size()), 0);
        // Accepting an empty module list gives the warning with text 331, yet the dialog closes as
        // accepted: the warning does not hold it back.
        QCOMPARE(f.prompt.shown, QStringList("warning: " + f.context.text(331)));
        QVERIFY(!f.slave->isVisible());
        QCOMPARE(f.slave->result(), int(QDialog::Accepted));

        f.prompt.shown.clear();
        // Shown again without a new prepare(), so the editor still works on the same model, with
        // its module list empty.
        f.slave->show();
        QVERIFY(QTest::qWaitForWindowActive(f.slave.get()));
        available->setFocus();
        available->setCurrentCell(0, 0);
        QTest::keyClick(available, Qt::Key_Return);
        QCOMPARE(int(f.slave->editor().model().selectedModules.size()), 1);
        // In the catalogue the key is used up by the insertion and does not go on to the default
        // button, so the dialog stays open and no warning appears.
        QVERIFY(f.slave->isVisible());
        QVERIFY(f.prompt.shown.isEmpty());
        f.slave->hide();
    }

    // The slaves' BACnet lists are read while the tree shows: an action
    // right after the load waits for them, so OK keeps every row and a
    // removed slave takes its own rows only; a map that cannot be read is
    // reported when it is found, and the editor closes with nothing written.
    void bacnetListsReadBehindTheTreeAreNeverLost()
    {
        // Needs no shared GSD file, since the slaves are written straight through ProfibusNetwork
        // and the slave editor is not opened.
        Fixture f;
        ProfibusNetwork saved;
        for (const int address : {3, 5}) {
            Slave d;
            d.address = address;
            d.inputLength = d.outputLength = 4;
            // Each slave gets 300 read rows whose last text names both the slave and the row, for
            // example "slave 3 row 0". A lost, repeated or swapped row then shows up when the
            // lists are compared.
            for (int row = 0; row < 300; ++row)
                d.bacnetReadRules << BacnetObjectRule{"Analog Input",
                                                      "62",
                                                      QString::number(row % 3),
                                                      "0",
                                                      "2",
                                                      "N",
                                                      QStringLiteral("slave %1 row %2").arg(address).arg(row)};
            d.bacnetWriteRules << BacnetObjectRule{"Binary Out", "95", "1", "2", "1", "N", "valve"};
            saved.slaves.push_back(d);
        }
        QVERIFY(saved.save(f.context.files, f.context.variant));
        // The bytes as first saved. Loading and pressing OK at once has to give back exactly
        // these, which fails if OK writes before the rows have been read.
        const QByteArray map = f.home.read("PROJECTS/Plant/BACnet_SetAccess.xml");

        QVERIFY(f.network->load());
        click(f.network.get(), "okButton");
        QCOMPARE(f.home.read("PROJECTS/Plant/BACnet_SetAccess.xml"), map);

        QVERIFY(f.network->load());
        auto *tree = child<QTreeWidget>(f.network.get(), "networkTree");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        // Removal directly after load(), while the rows may still be on their way. Only the rows
        // of address 5, saved.slaves[1], may remain.
        click(f.network.get(), "removeSlaveButton");
        click(f.network.get(), "okButton");
        ProfibusNetwork after;
        QVERIFY(after.load(f.context.files, f.context.variant));
        QCOMPARE(after.slaves.size(), size_t(1));
        QCOMPARE(after.slaves[0].bacnetReadRules, saved.slaves[1].bacnetReadRules);
        QCOMPARE(after.slaves[0].bacnetWriteRules, saved.slaves[1].bacnetWriteRules);
        // One prompt for the whole test so far: the two loads and the two OKs asked and reported
        // nothing.
        QVERIFY(f.prompt.shown.size() == 1 && f.prompt.shown[0].startsWith("question: ")); // the removal

        const QByteArray net = f.netFile();
        // The XML breaks off with two elements open, so the map cannot be read, while the network
        // file beside it stays valid.
        f.home.write("PROJECTS/Plant/BACnet_SetAccess.xml", "<BACnet_to_Modbus><BACnet_in_Read>");
        f.network->show();
        // load() succeeds because the network file itself is readable; the broken map is found
        // later, from the event loop.
        QVERIFY(f.network->load());
        // QTRY_VERIFY keeps the event loop running until the dialog has closed or its time is up.
        // A plain check here would come before the error is delivered.
        QTRY_VERIFY(!f.network->isVisible());
        QCOMPARE(f.prompt.shown.size(), 2);
        QVERIFY(f.prompt.shown[1].startsWith("error: ") && f.prompt.shown[1].contains("BACnet_SetAccess.xml"));
        // OK on the closed editor neither writes the network file nor prompts again, so the slaves
        // are not saved without their BACnet rows.
        click(f.network.get(), "okButton");
        QCOMPARE(f.netFile(), net);
        QCOMPARE(f.prompt.shown.size(), 2);
    }

    void unreadableNetworkFileRefusesToOpen()
    {
        Fixture f;
        // The file is well-formed XML, but the address is not a number. load() then returns false
        // and gives one message naming the file, instead of opening with a wrong slave.
        f.home.write("PROJECTS/Plant/Net_Profi.xml", "<NETWORK_PROFIBUS><Device><ID>x</ID></Device></NETWORK_PROFIBUS>");
        QVERIFY(!f.network->load());
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].contains("Net_Profi.xml"));
    }

    void modifyingASlaveWhoseGsdFileIsGoneChangesNothing()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        QVERIFY(f.network->load());
        f.addSlave("4");
        click(f.network.get(), "okButton");
        // Only the project's own copy is removed. The file it was copied from is still there, so
        // the error shows that the editor relies on the copy.
        QVERIFY(QFile::remove(f.home.file("PROJECTS/Plant/GSD_File/abb_acs880_pb_slave.gsd")));
        QVERIFY(f.network->load());
        auto *tree = child<QTreeWidget>(f.network.get(), "networkTree");
        tree->setCurrentItem(tree->topLevelItem(0)->child(0));
        f.prompt.shown.clear();
        click(f.network.get(), "modifySlaveButton"); // would hang here if the editor opened
        QCOMPARE(f.prompt.shown.size(), 1);
        QVERIFY(f.prompt.shown[0].startsWith("error: "));
        QCOMPARE(f.network->network().slaves[0].address, 4);
    }

    void masterOptionsLabelAndFactors()
    {
        Fixture f;
        QVERIFY(f.network->load());
        whileModal([&] { click(f.network.get(), "masterOptionsButton"); },
                   [&] {
            auto *label = child<QLabel>(f.masterOptions.get(), "watchdogTimeLabel");
            // The PROFIBUS watchdog time is 10 ms times both factors. Factors 1 and 1 give 10 ms,
            // which the dialog calls invalid, while 30 and 10 give 3000 ms, the time the dialog
            // starts with.
            QCOMPARE(label->text(), QString("3000 msec"));
            auto *f1 = child<QLineEdit>(f.masterOptions.get(), "factor1Edit");
            f1->setText("1");
            child<QLineEdit>(f.masterOptions.get(), "factor2Edit")->setText("1");
            // The label follows the text as it changes; no Enter or change of focus is needed.
            QCOMPARE(label->text(), QString("Invalid"));
            click(f.masterOptions.get(), "okButton");
            QVERIFY(f.masterOptions->isVisible()); // OK does nothing
            f1->setText("30");
            // The field accepts hexadecimal as well: 0x0A is 10.
            child<QLineEdit>(f.masterOptions.get(), "factor2Edit")->setText("0x0A");
            click(f.masterOptions.get(), "okButton");
        });
        // The options reach Profi_Opt.xml through the network dialog's OK; the OK of the options
        // dialog comes before it.
        click(f.network.get(), "okButton");
        const QByteArray opt = f.home.read("PROJECTS/Plant/Profi_Opt.xml");
        QVERIFY2(opt.contains("<WD_Fact1>30</WD_Fact1>"), opt.constData());
    }

    // Builds a module list by hand, with a refused byte, the module limit and both ways of moving
    // a module.
    void manualModuleAndMoves()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Fixture f;
        SlaveFields fields;
        SlaveInput input;
        input.gsdPath = kAbbGsd;
        QVERIFY(f.slave->prepare(input, fields));
        auto *selected = child<QTableWidget>(f.slave.get(), "selectedModulesGrid");
        // The first text is not a hexadecimal byte and is refused with text 365; the second is
        // accepted. Just one of the two rounds therefore adds a module.
        for (const char *bytes : {"1G", "17"}) {
            whileModal([&] { click(f.slave.get(), "manualModuleButton"); },
                       [&, bytes] {
                auto *grid = child<QTableWidget>(f.manualModule.get(), "configGrid");
                QCOMPARE(child<QLineEdit>(f.manualModule.get(), "nameEdit")->text(), f.context.text(345));
                // The grid takes ownership of the new item and deletes the one it replaces.
                grid->setItem(0, 0, new QTableWidgetItem(bytes));
                click(f.manualModule.get(), "okButton");
                // After the refused byte the dialog is still open and has to be cancelled, or
                // whileModal would wait for it; after the good byte it has already closed.
                if (f.manualModule->isVisible()) // the bad cell: text 365, then Cancel
                    click(f.manualModule.get(), "cancelButton");
            });
        }
        QCOMPARE(f.prompt.shown.filter(f.context.text(365)).size(), 1);
        QCOMPARE(selected->item(0, 1)->text(), f.context.text(345));
        // In the PROFIBUS identifier format 0x17 is binary 0001 0111: the low four bits hold the
        // length less one, 7 + 1 = 8, and the next two mark an input, counted in bytes.
        QCOMPARE(selected->item(0, 2)->text(), QString("8"));

        // A catalogue module beyond Max_Module 1 is refused; the manual one was not counted... but is now.
        child<QTableWidget>(f.slave.get(), "availableModulesGrid")->setCurrentCell(2, 0);
        // The refusal comes as text 327 and leaves the selected list as it was.
        click(f.slave.get(), "addModuleButton");
        QCOMPARE(f.prompt.shown.filter(f.context.text(327)).size(), 1);

        // A manual module is still accepted with the limit reached, so the list now has two rows
        // to move.
        whileModal([&] { click(f.slave.get(), "manualModuleButton"); },
                   [&] {
            child<QLineEdit>(f.manualModule.get(), "nameEdit")->setText("Second");
            child<QTableWidget>(f.manualModule.get(), "configGrid")->setItem(0, 0, new QTableWidgetItem("20"));
            click(f.manualModule.get(), "okButton");
        });
        selected->setCurrentCell(1, 0);
        click(f.slave.get(), "moveUpButton");
        QCOMPARE(selected->item(0, 1)->text(), QString("Second"));
        // The selection travels with the moved module, so the following move acts on the same one.
        QCOMPARE(selected->currentRow(), 0);
        whileModal([&] { click(f.slave.get(), "moveToButton"); },
                   [&] {
            auto *pos = child<QComboBox>(f.moveModule.get(), "positionCombo");
            // The combo offers a position for each of the two modules and starts at the module's
            // present one; choosing index 1 puts it in the second row.
            QCOMPARE(pos->count(), 2);
            QCOMPARE(pos->currentIndex(), 0);
            pos->setCurrentIndex(1);
            click(f.moveModule.get(), "okButton");
        });
        QCOMPARE(selected->item(1, 1)->text(), QString("Second"));
    }

    void userParameterEntryGrowsAndClamps()
    {
        Fixture f;
        // The grid starts from the two bytes given here and shows them as two hexadecimal digits.
        // The temporary array lives until the call returns.
        f.manualParameters->prepare(2, std::array<std::uint8_t, 2>{0xAB, 0x01}.data());
        auto *count = child<QLineEdit>(f.manualParameters.get(), "countEdit");
        auto *grid = child<QTableWidget>(f.manualParameters.get(), "bytesGrid");
        QCOMPARE(grid->item(0, 0)->text(), QString("AB"));
        count->setText("300");
        // The count is cut to 237 in the field itself. With 16 bytes to a row, 237 bytes need 15
        // rows, and 20 bytes need 2.
        QCOMPARE(count->text(), QString("237"));
        QCOMPARE(grid->rowCount(), 15);
        count->setText("20");
        QCOMPARE(grid->rowCount(), 2);
        click(f.manualParameters.get(), "okButton");
        // The clamping itself prompted nothing: the one message is the error with text 358 that OK
        // gives.
        QCOMPARE(f.prompt.shown, QStringList("error: " + f.context.text(358)));
    }

    // Takes pictures of the dialogs and checks little else. It runs only when a target folder is
    // given, so an ordinary test run skips it.
    void screenshots()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        if (qEnvironmentVariableIsEmpty("GWCONFIG_SCREENSHOT_DIR"))
            QSKIP("GWCONFIG_SCREENSHOT_DIR is not set");
        Fixture f;
        // The chooser lambda sees this change at the next added slave, so the network in the
        // picture holds two different devices.
        f.chosenGsd = test::sharedGsd("siamect__proview/siemens_et200s_im151.gsd");
        QVERIFY(f.network->load());
        f.addSlave("3");
        f.chosenGsd = kAbbGsd;
        f.addSlave("4");
        screenshot(f.network.get(), "network_editor");
        f.network->hide();

        SlaveInput input;
        input.gsdPath = test::sharedGsd("siamect__proview/siemens_et200s_im151.gsd");
        QVERIFY(f.slave->prepare(input, SlaveFields()));
        auto *available = child<QTableWidget>(f.slave.get(), "availableModulesGrid");
        // Three catalogue rows are added so that the pages of the editor have modules to show.
        for (int row : {1, 5, 9}) {
            available->setCurrentCell(row, 0);
            click(f.slave.get(), "addModuleButton");
        }
        // Page indexes start at 0 and file names at 1, so the files run from slave_editor_page1 to
        // slave_editor_page5.
        for (int page = 0; page < 5; ++page) {
            f.slave->pages()->setCurrentIndex(page);
            screenshot(f.slave.get(), QStringLiteral("slave_editor_page%1").arg(page + 1));
        }
        f.slave->hide();
        screenshot(f.masterOptions.get(), "master_options");
        f.masterOptions->hide();
        f.manualModule->prepare(f.context.text(344), f.context.text(345), {});
        screenshot(f.manualModule.get(), "add_module");
        f.manualModule->hide();
        // The braces set the 20 bytes to zero, so the picture does not depend on memory contents.
        f.manualParameters->prepare(20, std::array<std::uint8_t, 20>{}.data());
        screenshot(f.manualParameters.get(), "add_user_parameters");
        f.manualParameters->hide();
    }
};

// Provides main() with a QApplication, which widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestProfibusDialogs)
#include "test_profibus_dialogs.moc"
