/*
 * Writes the device description file of one kind, gsd, eds or gsdml. Checks run from cheap to
 * costly: the words and values of the command line first, which give exit code 2, then whether the
 * build's variant has such a file, then the project folder and the output name, which give 1. Only
 * after these is the lock taken, if the output lies in the project, and the generator for the kind
 * called. The three generators all end in one FileResult, so failure and success are reported in
 * one place.
 */
#include "cli/generate_command.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "cli/project_folder.h"
#include "gen/eds_generator.h"
#include "gen/gsd_generator.h"
#include "gen/gsdml_generator.h"

namespace gw::cli {

namespace {

// Whether the gateway of `variant` is described by a file of `kind`: the
// PROFIBUS-slave gateway by its GSD file, the PROFINET one by its GSDML
// file, the CANopen ones by their EDS file.
bool describedBy(const Variant &variant, const QString &kind)
{
    if (kind == QStringLiteral("gsd"))
        return variant.stepsAfterStep3().contains(Step::GsdFile);
    if (kind == QStringLiteral("gsdml"))
        return variant.stepsAfterStep3().contains(Step::ProfinetXml);
    // Reached for any kind but the two above; generateCommand has already turned away unknown
    // words, so here it is "eds".
    return variant.hasCanopenFiles();
}

// "this build (variant 7) writes no EDS file; variants 8 and 13 do"
QString notDescribedBy(const Variant &variant, const QString &kind)
{
    // Asks describedBy about every variant number from 0 up to kCount - 1, so the message follows
    // the same rule as the refusal.
    QStringList others;
    for (int n = 0; n < Variant::kCount; ++n)
        if (describedBy(Variant::lookup(n), kind))
            others << QString::number(n);
    // The last number is joined with "and", the ones before it with commas: 8 and 13 give "8 and
    // 13", and three numbers a, b, c would give "a, b and c". A single number is joined with
    // nothing and stands alone.
    const QString list = others.size() > 1 ? others.mid(0, others.size() - 1).join(QStringLiteral(", "))
                                                 + QStringLiteral(" and ") + others.last()
                                           : others.join(QString());
    return QStringLiteral("this build (variant %1) writes no %2 file; %3 %4 %5")
        .arg(variant.number())
        .arg(kind.toUpper(), others.size() > 1 ? QStringLiteral("variants") : QStringLiteral("variant"), list,
             others.size() > 1 ? QStringLiteral("do") : QStringLiteral("does"));
}

// The date and time the file carries: today and now unless given.
bool readDateAndTime(CommandCall &call, QDate &date, QTime &time)
{
    date = call.options.isSet(QStringLiteral("date"))
               ? QDate::fromString(call.options.value(QStringLiteral("date")), Qt::ISODate)
               : QDate::currentDate();
    // In Qt's format "mm" is minutes and "MM" would be the month. "HH" counts hours from 0 to 23.
    time = call.options.isSet(QStringLiteral("time"))
               ? QTime::fromString(call.options.value(QStringLiteral("time")), QStringLiteral("HH:mm"))
               : QTime::currentTime();
    // The current date and time are valid, so only a given option can fail. Both are checked
    // whatever the kind, so a malformed --time is refused for gsd too; with both wrong, only
    // --date is named.
    for (const auto &[name, valid] : {std::pair{"date", date.isValid()}, std::pair{"time", time.isValid()}})
        if (!valid) {
            call.err << "gwconfig: --" << name << ' ' << call.options.value(QLatin1String(name))
                     << " is not a valid value\n";
            return false;
        }
    return true;
}

} // namespace

int generateCommand(CommandCall &call)
{
    const QString kind = call.arguments[0];
    if (kind != QStringLiteral("gsd") && kind != QStringLiteral("eds") && kind != QStringLiteral("gsdml")) {
        call.err << "gwconfig generate: " << kind << " is none of gsd, eds and gsdml\n";
        return 2;
    }
    QDate date;
    QTime time;
    // Comes before call.context(), so a mistyped value is refused without a home folder being set
    // up.
    if (!readDateAndTime(call, date, time))
        return 2;
    const QString userPart = call.options.value(QStringLiteral("user-part"));
    const QStringList &positional = call.arguments;
    QTextStream &err = call.err;
    AppContext &context = call.context();
    if (!describedBy(context.variant, kind)) {
        err << "gwconfig: " << notDescribedBy(context.variant, kind) << '\n';
        return 1;
    }
    if (!useProjectArgument(context, positional[1], err))
        return 1;
    const DeviceDescriptionSettings settings = Variant::deviceDescriptionSettings();
    QString output = positional[2];
    if (kind == QStringLiteral("gsdml")) {
        if (const std::optional<int> failure = gsdml_generator::userPartFailure(userPart)) {
            err << context.text(*failure) << '\n';
            return 1;
        }
        // The user part becomes part of a file name, and a slash in it would move the file to
        // another folder.
        if (gsdml_generator::hasPathCharacters(userPart)) {
            err << "gwconfig: the user part must not hold / \\ : * ? \" < > |\n";
            return 1;
        }
        // From here output is the file, not its folder, and writesIntoProject below relies on that
        // because it looks at the folder that contains the path. With OUTPUT being the project /p
        // itself, the bare folder would be judged by its parent and no lock taken; with the file
        // name added, the containing folder is /p.
        output = QDir(output).filePath(gsdml_generator::fileName(userPart, date));
    }
    std::unique_ptr<ProjectLock> lock;
    if (writesIntoProject(context, output) && !(lock = lockProjectForWriting(context, err)))
        return 1;
    FileResult written;
    if (kind == QStringLiteral("gsd")) {
        written = gsd_generator::write(context.files.commParameters, output, settings);
    } else if (kind == QStringLiteral("eds")) {
        written = eds_generator::write(context.files.pdoAccess, context.files.sdoServerAccess, output,
                                       QDateTime(date, time), settings);
    } else {
        // The project is read first; if that fails, its result becomes the result of the write and
        // nothing is saved.
        const gsdml_generator::ProjectLoad load = gsdml_generator::readProject(context.files.commParameters,
                                                                               context.files.network, context.variant);
        written = load.result
                      ? saveNamedFile(output, gsdml_generator::fileBytes(load.project, settings), context.projectDir)
                      : load.result;
    }
    if (!written) {
        err << written.message << '\n';
        return 1;
    }
    call.out << QDir::toNativeSeparators(output) << '\n';
    return 0;
}

} // namespace gw::cli
