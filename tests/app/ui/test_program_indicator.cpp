/*
 * Runs small shell programs through runProgramWithIndicator and checks both the window shown
 * meanwhile and the outcome returned. The call returns only after the program has ended or failed
 * to start, so checks on the open window must be queued beforehand and run from inside the call.
 * Questions to the user go to a ScriptedPrompt, which answers from a list set in advance and
 * records what was asked.
 */
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "app/ui/program_indicator.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/widget_driving.h"

using namespace gw;

// The window that stays up while an updater runs.
class TestProgramIndicator : public QObject {
    Q_OBJECT

    static ProgramIndicator *shownIndicator()
    {
        // The cast gives null both when no modal window is up and when it is of another type, so
        // the same helper can show that the window is gone.
        return qobject_cast<ProgramIndicator *>(QApplication::activeModalWidget());
    }

private slots:
    // Esc and the close button leave it open while the program runs; Cancel
    // asks, and only Yes ends the program, which is then reported cancelled.
    void cannotBeClosedAndCancelAsksFirst()
    {
        QWidget owner;
        test::ScriptedPrompt prompt;
        // A failed QVERIFY inside the lambda returns from the lambda only, and a timer that never
        // fired would check nothing. This flag lets the test body see that the steps were reached.
        bool checked = false;
        // Should a check fail, the program ends on its own after 30 s.
        QTimer::singleShot(0, [&] {
            ProgramIndicator *indicator = shownIndicator();
            QVERIFY(indicator);
            QVERIFY(indicator->findChild<QLabel *>("runningLabel")->text().startsWith("Running /bin/sleep"));
            QTest::keyClick(indicator, Qt::Key_Escape);
            QVERIFY(indicator->isVisible());
            indicator->close();
            QVERIFY(indicator->isVisible());
            indicator->reject();
            QVERIFY(indicator->isVisible());
            // The first answer is No: one question is recorded and the window stays. The count of
            // 1 also shows that Esc, close() and reject() asked nothing.
            prompt.answers = {false};
            test::click(indicator, "cancelButton");
            QCOMPARE(prompt.shown.size(), 1);
            QVERIFY(prompt.shown[0].startsWith("question: /bin/sleep is still running."));
            QVERIFY(indicator->isVisible());
            prompt.answers = {true};
            // Set before the click, because the Yes given to that click ends the program and with
            // it the wait in the call below.
            checked = true;
            test::click(indicator, "cancelButton");
        });
        const ProgramOutcome outcome = runProgramWithIndicator(&owner, prompt, {"/bin/sleep", {"30"}, {}});
        QVERIFY(checked);
        QCOMPARE(outcome.kind, ProgramOutcome::Kind::Cancelled);
        QCOMPARE(prompt.shown.size(), 2);
        QVERIFY(!shownIndicator());
    }

    void reportsTheExitCodeAndAFailedStartInWords()
    {
        QWidget owner;
        test::ScriptedPrompt prompt;
        const ProgramOutcome done = runProgramWithIndicator(&owner, prompt, {"/bin/sh", {"-c", "exit 0"}, {}});
        QCOMPARE(done.kind, ProgramOutcome::Kind::Exited);
        QCOMPARE(done.describe("/bin/sh"), QString("The program /bin/sh finished successfully (exit code 0)."));

        test::TempHome home;
        // The script itself would exit with 0. What it lacks is the execute permission, which is
        // not set here, so the outcome must be NotStarted and not an exit code.
        home.write("Ethernet_Update.exe", "#!/bin/sh\nexit 0\n");
        const ProgramOutcome denied = runProgramWithIndicator(&owner, prompt, {home.file("Ethernet_Update.exe"), {}, {}});
        QCOMPARE(denied.kind, ProgramOutcome::Kind::NotStarted);
        QVERIFY(denied.describe(home.file("Ethernet_Update.exe")).contains("is not executable"));
        QVERIFY(prompt.shown.isEmpty());
    }
};

QTEST_MAIN(TestProgramIndicator)
#include "test_program_indicator.moc"
