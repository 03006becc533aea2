#pragma once

#include <QByteArray>
#include <QString>

#include "app/variant.h"

namespace gw {

// A readable decoding of a bank file, so that an engineer can see what will
// reach the device: general block fields by name, the station table with
// each slave's parameter and configuration bytes, the BACnet objects with
// their descriptions and the broadcast distribution table.
QString dumpBankFile(const QByteArray &bytes, const Variant &variant);

} // namespace gw
