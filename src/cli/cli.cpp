#include "cli/cli.h"

#include <algorithm>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "cli/command.h"

namespace gw::cli {

namespace {

constexpr int kUsageError = 2;

const QCommandLineOption &helpOption()
{
    static const QCommandLineOption option({QStringLiteral("h"), QStringLiteral("help")},
                                           QStringLiteral("Print this help."));
    return option;
}

// `text` in lines of at most 79 characters, each indented by `indent` blanks.
QString wrapped(const QString &text, int indent)
{
    constexpr qsizetype kWidth = 79;
    const QString margin(indent, u' ');
    QString out;
    QString line;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts)) {
        if (!line.isEmpty() && margin.size() + line.size() + 1 + word.size() > kWidth) {
            out += margin + line + u'\n';
            line.clear();
        }
        line += (line.isEmpty() ? QString() : QStringLiteral(" ")) + word;
    }
    return out + margin + line + u'\n';
}

// The command that the words of `arguments` name, with the number of its
// words; nothing when none does.
std::pair<const Command *, qsizetype> findCommand(const QStringList &arguments)
{
    for (const Command &command : commands()) {
        const QStringList words = command.name.split(u' ');
        if (arguments.mid(0, words.size()) == words)
            return {&command, words.size()};
    }
    return {nullptr, 0};
}

// The members of the family of commands whose first word is `word`
// ("list, export, import" for "map").
QStringList familyMembers(const QString &word)
{
    QStringList members;
    for (const Command &command : commands())
        if (command.name.startsWith(word + u' '))
            members << command.name.section(u' ', 1);
    return members;
}

QString commandHelp(const Program &program, const Command &command)
{
    QString text = QStringLiteral("Usage: %1 %2\n\n").arg(program.name, command.usage()) + wrapped(command.help, 0)
                   + QStringLiteral("\nOptions:\n");
    QList<QCommandLineOption> options = command.options;
    options << helpOption();
    for (const QCommandLineOption &option : options) {
        QString names = QStringLiteral("--") + option.names().constLast();
        if (option.names().size() > 1)
            names = u'-' + option.names().constFirst() + QStringLiteral(", ") + names;
        if (!option.valueName().isEmpty())
            names += u' ' + option.valueName();
        text += QStringLiteral("  %1  %2\n").arg(names.leftJustified(26), option.description());
    }
    return text;
}

// Hint at the end of every usage error.
QString helpHint(const Program &program, const QString &command)
{
    return QStringLiteral("; see '%1%2 --help'\n").arg(program.name, command.isEmpty() ? QString() : u' ' + command);
}

// Parses the command's own options and arguments into `call`; false, said
// on `err`, when they do not fit the command.
bool parseCommandLine(const Program &program, const Command &command, const QStringList &arguments, CommandCall &call,
                      bool &help)
{
    QCommandLineParser &parser = call.options;
    parser.addOptions(command.options);
    parser.addOption(helpOption());
    const QString prefix = program.name + u' ' + command.name + QStringLiteral(": ");
    if (!parser.parse(QStringList{program.name} + arguments)) {
        call.err << prefix << parser.errorText() << helpHint(program, command.name);
        return false;
    }
    help = parser.isSet(helpOption());
    if (help)
        return true;
    call.arguments = parser.positionalArguments();
    const qsizetype optional = std::count_if(command.arguments.begin(), command.arguments.end(),
                                             [](const QString &a) { return a.startsWith(u'['); });
    if (call.arguments.size() < command.arguments.size() - optional || call.arguments.size() > command.arguments.size()) {
        call.err << prefix << "needs " << command.arguments.join(u' ') << ", got " << call.arguments.size()
                 << (call.arguments.size() == 1 ? " argument" : " arguments") << helpHint(program, command.name);
        return false;
    }
    for (const QString &required : command.requiredOptions)
        if (!parser.isSet(required)) {
            call.err << prefix << "--" << required << " is needed" << helpHint(program, command.name);
            return false;
        }
    return true;
}

int runCommand(const Variant &variant, const Invocation &invocation, const QString &executableDir, QTextStream &out,
               QTextStream &err)
{
    const Program &program = invocation.program;
    const auto [command, words] = findCommand(invocation.arguments);
    if (!command) {
        const QString word = invocation.arguments.first();
        const QStringList members = familyMembers(word);
        if (members.isEmpty())
            err << program.name << ": unknown command '" << word << '\'' << helpHint(program, {});
        else
            err << program.name << ' ' << word << ": needs one of " << members.join(QStringLiteral(", "))
                << helpHint(program, word);
        return kUsageError;
    }
    CommandCall call(variant, invocation.home, executableDir, out, err);
    bool help = false;
    if (!parseCommandLine(program, *command, invocation.arguments.mid(words), call, help))
        return kUsageError;
    if (help) {
        out << commandHelp(program, *command);
        return 0;
    }
    return command->run(call);
}

// Whether everything written to stdout reached it; a full disk or a
// closed pipe is said on stderr.
bool outputWritten(QTextStream &out, QTextStream &err, const QString &program)
{
    out.flush();
    errno = 0;
    const bool written = out.status() == QTextStream::Ok && std::fflush(stdout) == 0 && !std::ferror(stdout);
    if (!written)
        err << program << ": cannot write the output: " << (errno ? std::strerror(errno) : "write error") << '\n';
    return written;
}

} // namespace

QStringList argumentsAfterProgram(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    return args;
}

QString executableDir(const char *argv0)
{
    // applicationDirPath needs an application object; before one exists the
    // path comes from /proc on Linux and argv[0] elsewhere.
    const QFileInfo self(QStringLiteral("/proc/self/exe"));
    // The link's target is the executable itself, so the folder is right even when argv[0] is a
    // bare name found through the search path.
    if (self.exists())
        return QFileInfo(self.symLinkTarget()).absolutePath();
    return QFileInfo(QString::fromLocal8Bit(argv0)).absolutePath();
}

int runHeadless(const Variant &variant, const Invocation &invocation, int argc, char **argv)
{
    // The name places the user's data and key folders, as in the window.
    QCoreApplication::setApplicationName(QStringLiteral("gwconfig"));
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Only a command reads the folder of the executable (the default home).
    const QString dir = invocation.runsCommand() ? executableDir(argv[0]) : QString();
    const int code = execute(variant, invocation, dir, out, err);
    return outputWritten(out, err, invocation.program.name) ? code : 1;
}

Invocation parseInvocation(const QStringList &arguments, const Program &program)
{
    Invocation inv;
    inv.program = program;
    QCommandLineParser parser;
    const QCommandLineOption home(QStringLiteral("home"), QString(), QStringLiteral("DIR"));
    const QCommandLineOption version(QStringLiteral("version"));
    parser.addOptions({home, version, helpOption()});
    // Options after the command are the command's.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    if (!parser.parse(QStringList{program.name} + arguments)) {
        inv.error = parser.errorText();
        return inv;
    }
    inv.home = parser.value(home);
    if (parser.isSet(home) && inv.home.isEmpty())
        inv.error = QStringLiteral("--home needs a folder");
    inv.help = parser.isSet(helpOption());
    inv.version = parser.isSet(version);
    inv.arguments = parser.positionalArguments();
    return inv;
}

QString helpText(const Variant &variant, const Program &program)
{
    QString text = QStringLiteral("Usage: %1 [--home DIR] %2\n\n%3 (%4 %5)\n")
                       .arg(program.name, program.hasWindow ? "[COMMAND]" : "COMMAND", variant.title(),
                            variant.configuratorCode(), variant.version());
    text += program.hasWindow
                ? QStringLiteral("Without a command the configurator window opens.\n")
                : QStringLiteral("The commands of gwconfig, for machines without a display or GUI library.\n");
    text += QStringLiteral("\nOptions (before the command):\n"
                           "  --version\n      print the configurator code and version\n"
                           "  --help\n      print this help\n"
                           "  --home DIR\n      keep settings, projects and languages in DIR (also: the environment\n"
                           "      variable GWCONFIG_HOME)\n"
                           "\nCommands:\n");
    for (const Command &command : commands())
        text += QStringLiteral("  ") + command.usage() + u'\n' + wrapped(command.help, 6);
    return text + QStringLiteral("\n'%1 COMMAND --help' tells more about one command.\n").arg(program.name);
}

int execute(const Variant &variant, const Invocation &invocation, const QString &executableDir, QTextStream &out,
            QTextStream &err)
{
    const Program &program = invocation.program;
    if (!invocation.error.isEmpty()) {
        err << program.name << ": " << invocation.error << helpHint(program, {});
        return kUsageError;
    }
    if (invocation.version) {
        out << variant.configuratorCode() << ' ' << variant.version() << '\n';
        return 0;
    }
    if (invocation.help || invocation.arguments.isEmpty()) {
        out << helpText(variant, program);
        return 0;
    }
    return runCommand(variant, invocation, executableDir, out, err);
}

} // namespace gw::cli
