#pragma once

#include <QStringList>
#include <QTextStream>

namespace gw::cli {

// `gwconfig gsd FILE`: the decoded GSD model as JSON.
int gsdCommand(const QStringList &arguments, QTextStream &out, QTextStream &err);

} // namespace gw::cli
