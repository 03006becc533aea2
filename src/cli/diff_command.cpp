/*
 * Resolves the two sides to absolute paths, has them compared, and prints the changes.
 */
#include "cli/diff_command.h"

#include <QDir>
#include <QFileInfo>

#include "app/app_context.h"
#include "app/sent_copy.h"
#include "report/project_changes.h"

namespace gw::cli {

namespace {

// As diff(1): 1 is "they differ", so a project that cannot be read is 2.
constexpr int kDiffer = 1;
constexpr int kUnreadable = 2;

} // namespace

int diffCommand(CommandCall &call)
{
    QString older = call.arguments[0];
    // value(1) gives an empty string when NEW is left out, where operator[] would read past the
    // end.
    QString newer = call.arguments.value(1);
    if (newer.isEmpty()) {
        // The order matters: the project moves to the newer side before its sent copy takes its
        // place as the older one.
        newer = older;
        older = sent_copy::folder(QFileInfo(newer).absoluteFilePath());
        if (!sent_copy::lastSent(QFileInfo(newer).absoluteFilePath())) {
            call.err << "gwconfig diff: " << QDir::toNativeSeparators(newer)
                     << " was never sent from this project (no bin/sent)\n";
            return kUnreadable;
        }
    }
    const report::ProjectChanges changes = report::compareProjects(call.context(), QFileInfo(older).absoluteFilePath(),
                                                                   QFileInfo(newer).absoluteFilePath());
    // Tested before the lines, because a failed comparison without lines would otherwise return 0,
    // "the same".
    if (!changes.result) {
        call.err << "gwconfig diff: " << changes.result.message << '\n';
        return kUnreadable;
    }
    for (const QString &line : changes.lines)
        call.out << line << '\n';
    return changes.lines.isEmpty() ? 0 : kDiffer;
}

} // namespace gw::cli
