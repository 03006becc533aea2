// Opening the editors on the largest projects, offscreen, timed from the
// call to the first frame shown: the network editor on the maximal project
// (126 slaves) and on the one whose BACnet lists are all full, and the
// BACnet map of one slave with all 2000 + 2000 rows, in edit mode (from the
// network editor) and in view mode (the saved file). Each opening is paired
// with its floor, a dialog of the same size holding an empty view of the
// same kind shown the same way. Prints one line per figure:
//   name first_ms=... ms=... floor_ms=... (ms: median of the later openings)
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cstdio>
#include <functional>
#include <memory>

#include "app/user_prompt.h"
#include "bench_project.h"
#include "maps/bacnet_access.h"
#include "maps/ui/bacnet_access_dialog.h"
#include "paired_timing.h"
#include "profibus/ui/module_dialogs.h"
#include "profibus/ui/network_dialog.h"
#include "profibus/ui/slave_dialog.h"

namespace {

using gw::bench::BacnetObjects;
using gw::bench::GeneratedProject;

// Nothing may wait for an answer during a measurement: messages go to
// stderr, questions are answered No.
class StderrPrompt : public gw::UserPrompt {
public:
    void error(const QString &text) override { say("error", text); }
    void warning(const QString &text) override { say("warning", text); }
    void information(const QString &text) override { say("information", text); }
    bool question(const QString &text) override
    {
        say("question", text);
        return false;
    }

private:
    static void say(const char *kind, const QString &text)
    {
        std::fprintf(stderr, "editor_open_bench: %s: %s\n", kind, qPrintable(text));
    }
};

// Notes the first paint of a widget (the viewport of the dialog's tree or
// grid, which paints after the frame around it).
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget *watched) { watched->installEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject *, QEvent *event) override
    {
        painted = painted || event->type() == QEvent::Paint;
        return false;
    }
};

// Milliseconds from `open` to the first frame in which `shown` painted.
double timeToFirstFrame(QDialog &dialog, QWidget *shown, const std::function<bool()> &open)
{
    PaintWatch watch(shown);
    QElapsedTimer timer;
    timer.start();
    if (!open())
        return -1;
    dialog.show();
    while (!watch.painted)
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(timer.nsecsElapsed()) / 1e6;
    dialog.hide();
    QApplication::processEvents();
    return ms;
}

// The floor: a dialog of the editor's size with an empty view of its kind.
struct EmptyDialog {
    EmptyDialog(QWidget *view, QSize size)
    {
        auto *layout = new QVBoxLayout(&dialog);
        view->setParent(&dialog);
        layout->addWidget(view);
        dialog.resize(size);
        shown = view;
        if (auto *area = qobject_cast<QAbstractScrollArea *>(view))
            shown = area->viewport();
    }
    QDialog dialog;
    QWidget *shown = nullptr;
};

struct Figure {
    double first = 0;
    gw::bench::PairedTiming again;
};

void print(const char *name, const Figure &f)
{
    std::printf("%s first_ms=%.1f ms=%.1f floor_ms=%.1f\n", name, f.first, f.again.medianWorkMs(),
                f.again.medianFloorMs());
    std::fflush(stdout);
}

// The slave editor and the small dialogs it opens.
struct SlaveEditor {
    SlaveEditor(gw::AppContext &context, gw::UserPrompt &prompt)
        : manualModule(context, prompt),
          manualParameters(context, prompt),
          moveModule(context),
          dialog(context, prompt, &manualModule, &manualParameters, &moveModule)
    {}
    gw::ManualModuleDialog manualModule;
    gw::ManualParametersDialog manualParameters;
    gw::MoveModuleDialog moveModule;
    gw::SlaveDialog dialog;
};

// The network editor as the main window makes it, with its hooks' dialogs:
// the slave editor is made when Add or Modify first needs it.
struct NetworkEditor {
    explicit NetworkEditor(gw::AppContext &context)
        : masterOptions(context), dialog(context, prompt, nullptr, &masterOptions)
    {
        dialog.setSlaveEditorMaker([this, &context] {
            if (!slaveEditor)
                slaveEditor = std::make_unique<SlaveEditor>(context, prompt);
            return &slaveEditor->dialog;
        });
    }
    StderrPrompt prompt;
    gw::MasterOptionsDialog masterOptions;
    std::unique_ptr<SlaveEditor> slaveEditor;
    gw::NetworkDialog dialog;
};

QWidget *treeViewport(gw::NetworkDialog &dialog)
{
    return dialog.findChild<QTreeWidget *>(QStringLiteral("networkTree"))->viewport();
}

Figure networkEditorOpening(GeneratedProject &project, int repeats)
{
    Figure f;
    std::unique_ptr<NetworkEditor> editor;
    // The first opening makes the dialog, as the main window does on first use.
    QElapsedTimer made;
    made.start();
    editor = std::make_unique<NetworkEditor>(project.context());
    const double making = double(made.nsecsElapsed()) / 1e6;
    f.first = making
              + timeToFirstFrame(editor->dialog, treeViewport(editor->dialog), [&] { return editor->dialog.load(); });
    // The BACnet lists an opening reads in the background are in before
    // the next opening, as when the editor is used: untimed.
    editor->dialog.finishBacnetLists();
    EmptyDialog floor(new QTreeWidget, editor->dialog.size());
    for (int i = 0; i < repeats; ++i) {
        f.again.run(
            [&] {
            timeToFirstFrame(editor->dialog, treeViewport(editor->dialog), [&] { return editor->dialog.load(); });
            },
            [&] { timeToFirstFrame(floor.dialog, floor.shown, [] { return true; }); });
        editor->dialog.finishBacnetLists();
    }
    return f;
}

// One slave with both lists full, as the network editor hands it.
gw::Slave fullSlave()
{
    gw::Slave d;
    d.address = 3;
    d.inputLength = 128;
    d.outputLength = 128;
    for (int row = 0; row < gw::bacnet_access::kListRows; ++row) {
        gw::BacnetObjectRule r;
        r.objectType = QStringLiteral("Analog Input");
        r.engineeringUnit = QStringLiteral("62");
        r.position = QString::number(row % 120);
        r.startBit = QStringLiteral("0");
        r.length = QStringLiteral("2");
        r.mnemonic = QStringLiteral("Description number %1 of the map").arg(row, 5, 10, QChar(u'0'));
        d.bacnetReadRules << r;
        r.objectType = QStringLiteral("Analog Out");
        r.length = QStringLiteral("4");
        d.bacnetWriteRules << r;
    }
    return d;
}

QWidget *gridViewport(gw::BacnetAccessDialog &dialog)
{
    return dialog.findChild<QTableView *>(QStringLiteral("readObjectsGrid"))->viewport();
}

Figure bacnetMapOpening(gw::AppContext &context, bool viewMode, int repeats)
{
    StderrPrompt prompt;
    const gw::Slave slave = fullSlave();
    Figure f;
    QElapsedTimer made;
    made.start();
    gw::BacnetAccessDialog dialog(context, prompt);
    const double making = double(made.nsecsElapsed()) / 1e6;
    const auto open = [&] { return viewMode ? dialog.openView() : dialog.openEdit(slave); };
    f.first = making + timeToFirstFrame(dialog, gridViewport(dialog), open);
    EmptyDialog floor(new QTableView, dialog.size());
    for (int i = 0; i < repeats; ++i)
        f.again.run([&] { timeToFirstFrame(dialog, gridViewport(dialog), open); },
                    [&] { timeToFirstFrame(floor.dialog, floor.shown, [] { return true; }); });
    return f;
}

// A project whose saved map holds one slave's 2000 + 2000 rows, for the view mode.
void saveFullSlave(gw::AppContext &context)
{
    gw::ProfibusNetwork network;
    network.slaves.push_back(fullSlave());
    network.save(context.files, context.variant);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!QFile::exists(gw::bench::largeGsdFixture())) {
        std::fprintf(stderr, "editor_open_bench: %s is missing (the shared fixtures are not beside the project)\n",
                     qPrintable(gw::bench::largeGsdFixture()));
        return 1;
    }
    {
        GeneratedProject maximal(BacnetObjects::GatewayCapacity);
        print("network_editor_126_slaves", networkEditorOpening(maximal, repeats));
    }
    {
        GeneratedProject full(BacnetObjects::FullLists);
        print("network_editor_full_lists", networkEditorOpening(full, std::max(1, repeats / 3)));
    }
    GeneratedProject one(BacnetObjects::GatewayCapacity);
    saveFullSlave(one.context());
    print("bacnet_map_edit_2000_2000", bacnetMapOpening(one.context(), false, repeats));
    print("bacnet_map_view_2000_2000", bacnetMapOpening(one.context(), true, repeats));
    return 0;
}
