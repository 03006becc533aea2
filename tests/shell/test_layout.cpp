/*
 * Drives the program's real windows and dialogs over temporary home folders and fails when a text
 * is cut short, a window outgrows the screen or a layout leaves its room unused. A test typically
 * builds the context and window, fills a dialog through its load, prepare or open method, shows
 * it, and then measures it. The measuring helpers return lists of problem texts that the tests
 * join over several pages or windows before asserting, so that one failing run names them
 * together. Geometry is read after pending events have run, because layouts are settled there.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/ui/options_dialog.h"
#include "comm/ui/communication_dialog.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "maps/ui/bdt_dialog.h"
#include "maps/ui/can_frame_dialogs.h"
#include "maps/can_frames.h"
#include "profibus/network.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"
#include "shell/main_window.h"
#include "support/clipped_texts.h"
#include "support/scripted_prompt.h"
#include "support/shared_fixtures.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"
#include "update/ui/ethernet_update_dialog.h"

using namespace gw;
using test::child;
using test::click;
using test::whileModal;

namespace {

// Shows the window, saves its picture when GWCONFIG_SCREENSHOT_DIR names a
// folder (scripts/screenshots.sh), and lists the texts it shows cut short.
QStringList shownAndClipped(QWidget *window, const QString &name)
{
    // A widget gets its final geometry once it is shown and its layout events have run, so both
    // come before the picture and the measuring. The window stays shown; callers hide it
    // themselves when another view follows.
    window->show();
    QCoreApplication::processEvents();
    // An unset variable and an empty one both read as an empty string, and then no picture is
    // written.
    if (const QString dir = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR"); !dir.isEmpty())
        window->grab().save(dir + u'/' + name + QStringLiteral(".png"));
    QStringList clipped = test::clippedTexts(window);
    // The prefix tells the windows apart once lists from several of them are joined into one
    // failure message.
    for (QString &line : clipped)
        line.prepend(name + QStringLiteral(": "));
    return clipped;
}

// Shown as above, and taller than 700 px or wider than 1366 px.
QStringList fitProblems(QWidget *window, const QString &name)
{
    // The cut texts come first, and the size line is added after them, so one window can report
    // both kinds of problem. An empty list means that it fits.
    QStringList problems = shownAndClipped(window, name);
    // frameGeometry counts the title bar and borders, which also need room on the screen. Exactly
    // 1366 × 700 passes; a frame 1400 wide and 650 high adds a line ending in "1400 × 650 px".
    const QRect frame = window->frameGeometry();
    if (frame.height() > 700 || frame.width() > 1366)
        problems << QStringLiteral("%1: %2 × %3 px").arg(name).arg(frame.width()).arg(frame.height());
    return problems;
}

} // namespace

// The windows of the variant-7 road, laid out with the fonts of the machine
// the tests run on: no text is cut short, and grids use the room they have.
class TestLayout : public QObject {
    Q_OBJECT

    // A main window over project "Plant" with its dialogs.
    struct Road {
        Road() : context(Variant::lookup(7), home.path())
        {
            // mkpath also creates the missing PROJECTS parent. The folder stands before the window
            // is made and before setProject names the project.
            QDir().mkpath(home.file("PROJECTS/Plant"));
            window = std::make_unique<MainWindow>(context, &prompt);
            window->makeEveryDialog(); // the dialogs are otherwise made on first use
            context.setProject("Plant", "Plant");
        }
        // The search goes through the window's whole child tree and gives the first match, or
        // null. It relies on makeEveryDialog having run in the constructor. The window keeps
        // ownership, so callers must not delete the result.
        template <typename T> T *dialog() const { return window->findChild<T *>(); }
        // The slave editor prepared for a new slave from a shared GSD file.
        SlaveDialog *slaveEditor(const char *gsd) const
        {
            // Gives null when prepare refuses the file, so callers check the pointer before using
            // it. The editor is the window's one shared instance, not a new one per call.
            auto *slave = dialog<SlaveDialog>();
            SlaveInput input;
            input.gsdPath = test::sharedGsd(gsd);
            return slave->prepare(input, SlaveFields()) ? slave : nullptr;
        }

        // The order of these members matters. The context is built from the path of home, so home
        // comes first. Members are destroyed in reverse, so the window goes first, while the
        // context and the prompt it was given still exist.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<MainWindow> window;
    };

private slots:
    void mainWindowFollowsAResize()
    {
        Road r;
        QStringList clipped = shownAndClipped(r.window.get(), "main_window");
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        // Wider and higher: the panels and the steps area take the new room.
        const QSize before = r.window->size();
        // Both directions grow in one step, by 300 px in width and 200 px in height; the events
        // must run before the panels have their new sizes.
        r.window->resize(before + QSize(300, 200));
        QCoreApplication::processEvents();
        for (const char *name : {"titlePanel", "bottomPanel", "stepsArea"}) {
            auto *panel = child(r.window.get(), name);
            QCOMPARE(panel->width(), r.window->width());
        }
        // A height above the size hint shows that the area was stretched beyond what it asks for,
        // so the extra room went to it rather than to empty space.
        QVERIFY(child(r.window.get(), "stepsArea")->height() > child(r.window.get(), "stepsArea")->sizeHint().height());
        clipped = shownAndClipped(r.window.get(), "main_window_resized");
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }

    void slaveEditorShowsWholeNamesAndColumns()
    {
        // The GSD files are optional on a test machine. Without them the test is skipped, not
        // failed, and this happens before any window is built.
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Road r;
        SlaveDialog *slave = r.slaveEditor("siamect__proview/siemens_et200s_im151.gsd");
        QVERIFY(slave);
        auto *available = child<QTableWidget>(slave, "availableModulesGrid");
        // The modules are added first so that the pages are measured with content. Row numbers
        // count from 0, so the grid needs at least 15 rows for the last pick.
        for (int row : {1, 5, 9, 14}) {
            available->setCurrentCell(row, 0);
            click(slave, "addModuleButton");
        }
        QStringList clipped;
        for (int page = 0; page < 5; ++page) {
            slave->pages()->setCurrentIndex(page);
            // Pages are indexed from 0 but named from 1: index 0 gives "slave_editor_page1".
            clipped << shownAndClipped(slave, QStringLiteral("slave_editor_page%1").arg(page + 1));
        }
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        slave->hide();
    }

    // The parameter, capability and option pages use their area; a label
    // whose text grows never moves the lists.
    void slaveEditorPagesUseTheirSpace()
    {
        if (!test::sharedGsdPresent())
            QSKIP(test::kNoSharedGsd);
        Road r;
        SlaveDialog *slave = r.slaveEditor("siamect__proview/abb_acs880_pb_slave.gsd");
        QVERIFY(slave);
        slave->show();

        // The page is switched before the events run, so the heights read below belong to a page
        // that has been laid out.
        slave->pages()->setCurrentIndex(1);
        QCoreApplication::processEvents();
        QWidget *userPage = slave->pages()->currentWidget();
        auto *prmGrid = child<QTableWidget>(slave, "prmGridUser");
        auto *values = child<QTableWidget>(slave, "valuesGridUser");
        // The lists take most of the page's height.
        QVERIFY2(prmGrid->height() > userPage->height() / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(prmGrid->height()).arg(userPage->height())));
        // Each list must pass a third of the page on its own. On a page 600 px high both need at
        // least 201 px.
        QVERIFY(values->height() > userPage->height() / 3);
        // The rectangles are taken before the label grows. They hold position as well as size, so
        // a list that is pushed down fails the comparison just as one that shrinks.
        const QRect gridBefore = prmGrid->geometry();
        const QRect valuesBefore = values->geometry();
        // Hand-entered bytes: 60 of them wrap over several lines.
        auto *bytes = child<QLabel>(slave, "manualBytesLabel");
        // Six characters repeated 60 times make a text of 360 characters.
        bytes->setText(QString(QStringLiteral("0x00, ")).repeated(60));
        QCoreApplication::processEvents();
        QCOMPARE(prmGrid->geometry(), gridBefore);
        QCOMPARE(values->geometry(), valuesBefore);

        slave->pages()->setCurrentIndex(3);
        QCoreApplication::processEvents();
        QWidget *capabilities = slave->pages()->currentWidget();
        // Finds the lowest bottom edge among the group boxes. Starting from 0, a page without
        // groups fails the check as well. With a height of 600 px the lowest edge must lie below
        // 400.
        int used = 0;
        for (QGroupBox *group : capabilities->findChildren<QGroupBox *>())
            used = std::max(used, group->geometry().bottom());
        QVERIFY2(used > capabilities->height() * 2 / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(used).arg(capabilities->height())));

        slave->pages()->setCurrentIndex(4);
        QCoreApplication::processEvents();
        QWidget *options = slave->pages()->currentWidget();
        auto *optionsGroup = options->findChild<QGroupBox *>();
        QVERIFY(optionsGroup);
        // Half the width is a loose bound: it catches a group squeezed to its contents without
        // fixing an exact size.
        QVERIFY(optionsGroup->width() > options->width() / 2);
        slave->hide();
    }

    void bacnetAccessMapShowsWholeHeadingsAndTypes()
    {
        Road r;
        auto *map = r.dialog<BacnetAccessDialog>();
        Slave d;
        d.address = 5;
        d.inputLength = 40;
        d.outputLength = 40;
        const QStringList readTypes{"Positive Integer Value", "Large Analog Value", "Multi State Input", "Integer Value"};
        // Each rule starts where the one before it ends: with a length of 4 the positions are 0,
        // 4, 8 and 12. The last rule ends at 16, well inside the slave's input length of 40.
        int position = 0;
        for (const QString &type : readTypes) {
            BacnetObjectRule rule;
            rule.objectType = type;
            rule.engineeringUnit = "62";
            rule.position = QString::number(position);
            rule.length = "4";
            rule.mnemonic = "Boiler_Flow_Temp";
            position += 4;
            d.bacnetReadRules << rule;
        }
        BacnetObjectRule write;
        write.objectType = "Positive Integer Value";
        write.position = "0";
        write.length = "4";
        write.mnemonic = "Setpoint_Winter1";
        d.bacnetWriteRules << write;
        QVERIFY(map->openEdit(d));
        QStringList clipped = shownAndClipped(map, "bacnet_access_read");
        // The map opens on the page measured first; index 1 then brings up the write rules, which
        // need a look of their own.
        child<QTabWidget>(map, "pages")->setCurrentIndex(1);
        clipped << shownAndClipped(map, "bacnet_access_write");
        // The same dialog object is opened a second time for viewing, so the editing view is
        // closed first.
        map->hide();
        QVERIFY(map->openView());
        clipped << shownAndClipped(map, "bacnet_access_view");
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        map->hide();
    }

    void bdtShowsWholeAddresses()
    {
        Road r;
        // The file has to exist before load reads it. Both addresses have 15 characters, the
        // longest a dotted IPv4 address can be, so they ask for the widest columns.
        r.home.write("PROJECTS/Plant/BACnet_BDT.xml",
                     "<BACnet_BDT><row Enable=\"Y\" IP_Address=\"192.168.100.200\" SubNet_Mask=\"255.255.255.255\" "
                     "Port=\"47808\" Mnemonic=\"Main BBMD\"/></BACnet_BDT>");
        auto *bdt = r.dialog<BdtDialog>();
        QVERIFY(bdt->load());
        const QStringList clipped = shownAndClipped(bdt, "bdt");
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        bdt->hide();
    }

    void updateDialogShowsWholeTexts()
    {
        Road r;
        auto *update = r.dialog<EthernetUpdateDialog>();
        // The summary holds the path of the temporary home, so its length varies from machine to
        // machine. It is set before the first page is shown and measured.
        update->setCompileSummary(
            QStringLiteral("Bank files written to %1: bank.bin (4608 bytes), bank2.bin (67840 bytes).")
                .arg(r.home.file("PROJECTS/Plant/bin")));
        QStringList clipped = shownAndClipped(update, "update_address_page");
        update->findChild<QStackedWidget *>()->setCurrentIndex(1);
        clipped << shownAndClipped(update, "update_options_page");
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
        update->hide();
    }

    // Every dialog of every variant on a laptop screen less its taskbar
    // (1366×700): no taller than 700 px, no wider than 1366, no text cut
    // short. Set Communication also with the choices that show the most.
    void everyDialogOfEveryVariantFitsALaptop()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The size limits are meant for a small screen, so the test is skipped on a taller one.
        if (screen.height() > 700)
            QSKIP("the screen is not the laptop screen of the layout test (QT_QPA_PLATFORM offscreen:configfile)");
        QStringList problems;
        for (int v = 0; v <= 14; ++v) {
            // Each variant gets a fresh home, context and window, so nothing stored for one can
            // change the next. The window is declared last and is therefore destroyed first.
            test::TempHome home;
            AppContext context(Variant::lookup(v), home.path());
            QDir().mkpath(home.file("PROJECTS/Plant"));
            test::ScriptedPrompt prompt;
            MainWindow window(context, &prompt);
            window.makeEveryDialog(); // the dialogs are otherwise made on first use
            context.setProject("Plant", "Plant");
            window.showOpenedProject();
            // The number is padded to two digits, so variant 3 gives "v03_" and the pictures sort
            // in order.
            const QString variant = QStringLiteral("v%1_").arg(v, 2, 10, QLatin1Char('0'));
            problems << fitProblems(&window, variant + QStringLiteral("main_window"));
            for (QDialog *dialog : window.findChildren<QDialog *>()) {
                if (auto *communication = qobject_cast<CommunicationDialog *>(dialog)) {
                    QVERIFY(communication->load());
                    // The box and the combo below are looked up with a null check, so a dialog
                    // without them is still measured as it stands.
                    for (const char *choice : {"tlsEnableCheck"})
                        if (auto *box = communication->findChild<QCheckBox *>(choice))
                            box->click();
                    if (auto *type = communication->findChild<QComboBox *>("bacnetTypeCombo")) {
                        type->setCurrentIndex(type->count() - 1);
                        // Setting the index in code does not send activated, which Qt keeps for a
                        // choice by the user. It is sent by hand so that the dialog reacts as it
                        // would to a real choice.
                        emit type->activated(type->count() - 1);
                    }
                }
                problems << fitProblems(dialog, variant + dialog->objectName());
                // Hidden before the next one is shown, so the dialogs do not pile up on the
                // screen.
                dialog->hide();
            }
        }
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(u'\n')));
    }

    // Choosing MS/TP shows more controls: the dialog grows as far as the
    // screen lets it, scrolls the rest, and stays on the screen.
    void setCommunicationGrowsAndStaysOnTheScreen()
    {
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        if (screen.height() > 700)
            QSKIP("the screen is not the laptop screen of the layout test (QT_QPA_PLATFORM offscreen:configfile)");
        Road r;
        auto *communication = r.dialog<CommunicationDialog>();
        QVERIFY(communication->load());
        communication->show();
        QCoreApplication::processEvents();
        // The height before the choice is the measure for the growth, so it is read once the
        // dialog has been laid out.
        const int before = communication->height();
        auto *type = child<QComboBox>(communication, "bacnetTypeCombo");
        type->setCurrentIndex(type->count() - 1);
        emit type->activated(type->count() - 1);
        // The growth may come some events later, so the condition is polled until it holds or the
        // time limit of QTRY_VERIFY runs out.
        QTRY_VERIFY(communication->height() > before);
        // The whole frame must lie inside the usable area. A dialog that grew downwards without
        // moving up could keep to the height limit and still fail here.
        QVERIFY2(screen.contains(communication->frameGeometry()),
                 qPrintable(QStringLiteral("%1,%2 %3x%4")
                                .arg(communication->frameGeometry().x())
                                .arg(communication->frameGeometry().y())
                                .arg(communication->frameGeometry().width())
                                .arg(communication->frameGeometry().height())));
        QVERIFY(communication->frameGeometry().height() <= 700);
        QVERIFY(child<QPushButton>(communication, "okButton")->isVisible());
        communication->hide();
    }

    // The drop-down editors of the CAN frame types show their texts whole.
    void canFrameTypeEditorsShowWholeChoices()
    {
        // Built without Road, because this test needs variant 12 and opens its dialog directly,
        // with no main window around it.
        test::TempHome home;
        AppContext context(Variant::lookup(12), home.path());
        test::ScriptedPrompt prompt;
        for (const auto direction : {can_frames::Direction::Receive, can_frames::Direction::Send}) {
            CanFramesDialog dialog(context, prompt, direction);
            Slave slave;
            slave.address = 3;
            dialog.prepare(slave);
            dialog.show();
            QCoreApplication::processEvents();
            auto *grid = child<EditGrid>(&dialog, "framesGrid");
            const QList<int> columns = direction == can_frames::Direction::Receive
                                           ? QList<int>{can_frames::ReceiveTypeColumn}
                                           : QList<int>{can_frames::SendTypeColumn, can_frames::SendFrameTypeColumn};
            for (int column : columns) {
                // The column constants count from 1 and the model from 0, so a constant of 3 would
                // address model column 2. Row 0 must exist after prepare for an editor to open.
                const QModelIndex cell = grid->model()->index(0, column - 1);
                grid->setCurrentIndex(cell);
                grid->edit(cell);
                // The view creates its editor as a child of the viewport. It is found by type
                // alone, so an editor left over from the column before would be mistaken for the
                // new one.
                auto *editor = grid->viewport()->findChild<QComboBox *>();
                QVERIFY(editor);
                QVERIFY2(editor->width() >= editor->sizeHint().width(),
                         qPrintable(QStringLiteral("column %1: %2 px for %3 px")
                                        .arg(column)
                                        .arg(editor->width())
                                        .arg(editor->sizeHint().width())));
                QTest::keyClick(editor, Qt::Key_Escape);
                // A closed editor is deleted by a posted event. Sending those events now removes
                // it before the next column is searched.
                QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            }
        }
    }

    void networkEditorAndOptionsShowWholeTexts()
    {
        Road r;
        auto *network = r.dialog<NetworkDialog>();
        QVERIFY(network->load());
        QStringList clipped = shownAndClipped(network, "network_editor");
        network->hide();
        auto *options = r.dialog<OptionsDialog>();
        clipped << shownAndClipped(options, "options_main");
        // The options dialog swaps its contents on these clicks, so each state is measured right
        // after its button. The back button returns from the language choice before the connection
        // button is used.
        click(options, "languageButton");
        clipped << shownAndClipped(options, "options_language");
        click(options, "languageBackButton");
        click(options, "connectionButton");
        clipped << shownAndClipped(options, "options_connection");
        options->hide();
        QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(u'\n')));
    }
};

// Generates a main function that creates the application object and runs the private slots as
// tests. The moc include after it is needed because a class with Q_OBJECT is defined in a source
// file.
QTEST_MAIN(TestLayout)
#include "test_layout.moc"
