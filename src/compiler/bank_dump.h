#pragma once

#include <QByteArray>
#include <QString>

#include "app/variant.h"

namespace gw {

// A readable decoding of a bank file, so that an engineer can see what will
// reach the device: general block fields by name, the station table with
// each slave's parameter and configuration bytes, the BACnet objects with
// their descriptions and the broadcast distribution table.
// `recognised` is set to false for bytes that are no bank file of the
// variant (the text then says so). Offsets read from the file are checked:
// a record that points outside the image is reported, never followed.
QString dumpBankFile(const QByteArray &bytes, const Variant &variant, bool *recognised = nullptr);

} // namespace gw
