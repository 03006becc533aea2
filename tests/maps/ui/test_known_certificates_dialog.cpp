/*
 * Tests the known certificates dialog: loading and saving TLS_Known_Cert.xml, warnings about text
 * that is no certificate, the row buttons, and the separate multi-line editor for a certificate
 * cell. Expected files are mostly built with the module's own serialize(), so the tests follow its
 * format. The Fixture supplies a temporary home, a scripted prompt and the dialog; load() comes
 * before any edit. The keyboard test also needs an active window, because its keys go to whichever
 * widget has the focus and the editor runs as a modal dialog.
 */
#include <QHeaderView>
#include <QPushButton>
#include <QtTest>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/ui/text_edit_dialog.h"
#include <QPlainTextEdit>
#include <QUndoStack>
#include "maps/known_certificates.h"
#include "maps/ui/known_certificates_dialog.h"
#include "support/scripted_prompt.h"
#include "support/temp_home.h"
#include "support/test_certificates.h"
#include "support/widget_driving.h"

using namespace gw;
using namespace gw::known_certificates;

class TestKnownCertificatesDialog : public QObject {
    Q_OBJECT

    struct Fixture {
        Fixture() : context(Variant::lookup(14), home.path())
        {
            context.useProjectFolder(home.path());
            dialog = std::make_unique<KnownCertificatesDialog>(context, prompt);
            grid = test::child<EditGrid>(dialog.get(), "certificatesGrid");
        }
        // Rows and columns count from 1 here and from 0 in the model, so index(1, ...) is the top
        // row.
        QModelIndex index(int row, int column) const { return grid->model()->index(row - 1, column - 1); }
        void type(int row, int column, const QString &text) const { grid->model()->setData(index(row, column), text); }
        void check(int row, bool on) const
        {
            grid->model()->setData(index(row, EnableColumn), on ? Qt::Checked : Qt::Unchecked, Qt::CheckStateRole);
        }
        // Looks at the check state the view displays, whereas cell() reads the text held by the
        // dialog's grid data.
        bool checked(int row) const { return index(row, EnableColumn).data(Qt::CheckStateRole).toInt() == Qt::Checked; }
        QString cell(int row, int column) const { return dialog->grid().text(row, column); }

        // The path of home is needed to construct context, so home stays first. Being declared
        // after context and prompt, the dialog is destroyed while both still exist.
        test::TempHome home;
        AppContext context;
        test::ScriptedPrompt prompt;
        std::unique_ptr<KnownCertificatesDialog> dialog;
        EditGrid *grid = nullptr;
    };

private slots:
    void lowerCaseNShowsCheckedAndIsSavedAsY()
    {
        Fixture f;
        const QString sensor = QString::fromLatin1(test::kSensorCertificate);
        // Row 1 is the only enabled one, so the replacement changes that row alone; row 2 keeps
        // its capital "N", which means disabled. After OK the file must equal the text as it was
        // before the replacement, with "n" turned back into "Y".
        QByteArray file = serialize({{true, sensor, "Sensor"}, {false, "old", "retired"}});
        file.replace("Enable=\"Y\"", "Enable=\"n\"");
        f.home.write("TLS_Known_Cert.xml", file);
        QVERIFY(f.dialog->load());
        f.dialog->show();
        QCOMPARE(f.dialog->windowTitle(), QString("Definition of the list of Known Certificates"));
        QCOMPARE(f.grid->model()->rowCount(), 10);
        // Section 9 is the tenth and last row, so the fixed height is shown to reach the end of
        // the grid.
        QCOMPARE(f.grid->verticalHeader()->sectionSize(9), KnownCertificatesDialog::kRowHeight);
        QCOMPARE(f.grid->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(),
                 QString("Insert the TLS Certificate"));
        QVERIFY(f.checked(1));
        QVERIFY(!f.checked(2));
        QCOMPARE(f.cell(1, CertificateColumn), sensor); // line breaks kept
        QCOMPARE(f.index(1, CertificateColumn).data(Qt::ToolTipRole).toString(),
                 QString("Subject: Sensor Client\nExpires: 2109-02-02T21:07:05Z"));

        test::click(f.dialog.get(), "okButton");
        // "old" is not a certificate either, but its row is disabled, so OK has nothing to warn
        // about.
        QCOMPARE(f.prompt.shown, QStringList());
        QCOMPARE(f.home.read("TLS_Known_Cert.xml"), serialize({{true, sensor, "Sensor"}, {false, "old", "retired"}}));
    }

    void okWithoutAFileWritesAnEmptyList()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        // OK is pressed on a dialog that was loaded but never shown. The ticked but empty rows are
        // not saved, which leaves just the root element and the version comment.
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(f.home.read("TLS_Known_Cert.xml"), QByteArray("<TLS_Server_Known_Cert/><!--SW_VERSION = 1.000-->"));
    }

    void textThatIsNoCertificateIsWarnedAboutAndSaved()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // Three cases side by side: a real certificate, junk in an enabled row and junk in a
        // disabled row. Only the second may cause a warning.
        f.type(1, CertificateColumn, QString::fromLatin1(test::kPanelCertificate));
        f.type(2, CertificateColumn, "pasted by mistake");
        f.type(3, CertificateColumn, "disabled junk");
        f.check(3, false);
        QCOMPARE(f.index(2, CertificateColumn).data(Qt::ToolTipRole).toString(),
                 QString("Not a PEM certificate: the gateway would reject it"));
        test::click(f.dialog.get(), "okButton");
        QCOMPARE(f.prompt.shown, QStringList({"warning: Row 2: the certificate is not a PEM certificate "
                                              "(\"-----BEGIN CERTIFICATE-----\" ... \"-----END CERTIFICATE-----\"); "
                                              "the gateway would reject it."}));
        // The warning does not block saving. The dialog is accepted, and reading the file back
        // gives all three rows, including the two that hold no certificate.
        QCOMPARE(f.dialog->result(), int(QDialog::Accepted));
        QCOMPARE(read(f.home.file("TLS_Known_Cert.xml")).rows.size(), 3);
    }

    void rowButtonsCarryTheCheckStates()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        f.grid->setCurrentGridRow(2);
        test::click(f.dialog.get(), "pasteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"error: Error!!! Copy a valid row before Paste it"}));

        f.type(1, CertificateColumn, "A");
        f.check(1, false);
        f.grid->setCurrentGridRow(1);
        test::click(f.dialog.get(), "copyRowButton");
        f.grid->setCurrentGridRow(3);
        test::click(f.dialog.get(), "pasteRowButton");
        // Row 3 was ticked by default, so a cleared box here proves that Paste carries the check
        // state along with the text.
        QVERIFY(!f.checked(3));
        QCOMPARE(f.cell(3, CertificateColumn), QString("A"));

        f.grid->setCurrentGridRow(1);
        test::click(f.dialog.get(), "insertRowButton");
        // A new row starts enabled, while the unticked "A" is pushed down to row 2 with its state
        // intact.
        QVERIFY(f.checked(1));
        QVERIFY(f.cell(1, CertificateColumn).isEmpty());
        QVERIFY(!f.checked(2));
        QCOMPARE(f.cell(2, CertificateColumn), QString("A"));

        f.prompt.shown.clear();
        f.prompt.answers = {true};
        test::click(f.dialog.get(), "deleteRowButton");
        QCOMPARE(f.prompt.shown, QStringList({"question: Are you sure to delete the Row number 1"}));
        // The unticked "A" row is back on top after the deletion.
        QVERIFY(!f.checked(1));
        QVERIFY(f.checked(10)); // the emptied last row
    }

    // A certificate is typed, loaded and kept through its editor dialog with
    // the keyboard alone; the cell shows one line of it.
    void certificateEditedInItsDialogByKeyboard()
    {
        Fixture f;
        QVERIFY(f.dialog->load());
        f.dialog->show();
        // Qt reports a focus widget only for the active window, so the test waits here before it
        // sends any keys.
        QVERIFY(QTest::qWaitForWindowActive(f.dialog.get()));
        f.grid->setCurrentIndex(f.index(1, CertificateColumn));
        // Opening the editor blocks in its own event loop until it closes, so its keys cannot be
        // sent after the key that opens it. They are queued first: the zero timer fires inside
        // that loop, finds the modal dialog and runs the steps. The function is captured by value
        // because the timer fires after this call has returned.
        const auto inEditor = [](const std::function<void(QDialog *)> &keys) {
            QTimer::singleShot(0, [keys] {
                auto *editor = qobject_cast<QDialog *>(QApplication::activeModalWidget());
                // The object name is checked as well, so keys never go to some other modal dialog.
                // On failure this returns before the guard below is set up.
                QVERIFY(editor && editor->objectName() == "textEditDialog");
                // Whatever fails below, the editor closes and the test goes on.
                const auto close = qScopeGuard([editor] {
                    if (editor->isVisible())
                        editor->reject();
                });
                QVERIFY(QTest::qWaitForWindowActive(editor));
                // The steps type into the focus widget, so they must not begin until the text
                // field has the focus; it may arrive slightly after the window becomes active.
                QTRY_COMPARE(QApplication::focusWidget(), editor->findChild<QPlainTextEdit *>("textEdit"));
                keys(editor);
            });
        };
        inEditor([](QDialog *editor) {
            QTest::keyClicks(QApplication::focusWidget(), "first line");
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return); // a line break, not OK
            QTest::keyClicks(QApplication::focusWidget(), "second");
            // Plain Return belongs to the text, so Ctrl+Return is the key that accepts the editor.
            QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        });
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.cell(1, CertificateColumn), QString("first line\nsecond"));
        // The cell stores both lines but displays only the first.
        QCOMPARE(f.index(1, CertificateColumn).data().toString(), QString("first line"));

        // Esc leaves the cell as it was; Load from file takes a PEM file.
        inEditor([](QDialog *editor) {
            QTest::keyClicks(QApplication::focusWidget(), "dropped");
            QTest::keyClick(editor, Qt::Key_Escape);
        });
        // F2 opens the editor just as Return does in the steps before and after.
        QTest::keyClick(f.grid, Qt::Key_F2);
        QCOMPARE(f.cell(1, CertificateColumn), QString("first line\nsecond"));

        const QString sensor = QString::fromLatin1(test::kSensorCertificate);
        f.home.write("sensor.pem", sensor.toLatin1());
        const QString pem = f.home.file("sensor.pem");
        inEditor([pem](QDialog *editor) {
            // The cast relies on the object name check in inEditor. The chooser returns the
            // prepared path at once, so no file picker opens on top of the editor.
            static_cast<TextEditDialog *>(editor)->setFileChooser([pem] { return pem; });
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab); // to the buttons
            test::click(editor, "loadFromFileButton");
            QTest::keyClick(editor, Qt::Key_Return, Qt::ControlModifier);
        });
        QTest::keyClick(f.grid, Qt::Key_Return);
        QCOMPARE(f.cell(1, CertificateColumn), sensor);
        // For a real certificate the displayed line is its summary, not the first line of the PEM
        // text.
        QVERIFY(f.index(1, CertificateColumn).data().toString() == known_certificates::summary(sensor));
        QVERIFY(f.grid->undoStack()->canUndo());
        // The whole accepted text counts as one step: a single undo replaces the certificate with
        // the two lines typed earlier.
        f.grid->undoStack()->undo();
        QCOMPARE(f.cell(1, CertificateColumn), QString("first line\nsecond"));
        f.dialog->reject();
    }
};

QTEST_MAIN(TestKnownCertificatesDialog)
#include "test_known_certificates_dialog.moc"
