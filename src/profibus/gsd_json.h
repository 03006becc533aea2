#pragma once

#include <QJsonObject>

#include "profibus/gsd_file.h"

namespace gw {

// The decoded description of a GSD file as JSON, with the model's field
// names and texts exactly as the model holds them.
QJsonObject gsdToJson(const GsdFile &gsd);

} // namespace gw
