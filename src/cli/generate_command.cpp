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

constexpr const char *kUsage =
    "usage: gwconfig generate gsd|eds|gsdml PROJECT_DIR OUTPUT [--user-part TEXT] [--date YYYY-MM-DD] [--time HH:MM]\n";

// Whether the gateway of `variant` is described by a file of `kind`: the
// PROFIBUS-slave gateway by its GSD file, the PROFINET one by its GSDML
// file, the CANopen ones by their EDS file.
bool describedBy(const Variant &variant, const QString &kind)
{
    if (kind == QStringLiteral("gsd"))
        return variant.stepsAfterStep3().contains(Step::GsdFile);
    if (kind == QStringLiteral("gsdml"))
        return variant.stepsAfterStep3().contains(Step::ProfinetXml);
    return variant.hasCanopenFiles();
}

// "this build (variant 7) writes no EDS file; variants 8 and 13 do"
QString notDescribedBy(const Variant &variant, const QString &kind)
{
    QStringList others;
    for (int n = 0; n < Variant::kCount; ++n)
        if (describedBy(Variant::lookup(n), kind))
            others << QString::number(n);
    const QString list = others.size() > 1 ? others.mid(0, others.size() - 1).join(QStringLiteral(", "))
                                                 + QStringLiteral(" and ") + others.last()
                                           : others.join(QString());
    return QStringLiteral("this build (variant %1) writes no %2 file; %3 %4 %5")
        .arg(variant.number())
        .arg(kind.toUpper(), others.size() > 1 ? QStringLiteral("variants") : QStringLiteral("variant"), list,
             others.size() > 1 ? QStringLiteral("do") : QStringLiteral("does"));
}

} // namespace

int generateCommand(AppContext &context, const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList positional;
    QString userPart;
    QDate date = QDate::currentDate();
    QTime time = QTime::currentTime();
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &a = arguments[i];
        const bool option = a == QStringLiteral("--user-part") || a == QStringLiteral("--date") || a == QStringLiteral("--time");
        if (!option) {
            positional << a;
            continue;
        }
        if (i + 1 >= arguments.size()) {
            err << kUsage;
            return 2;
        }
        const QString value = arguments[++i];
        if (a == QStringLiteral("--user-part"))
            userPart = value;
        else if (a == QStringLiteral("--date"))
            date = QDate::fromString(value, Qt::ISODate);
        else
            time = QTime::fromString(value, QStringLiteral("HH:mm"));
        if (!date.isValid() || !time.isValid()) {
            err << "gwconfig: " << a << " " << value << " is not a valid value\n";
            return 2;
        }
    }
    const QString kind = positional.value(0);
    if (positional.size() != 3 || (kind != QStringLiteral("gsd") && kind != QStringLiteral("eds") && kind != QStringLiteral("gsdml"))) {
        err << kUsage;
        return 2;
    }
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
        if (gsdml_generator::hasPathCharacters(userPart)) {
            err << "gwconfig: the user part must not hold / \\ : * ? \" < > |\n";
            return 1;
        }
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
        const gsdml_generator::ProjectLoad load =
            gsdml_generator::readProject(context.files.commParameters, context.files.network, context.variant);
        written = load.result ? saveNamedFile(output, gsdml_generator::fileBytes(load.project, settings), context.projectDir)
                              : load.result;
    }
    if (!written) {
        err << written.message << '\n';
        return 1;
    }
    out << QDir::toNativeSeparators(output) << '\n';
    return 0;
}

} // namespace gw::cli
