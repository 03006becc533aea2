/*
 * Parses the GSD file and prints it as indented JSON on stdout; a parse failure prints the
 * parser's message and returns 1.
 */
#include "cli/gsd_command.h"

#include <QJsonDocument>

#include "profibus/gsd_file.h"
#include "profibus/gsd_json.h"

namespace gw::cli {

int gsdCommand(CommandCall &call)
{
    GsdFile gsd;
    if (!gsd.parse(call.arguments.first())) {
        call.err << "gwconfig: " << gsd.errorString() << '\n';
        return 1;
    }
    call.out << QString::fromUtf8(QJsonDocument(gsdToJson(gsd)).toJson(QJsonDocument::Indented));
    return 0;
}

} // namespace gw::cli
