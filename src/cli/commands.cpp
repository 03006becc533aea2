/*
 * Holds the table of commands and the two types behind it. A dispatcher finds an entry in
 * commands(), fills a CommandCall with the parsed arguments and options, and calls the entry's run
 * function, whose int result is the exit code. The functions themselves live in the other command
 * sources, so this table is what ties a name, its usage and its help to the code that does the
 * work. Commands that need the tool's settings or a project ask the call for its context, which is
 * built at that moment and then shared for the rest of the run.
 */
#include "cli/command.h"

#include "app/app_context.h"
#include "app/folders.h"
#include "cli/check_command.h"
#include "cli/compile_command.h"
#include "cli/diff_command.h"
#include "cli/generate_command.h"
#include "cli/gsd_command.h"
#include "cli/map_command.h"
#include "cli/ping_command.h"
#include "cli/update_command.h"

namespace gw::cli {

// The variant and both streams are kept as references, so they must outlive the call; the two
// folder strings are copied. Neither folder is looked at here, only when context() is first
// called.
CommandCall::CommandCall(const Variant &variant, const QString &home, const QString &executableDir, QTextStream &out,
                         QTextStream &err)
    : variant(variant), out(out), err(err), m_home(home), m_executableDir(executableDir)
{}

// Defined here and not in the header because the header only forward-declares AppContext, and the
// unique_ptr needs the complete type to delete it.
CommandCall::~CommandCall() = default;

// Later calls return the same object, so a project folder set on it by one helper is seen by the
// next. The reference stays valid as long as the CommandCall lives.
AppContext &CommandCall::context()
{
    if (!m_context) {
        m_context = std::make_unique<AppContext>(variant, resolveHome(m_home, m_executableDir));
        m_context->startUp();
    }
    return *m_context;
}

// Builds the line from the same fields that describe the command, so usage and table cannot drift
// apart. For update it gives "update PROJECT_DIR --ip A.B.C.D [--firmware] [--read-firmware]
// [--configuration] [--read-configuration] [--ping]": ip is in requiredOptions and stands bare,
// the others get brackets.
QString Command::usage() const
{
    QStringList words{name};
    words += arguments;
    for (const QCommandLineOption &option : options) {
        // An option with several names is shown by its last one, and requiredOptions is searched
        // for that same name. A required option must therefore be listed there under its last
        // name, or it would be shown as optional.
        QString text = QStringLiteral("--") + option.names().constLast();
        if (!option.valueName().isEmpty())
            text += u' ' + option.valueName();
        words << (requiredOptions.contains(option.names().constLast()) ? text : u'[' + text + u']');
    }
    return words.join(u' ');
}

// The list is built on the first call and the same one is returned afterwards, so references and
// pointers to its entries stay valid until the program ends.
const QList<Command> &commands()
{
    using Option = QCommandLineOption;
    // The braces fill Command's fields in their declared order: name, arguments, options,
    // requiredOptions, help, run. An empty pair must stay where a command has no options, to keep
    // the later values in place.
    static const QList<Command> all{
        {"check",
         {"PROJECT_DIR"},
         {},
         {},
         "Runs the checks of the dialogs against the project's saved files and prints each failure as"
         " the dialog shows it; exit 1 when one fails.",
         checkCommand},
        {"compile",
         {"PROJECT_DIR"},
         {},
         {},
         "Compiles the project into PROJECT_DIR/bin/bank*.bin as Update Device does, one line per "
         "file; warnings (modules or rows left out) on stderr. Exit 0 when the files were written, "
         "with or without warnings, 1 when refused.",
         compileCommand},
        {"dump", {"BANK_FILE"}, {}, {}, "A readable decoding of a bank file; exit 1 for a file that is none.", dumpCommand},
        {"gsd", {"FILE"}, {}, {}, "The decoded GSD file as JSON.", gsdCommand},
        {"export-objects",
         {"PROJECT_DIR", "OUTPUT.csv"},
         {},
         {},
         "The BACnet object map (variant 7) as a semicolon-separated table.",
         exportObjectsCommand},
        {"ping",
         {"ADDRESS"},
         {},
         {},
         "One ICMP echo request, the outcome as the ping dialog words it; exit 0 found, 1 not found, 2 error.",
         pingCommand},
        {"generate",
         {"gsd|eds|gsdml", "PROJECT_DIR", "OUTPUT"},
         {Option("user-part", "The user part of the GSDML file's name.", "TEXT"),
          Option("date", "The date the file carries (default: today).", "YYYY-MM-DD"),
          Option("time", "The time the EDS file carries (default: now).", "HH:MM")},
         {},
         "The gateway's own description file as the dialogs write it (gsd: variant 3, eds: variants 8"
         " and 13, gsdml: variant 6, OUTPUT being the folder of the file with the computed name); a "
         "kind the build's variant has not is refused, naming the variants that have it.",
         generateCommand},
        {"report",
         {"PROJECT_DIR", "OUTPUT.html"},
         {},
         {},
         "The project's hand-over report, one self-contained HTML page that prints on A4: the communication parameters,"
         " the PROFIBUS network, the protocol maps, the bank files, the changes since the last update and a sign-off block.",
         reportCommand},
        {"diff",
         {"OLD", "[NEW]"},
         {},
         {},
         "Compares two projects (project folders, or copies of what was sent in PROJECT_DIR/bin/sent) by meaning: "
         "parameters changed, slaves added, removed or readdressed, their modules and user parameters, and the rows "
         "of every map by key, one line each. With OLD alone, compares that project with its last sent copy. "
         "Exit 0 when they are the same, 1 when they differ, 2 when a project cannot be read.",
         diffCommand},
        {"map list", {"PROJECT_DIR"}, {}, {}, "Names the map lists of the project's variant.", mapListCommand},
        {"map export",
         {"PROJECT_DIR", "LIST", "OUT.csv"},
         {Option("slave", "The slave whose list it is, for a list kept per slave.", "ID")},
         {},
         "Writes a map list as a CSV file a spreadsheet opens.",
         mapExportCommand},
        {"map import",
         {"PROJECT_DIR", "LIST", "IN.csv"},
         {Option("slave", "The slave whose list it is, for a list kept per slave.", "ID")},
         {},
         "Reads a map list from a CSV file; writes the list only when every row passes the dialog's checks, "
         "else names each failing row.",
         mapImportCommand},
        {"update",
         {"PROJECT_DIR"},
         {Option("ip", "The device's IPv4 address.", "A.B.C.D"), Option("firmware", "Write the firmware."),
          Option("read-firmware", "Read the firmware back."), Option("configuration", "Write the configuration."),
          Option("read-configuration", "Read the configuration back."),
          Option("ping", "Ping the device first and stop when it does not answer.")},
         {"ip"},
         "Runs the checks, compiles and starts the updater as the Ethernet update dialog does; "
         "without any of the four operations named, all four run.",
         updateCommand},
    };
    return all;
}

} // namespace gw::cli
