/*
 * Asks the system for its ports afresh on every call and keeps nothing between calls, so a port
 * plugged in since the last call shows up in the next.
 */
#include "update/serial_ports.h"

#include <QCollator>
#include <QLocale>
#include <QSerialPortInfo>
#include <algorithm>

namespace gw {

QStringList serialPorts()
{
    QStringList names;
    for (const QSerialPortInfo &port : QSerialPortInfo::availablePorts())
        names.append(port.portName());
    names.removeDuplicates();
    // "ttyS2" before "ttyS10": digits compare by value.
    QCollator collator(QLocale::c());
    collator.setNumericMode(true);
    std::sort(names.begin(), names.end(), collator);
    return names;
}

} // namespace gw
