/*
 * Parses one GSD file and prints it as indented JSON, without needing a project. It returns 2 for
 * a missing, empty or extra argument and 1 with the parser's message when parsing fails.
 */
#include "cli/gsd_command.h"

#include <QJsonDocument>

#include "profibus/gsd_file.h"
#include "profibus/gsd_json.h"

namespace gw::cli {

int gsdCommand(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    if (arguments.size() != 1 || arguments.first().isEmpty()) {
        err << "Usage: gwconfig gsd FILE\n";
        return 2;
    }
    GsdFile gsd;
    if (!gsd.parse(arguments.first())) {
        err << "gwconfig: " << gsd.errorString() << '\n';
        return 1;
    }
    out << QString::fromUtf8(QJsonDocument(gsdToJson(gsd)).toJson(QJsonDocument::Indented));
    return 0;
}

} // namespace gw::cli
