/*
 * Drives the options dialog the way a user would, by clicking child widgets found by object name,
 * and compares texts, enabled states, settings and the saved settings file afterwards. One group
 * of tests builds a Fixture, which owns a temporary home, a started context, a scripted prompt and
 * the dialog alone. The other group builds a MainWindow over such a home and goes through
 * runOptions, which opens the dialog from the window's own button and works while it is open.
 * Slots ending in _data feed rows to the slot of the same name. The update checks talk to a local
 * HTTP server whose address is put in the environment before the context is built.
 */
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTimer>
#include <QToolButton>
#include <QtTest>
#include <memory>

#include "app/app_context.h"
#include "shell/main_window.h"
#include "app/ui/options_dialog.h"
#include "app/version_check.h"
#include "support/local_http_server.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;

namespace {

// QSignalSpy::wait returns as soon as the signal arrives, so a passing run does not spend these 20
// seconds.
constexpr int kWaitMs = 20000; // only keeps a broken build from hanging

// Compared in full with the dialog's result label and with the main window's link label, so a
// change of address, fragment or wording has to be made here too.
const char *const kLink = "<a href=\"https://www.veltra.example/Home/download/download.asp#GWM408\">"
                          "New Version Available. Click Here for more Details</a>";

// A German language file overriding a few of the options texts and the
// main window's Options hint.
const QByteArray kDeutsch = "STR19 =Optionen\n"
                            "STR367 =Software-Optionen\n"
                            "STR371 =\xc2\xb6Sprache: \xc2\xb6\n"
                            "STR383 =Abbrechen\n";

// Gives a settings file that holds nothing but the two flags; settingsXml(true, false) has
// ENABLE_INTERNET 1 and ENABLE_UPDATE 0. It is written before the context and the window are
// built, since the timer is expected to match the flags right after construction.
QByteArray settingsXml(bool internet, bool update)
{
    return "<Conf_Settings><Settings><INTERNET><ENABLE_INTERNET>" + QByteArray(internet ? "1" : "0")
           + "</ENABLE_INTERNET><ENABLE_UPDATE>" + QByteArray(update ? "1" : "0")
           + "</ENABLE_UPDATE></INTERNET></Settings></Conf_Settings>";
}

// Saves a small picture of a single colour, so that one pixel is enough to tell which file the
// icon of a slot came from.
void writeFlag(const test::TempHome &home, const QString &name, Qt::GlobalColor colour)
{
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(colour);
    // QImage::save creates no folders, so LANGUAGE has to exist before the picture is saved.
    QDir().mkpath(home.file("LANGUAGE"));
    image.save(home.file("LANGUAGE/" + name), "BMP");
}

// Reads one pixel near the top left corner. QIcon::pixmap may return a picture smaller than asked
// for but does not scale up, so an 8 by 8 flag may stay 8 by 8; (4, 4) lies inside it either way.
// The icon must not be null, as there would be no pixel to read; the test of a missing picture
// asks isNull instead.
QColor iconColour(const QToolButton *button) { return button->icon().pixmap(QSize(32, 22)).toImage().pixelColor(4, 4); }

// The options dialog on its own, over a started-up home.
struct Fixture {
    // Members are built in the order of their declaration further down, not of this list, so home
    // exists when home.path() is passed to the context.
    explicit Fixture(bool internet = false, bool update = false) : context(Variant::lookup(7), home.path())
    {
        // The flags are assigned after startUp, so they hold whatever startUp left in the
        // settings. The dialog comes last, on a context that is complete.
        context.startUp();
        context.settings.internetEnabled = internet;
        context.settings.updateCheckEnabled = update;
        dialog = std::make_unique<OptionsDialog>(context, prompt);
        // The main window does this through applyLanguage.
        QObject::connect(dialog.get(), &OptionsDialog::languageChanged, dialog.get(), &OptionsDialog::applyTexts);
    }
    // The QWidget default lets a test ask for visibility without naming the class, as in
    // child("previousPageButton")->isVisible().
    template <typename T = QWidget> T *child(const QString &name) const { return test::child<T>(dialog.get(), name); }
    void click(const QString &button) const { test::click(dialog.get(), button); }
    QString subtitle() const { return child<QLabel>("subtitleLabel")->text(); }
    // Texts of the visible slots in slot order; a last page with two languages gives two entries.
    // isVisible is true only while every ancestor is visible too, so the list is empty unless the
    // dialog is shown with the language page in front.
    QStringList shownSlots() const
    {
        QStringList out;
        for (int k = 0; k < 6; ++k)
            if (auto *slot = child<QToolButton>(QStringLiteral("languageSlot%1").arg(k)); slot->isVisible())
                out << slot->text();
        return out;
    }

    // Destruction runs in the reverse of this order: the dialog goes first, while the context and
    // the prompt it works on are still alive, and the temporary home goes last.
    test::TempHome home;
    AppContext context;
    // A question for which no answer was scripted counts as yes:
    // languageChosenThenCancelledIsKeptEverywhere sets none and still expects Deutsch. A test of a
    // refusal has to set answers to false first.
    test::ScriptedPrompt prompt;
    std::unique_ptr<OptionsDialog> dialog;
};

// Presses Options on the main window and, while the dialog is open, clicks
// the named controls in order. The dialog is closed in any case so a
// failing test cannot hang.
void runOptions(MainWindow &window, const QStringList &clicks)
{
    // Queued before the button is clicked, because that click does not return until the dialog
    // closes. The zero timer fires in the event loop that runs while the dialog is open; queued
    // after the click it would come too late.
    QTimer::singleShot(0, &window, [&window, clicks] {
        auto *dialog = window.findChild<OptionsDialog *>();
        // A name that matches no button is passed over, so it is the caller's later checks that
        // tell whether the clicks had their effect.
        for (const QString &name : clicks)
            if (auto *button = dialog->findChild<QAbstractButton *>(name))
                button->click();
        // After okButton or cancelButton the dialog is hidden already and keeps its result; only
        // one that is still open is rejected.
        if (dialog->isVisible())
            dialog->reject();
    });
    // Blocks until the dialog is closed, so the caller can look at the timer and the settings file
    // as soon as runOptions returns.
    window.findChild<QPushButton *>("optionsButton")->click();
}

} // namespace

// Qt Test calls the private slots one after another on a single object. The class has no members
// and each test builds its own home, so no test depends on what an earlier one did.
class TestOptionsDialog : public QObject {
    Q_OBJECT

private slots:
    // The four rows are the four states of the two flags. The update box follows the Internet flag
    // alone, while the check button needs both: with update on and Internet off the box is ticked
    // but disabled, and so is the button.
    void showsTheMainPageWithTheFlags_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::addColumn<bool>("updateBoxEnabled");
        QTest::addColumn<bool>("checkButtonEnabled");
        QTest::newRow("both off") << false << false << false << false;
        QTest::newRow("internet only") << true << false << true << false;
        QTest::newRow("both on") << true << true << true << true;
        QTest::newRow("update without internet") << false << true << false << false;
    }

    void showsTheMainPageWithTheFlags()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        Fixture f(internet, update);
        // A child of a hidden dialog reports isVisible() false whatever its own state, so the
        // check of checkResultLink further down tells something only because the dialog is shown
        // here.
        f.dialog->show();
        QCOMPARE(f.dialog->windowTitle(), QString("Software Options"));
        QCOMPARE(f.subtitle(), QString("Software Options"));
        QCOMPARE(f.child<QLabel>("productCodeLabel")->text(), QString("CFM408"));
        QCOMPARE(f.child<QStackedWidget>("pages")->currentWidget()->objectName(), QString("mainPage"));
        QCOMPARE(f.child<QPushButton>("languageButton")->text(), QString("Language"));
        QCOMPARE(f.child<QPushButton>("connectionButton")->text(), QString("Connection Options"));

        f.click("connectionButton");
        QCOMPARE(f.subtitle(), QString("Connection Options"));
        QCOMPARE(f.child<QCheckBox>("internetCheck")->isChecked(), internet);
        QCOMPARE(f.child<QCheckBox>("updateCheckBox")->isChecked(), update);
        // QTEST takes the expected value from the named column of the current row, so the two
        // names have to match those given to addColumn.
        QTEST(f.child<QCheckBox>("updateCheckBox")->isEnabled(), "updateBoxEnabled");
        QTEST(f.child<QPushButton>("checkNowButton")->isEnabled(), "checkButtonEnabled");
        QVERIFY(!f.child<QLabel>("checkResultLink")->isVisible());
        f.click("connectionBackButton");
        QCOMPARE(f.subtitle(), QString("Software Options"));
        QCOMPARE(f.child<QStackedWidget>("pages")->currentWidget()->objectName(), QString("mainPage"));
    }

    // One dialog goes through all the steps without a reset, so each row of the table builds on
    // the ticks the rows before it left. Inserting or moving a row changes the meaning of those
    // after it.
    void enablingRuleFollowsEveryClick()
    {
        Fixture f;
        f.dialog->show();
        f.click("connectionButton");
        auto *internet = f.child<QCheckBox>("internetCheck");
        auto *update = f.child<QCheckBox>("updateCheckBox");
        auto *check = f.child<QPushButton>("checkNowButton");

        struct Step {
            const char *click;
            bool updateEnabled;
            bool checkEnabled;
        };
        const Step steps[] = {
            {"updateCheckBox", false, false}, // disabled: the click does nothing
            {"internetCheck", true, false},   // Internet on: the periodic box opens
            {"updateCheckBox", true, true},   // both ticked: the manual check opens
            {"internetCheck", false, false},  // Internet off closes both
            {"internetCheck", true, true},    // and on again reopens both (the tick stayed)
            {"updateCheckBox", true, false},
        };
        for (const Step &step : steps) {
            f.click(step.click);
            QCOMPARE(update->isEnabled(), step.updateEnabled);
            QCOMPARE(check->isEnabled(), step.checkEnabled);
            // The same rule once more, worked out from the ticks instead of the table. After the
            // fourth click the update box is ticked but Internet is not, giving false; the fifth
            // ticks Internet again and gives true.
            QCOMPARE(check->isEnabled(), internet->isChecked() && update->isChecked());
        }
    }

    // English and Lang01 to Lang13 make fourteen languages, which at six a page fill three pages
    // with 6, 6 and 2 entries.
    void languagePagesShowSixAtATimeWithFlags()
    {
        Fixture f;
        f.home.write("LANGUAGE/English.lng", "STR2 =x");
        for (int i = 1; i <= 13; ++i)
            f.home.write(QStringLiteral("LANGUAGE/Lang%1.lng").arg(i, 2, 10, QLatin1Char('0')), "STR2 =x");
        // English has a picture of its own in red; the Lang files have none and fall back on the
        // blue DefaultFlag.bmp. The colour of a slot thus tells which of the two was used.
        writeFlag(f.home, "English.bmp", Qt::red);
        writeFlag(f.home, "DefaultFlag.bmp", Qt::blue);
        f.dialog->show();
        f.click("languageButton");

        QCOMPARE(f.subtitle(), QString("Select Language"));
        QCOMPARE(f.child<QLabel>("selectedLanguageLabel")->text(), QString("Selected Language : English"));
        QCOMPARE(f.child<QLabel>("pageLabel")->text(), QString("Page1 / 3"));
        QCOMPARE(f.shownSlots(), QStringList({"English", "Lang01", "Lang02", "Lang03", "Lang04", "Lang05"}));
        QVERIFY(!f.child("previousPageButton")->isVisible());
        QVERIFY(f.child("nextPageButton")->isVisible());
        QCOMPARE(f.child<QPushButton>("previousPageButton")->toolTip(), QString("Previous Page"));
        QCOMPARE(f.child<QPushButton>("nextPageButton")->toolTip(), QString("Next Page"));
        QCOMPARE(f.child<QPushButton>("languageBackButton")->toolTip(), QString("Back to Software Options"));
        QCOMPARE(iconColour(f.child<QToolButton>("languageSlot0")), QColor(Qt::red));
        QCOMPARE(iconColour(f.child<QToolButton>("languageSlot1")), QColor(Qt::blue));
        // A picture of the page is saved only when the variable names a folder; the checks do not
        // depend on it.
        if (const QString shots = qEnvironmentVariable("GWCONFIG_SCREENSHOT_DIR"); !shots.isEmpty())
            f.dialog->grab().save(shots + "/setting_language_page.png");

        // Two steps lead from page 1 to page 3. Pages 1 and 2 take twelve of the fourteen names,
        // so Lang12 and Lang13 remain and the other four slots have to be hidden.
        f.click("nextPageButton");
        f.click("nextPageButton");
        QCOMPARE(f.child<QLabel>("pageLabel")->text(), QString("Page3 / 3"));
        QCOMPARE(f.shownSlots(), QStringList({"Lang12", "Lang13"}));
        QVERIFY(f.child("previousPageButton")->isVisible());
        QVERIFY(!f.child("nextPageButton")->isVisible());
        f.click("previousPageButton");
        QCOMPARE(f.child<QLabel>("pageLabel")->text(), QString("Page2 / 3"));
        // value(0) gives an empty string for an empty list, where operator[] would stop the
        // program, so a wrong page is reported as an ordinary mismatch.
        QCOMPARE(f.shownSlots().value(0), QString("Lang06"));

        // Without any picture the slot shows the name alone; opening the
        // page lists the folder again and starts at page 1.
        QFile::remove(f.home.file("LANGUAGE/DefaultFlag.bmp"));
        f.click("languageBackButton");
        QCOMPARE(f.subtitle(), QString("Software Options"));
        f.click("languageButton");
        QCOMPARE(f.child<QLabel>("pageLabel")->text(), QString("Page1 / 3"));
        // English keeps its own red picture; only a slot that relied on the removed default loses
        // its icon.
        QCOMPARE(iconColour(f.child<QToolButton>("languageSlot0")), QColor(Qt::red));
        QVERIFY(f.child<QToolButton>("languageSlot1")->icon().isNull());
    }

    // A fresh home has no language file: English, built in, is offered all
    // the same on its one page, and the dialog keeps its size and its place
    // in the middle of the screen whichever page was open before.
    void freshHomeOffersEnglishAndTheDialogKeepsItsSize()
    {
        Fixture f;
        f.dialog->show();
        // Taken once the dialog is on screen, as the reference for each later comparison of size.
        const QSize size = f.dialog->size();
        const QRect screen = f.dialog->screen()->availableGeometry();
        // frameGeometry includes the window frame, which size() leaves out, so it is the whole
        // window that has to sit in the middle.
        QCOMPARE(f.dialog->frameGeometry().center(), screen.center());
        f.click("languageButton");
        QCOMPARE(f.shownSlots(), QStringList({"English"}));
        QCOMPARE(f.child<QLabel>("pageLabel")->text(), QString("Page1 / 1"));
        QVERIFY(!f.child("previousPageButton")->isVisible());
        QVERIFY(!f.child("nextPageButton")->isVisible());
        QCOMPARE(f.dialog->size(), size);
        // Choosing the language already in use still asks, naming English twice, and leaves the
        // setting as it was.
        f.click("languageSlot0");
        QCOMPARE(f.prompt.shown, QStringList({"question: Do you want to change the Language from English to English?"}));
        QCOMPARE(f.context.settings.languageName, QString("English"));
        f.click("languageBackButton");
        f.click("connectionButton");
        QCOMPARE(f.dialog->size(), size);
        // Starts with the connection page as the last one open. Two rounds also catch a size or
        // position that drifts a little at each opening.
        for (int opening = 0; opening < 2; ++opening) {
            f.dialog->hide();
            f.dialog->show();
            QCOMPARE(f.dialog->size(), size);
            QCOMPARE(f.dialog->frameGeometry().center(), screen.center());
        }
    }

    void choosingALanguageAppliesItAtOnce()
    {
        Fixture f;
        f.home.write("LANGUAGE/Deutsch.lng", kDeutsch);
        f.home.write("LANGUAGE/English.lng", "");
        // Attached before the first click, so that the count covers the refused choice as well as
        // the accepted one.
        QSignalSpy changed(f.dialog.get(), &OptionsDialog::languageChanged);
        f.dialog->show();
        f.click("languageButton");
        QCOMPARE(f.shownSlots(), QStringList({"Deutsch", "English"}));

        // A refusal still asks the question, but neither the setting nor the signal may follow
        // from it.
        f.prompt.answers = {false};
        f.click("languageSlot0");
        QCOMPARE(f.prompt.shown, QStringList({"question: Do you want to change the Language from English to Deutsch?"}));
        QCOMPARE(f.context.settings.languageName, QString("English"));
        QCOMPARE(changed.count(), 0);

        f.prompt.answers = {true};
        f.click("languageSlot0");
        QCOMPARE(f.context.settings.languageName, QString("Deutsch"));
        QCOMPARE(f.context.text(367), QString("Software-Optionen"));
        QCOMPARE(changed.count(), 1);
        // The title changes while the dialog is open because the fixture connects languageChanged
        // to applyTexts.
        QCOMPARE(f.dialog->windowTitle(), QString("Software-Optionen"));
        // The German file holds this text between two pilcrow signs, with a blank after the colon.
        // The label has to show the blank but not the signs, followed by the language name.
        QCOMPARE(f.child<QLabel>("selectedLanguageLabel")->text(), QString("Sprache: Deutsch"));
        QCOMPARE(f.child<QPushButton>("cancelButton")->text(), QString("Abbrechen"));

        // Back to English: texts the German file set return to the defaults.
        f.click("languageSlot1");
        QCOMPARE(f.prompt.shown.last(), QString("question: Do you want to change the Language from Deutsch to English?"));
        QCOMPARE(f.dialog->windowTitle(), QString("Software Options"));
        QCOMPARE(f.child<QLabel>("selectedLanguageLabel")->text(), QString("Selected Language : English"));
    }

    // Each row gives the flags before, the clicks in order and the flags expected in the settings
    // afterwards. A click list has to end in okButton or cancelButton, because the test works out
    // the expected dialog result from its last entry.
    void okTakesTheFlagsCancelLeavesThem_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("internetAfter");
        QTest::addColumn<bool>("updateAfter");
        QTest::newRow("tick both, OK") << false << false
                                       << QStringList{"connectionButton", "internetCheck", "updateCheckBox", "okButton"}
                                       << true << true;
        QTest::newRow("tick both, Cancel")
            << false << false << QStringList{"connectionButton", "internetCheck", "updateCheckBox", "cancelButton"}
            << false << false;
        QTest::newRow("untick Internet, OK: the disabled box keeps its tick")
            << true << true << QStringList{"connectionButton", "internetCheck", "okButton"} << false << true;
        QTest::newRow("language only, OK")
            << true << false << QStringList{"languageButton", "languageSlot0", "okButton"} << true << false;
        // Ticks made on the connection page outlast the way back to the main page, so OK pressed
        // there still stores Internet as on.
        QTest::newRow("back from the connection page, OK")
            << false << false << QStringList{"connectionButton", "internetCheck", "connectionBackButton", "okButton"}
            << true << false;
    }

    void okTakesTheFlagsCancelLeavesThem()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        QFETCH(QStringList, clicks);
        Fixture f(internet, update);
        // Needed by the row that picks a language: Deutsch is listed before the built-in English,
        // so languageSlot0 is Deutsch.
        f.home.write("LANGUAGE/Deutsch.lng", kDeutsch);
        f.dialog->show();
        for (const QString &name : clicks)
            f.click(name);
        QVERIFY(!f.dialog->isVisible());
        QCOMPARE(f.dialog->result(), int(clicks.last() == "okButton" ? QDialog::Accepted : QDialog::Rejected));
        QTEST(f.context.settings.internetEnabled, "internetAfter");
        QTEST(f.context.settings.updateCheckEnabled, "updateAfter");

        // The next showing starts from the flags, whatever was ticked before.
        f.dialog->show();
        f.click("connectionButton");
        // In the Cancel row both boxes were ticked when the dialog closed, yet they have to be
        // clear here, since the settings still say off.
        QCOMPARE(f.child<QCheckBox>("internetCheck")->isChecked(), f.context.settings.internetEnabled);
        QCOMPARE(f.child<QCheckBox>("updateCheckBox")->isChecked(), f.context.settings.updateCheckEnabled);
    }

    void checkAvailableUpdateShowsTheOutcome()
    {
        test::LocalHttpServer server;
        // Set before the fixture is made, so the address holds at whatever moment it is read. The
        // fixture is declared last and therefore goes first, before the variable is put back and
        // the server ends.
        test::ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
        // Both flags are on because checkNowButton is disabled otherwise and a click on it would
        // do nothing.
        Fixture f(true, true);
        auto *check = f.child<QPushButton>("checkNowButton");
        auto *link = f.child<QLabel>("checkResultLink");
        QSignalSpy done(f.dialog->findChild<VersionCheck *>(), &VersionCheck::finished);
        f.dialog->show();
        f.click("connectionButton");

        struct Round {
            QByteArray answer;
            QString label;
            Qt::TextFormat format;
        };
        // Variant 7 is version 1.201, so 1.202 is newer and brings the link, while the equal 1.201
        // and the lower 0.000 do not. The link has to be rich text to be clickable; the plain
        // message is set as plain text, so the format must change back after the first round.
        const Round rounds[] = {
            {"VER. 1.202", QString::fromLatin1(kLink), Qt::RichText},
            {"VER. 1.201", "No Update Available", Qt::PlainText},
            {"ver. 0.000", "No Update Available", Qt::PlainText},
        };
        for (const Round &round : rounds) {
            // Set before the click, so the server has its reply ready when the request comes in.
            server.answer("200 OK", round.answer);
            check->click();
            QVERIFY(!check->isEnabled()); // one check at a time
            // The check ends only once this wait runs the event loop, which is why the button is
            // certain to be still disabled just above and enabled again below.
            QVERIFY(done.wait(kWaitMs));
            QCOMPARE(link->text(), round.label);
            QCOMPARE(link->textFormat(), round.format);
            QVERIFY(link->isVisible());
            QVERIFY(check->isEnabled());
        }
        // Three rounds make three requests: no round may reuse an earlier answer or ask twice.
        QCOMPARE(server.requests.size(), 3);
        QVERIFY(server.requests[0].startsWith("GET /home/download/GetversionSW.asp?nomesw=CFM408 "));

        // Going back and opening the page again has to clear the outcome of the last check.
        f.click("connectionBackButton");
        f.click("connectionButton");
        QVERIFY(!link->isVisible());
    }

    void closingDuringACheckDropsIt()
    {
        test::LocalHttpServer server;
        test::ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
        // Without an answer the check cannot end by itself, so isRunning stays true until Cancel
        // stops it.
        server.beSilent();
        Fixture f(true, true);
        auto *checker = f.dialog->findChild<VersionCheck *>();
        f.dialog->show();
        f.click("connectionButton");
        f.click("checkNowButton");
        QVERIFY(checker->isRunning());
        f.click("cancelButton");
        QVERIFY(!checker->isRunning());

        // The button is disabled during a check, so a check that is dropped has to give it back
        // for the next showing, just as one that finishes does.
        f.dialog->show();
        f.click("connectionButton");
        QVERIFY(f.child<QPushButton>("checkNowButton")->isEnabled());
    }

    // Main window: the options change the timer and the settings file.
    void optionsSetTheTimerAndWriteTheSettings_data()
    {
        QTest::addColumn<bool>("internet");
        QTest::addColumn<bool>("update");
        QTest::addColumn<QStringList>("clicks");
        QTest::addColumn<bool>("timerAfter");
        // The text spans both elements, so the saved file has to hold them side by side in this
        // order with nothing in between.
        QTest::addColumn<QByteArray>("flagsWritten");
        const QStringList tickBoth{"connectionButton", "internetCheck", "updateCheckBox"};
        QTest::newRow("both on by OK") << false << false << (tickBoth + QStringList{"okButton"}) << true
                                       << QByteArray("<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>1");
        QTest::newRow("cancelled") << false << false << (tickBoth + QStringList{"cancelButton"}) << false
                                   << QByteArray("<ENABLE_INTERNET>0</ENABLE_INTERNET><ENABLE_UPDATE>0");
        QTest::newRow("Internet without the periodic check")
            << false << false << QStringList{"connectionButton", "internetCheck", "okButton"} << false
            << QByteArray("<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>0");
        QTest::newRow("periodic check off by OK")
            << true << true << QStringList{"connectionButton", "updateCheckBox", "okButton"} << false
            << QByteArray("<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>0");
        // Switching Internet off disables the update box without clearing it, so ENABLE_UPDATE
        // stays 1 in the file although the timer stops.
        QTest::newRow("Internet off by OK")
            << true << true << QStringList{"connectionButton", "internetCheck", "okButton"} << false
            << QByteArray("<ENABLE_INTERNET>0</ENABLE_INTERNET><ENABLE_UPDATE>1");
        QTest::newRow("Internet alone at start, OK")
            << true << false << QStringList{"okButton"} << false
            << QByteArray("<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>0");
        QTest::newRow("periodic check off, cancelled")
            << true << true << QStringList{"connectionButton", "updateCheckBox", "cancelButton"} << true
            << QByteArray("<ENABLE_INTERNET>1</ENABLE_INTERNET><ENABLE_UPDATE>1");
    }

    void optionsSetTheTimerAndWriteTheSettings()
    {
        QFETCH(bool, internet);
        QFETCH(bool, update);
        QFETCH(QStringList, clicks);
        test::TempHome home;
        // With both flags off no file is written here, so those rows start from a home without
        // settings, and the file read at the end was made by the program itself.
        if (internet || update)
            home.write("gwcfg_pbm_eth.xml", settingsXml(internet, update));
        // Unlike Fixture, this test does not call startUp: the timer has to match the flags of the
        // file once the window is built.
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        auto *timer = window.findChild<QTimer *>("updateTimer");
        QCOMPARE(timer->isActive(), internet && update);
        // The interval is one minute even while the timer stands still, and closing the dialog
        // must not change it. It moves on only after a check has run, as
        // periodicCheckShowsOrHidesTheLink shows.
        QCOMPARE(timer->interval(), 60000);

        runOptions(window, clicks);
        QTEST(timer->isActive(), "timerAfter");
        QCOMPARE(timer->interval(), 60000);
        QFETCH(QByteArray, flagsWritten);
        QVERIFY2(home.read("gwcfg_pbm_eth.xml").contains(flagsWritten), home.read("gwcfg_pbm_eth.xml").constData());
        // None of the click lists picks a language, so no question may have been asked.
        QVERIFY(prompt.shown.isEmpty());
    }

    // A language takes effect the moment it is confirmed, so Cancel takes back the flags but not
    // the language. The change has to reach the settings, the saved file, the main window and the
    // dialog.
    void languageChosenThenCancelledIsKeptEverywhere()
    {
        test::TempHome home;
        home.write("LANGUAGE/Deutsch.lng", kDeutsch);
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        runOptions(window, {"languageButton", "languageSlot0", "cancelButton"});

        QCOMPARE(prompt.shown, QStringList({"question: Do you want to change the Language from English to Deutsch?"}));
        QCOMPARE(context.settings.languageName, QString("Deutsch"));
        QVERIFY(home.read("gwcfg_pbm_eth.xml").contains("<LANGUAGE>Deutsch</LANGUAGE>"));
        QCOMPARE(window.findChild<QPushButton *>("optionsButton")->toolTip(), QString("Optionen"));
        QCOMPARE(window.findChild<OptionsDialog *>()->windowTitle(), QString("Software-Optionen"));
    }

    void periodicCheckShowsOrHidesTheLink()
    {
        test::LocalHttpServer server;
        test::ScopedEnv env("GWCONFIG_VERSION_SERVER", server.address());
        test::TempHome home;
        home.write("gwcfg_pbm_eth.xml", settingsXml(true, true));
        AppContext context(Variant::lookup(7), home.path());
        test::ScriptedPrompt prompt;
        MainWindow window(context, &prompt);
        auto *timer = window.findChild<QTimer *>("updateTimer");
        auto *link = window.findChild<QLabel *>("newVersionLink");
        // The options dialog below the window has a VersionCheck of its own, so the search is kept
        // to direct children to get the one that the window's timer uses.
        auto *checker = window.findChild<VersionCheck *>("versionCheck", Qt::FindDirectChildrenOnly);
        QVERIFY(checker);
        QSignalSpy done(checker, &VersionCheck::finished);
        QVERIFY(timer->isActive());
        QCOMPARE(timer->interval(), 60000);
        // The window is never shown, so isVisible would be false in any case; isHidden tells the
        // label's own state.
        QVERIFY(link->isHidden());
        QCOMPARE(link->text(), QString::fromLatin1(kLink));

        // The newer version comes first so that the second round starts with the link on and has
        // to take it away again.
        const std::pair<QByteArray, bool> rounds[] = {{"VER. 1.202", true}, {"VER. 1.201", false}};
        for (const auto &[answer, shown] : rounds) {
            server.answer("200 OK", answer);
            timer->setInterval(0); // let it fire now instead of after the wait
            QVERIFY(done.wait(kWaitMs));
            QCOMPARE(!link->isHidden(), shown);
            QVERIFY(timer->isActive());
            // After a check the timer waits two hours, 7200000 ms. This replaces the 0 set above,
            // so the timer does not fire again until the next round sets it to 0 once more.
            QCOMPARE(timer->interval(), 7200000);
        }
        QCOMPARE(server.requests.size(), 2);
    }
};

// QTEST_MAIN makes a QApplication, which the widgets need. The moc file is included below because
// the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestOptionsDialog)
#include "test_options_dialog.moc"
