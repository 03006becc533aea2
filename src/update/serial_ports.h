#pragma once

#include <QStringList>

namespace gw {

// The serial ports the system offers, by the system's port name, in natural
// order ("ttyS2" before "ttyS10", "COM3" before "COM12"). Its own file: only
// the serial updaters ask, and a program that never does need not load Qt
// SerialPort.
QStringList serialPorts();

} // namespace gw
