#pragma once

class QWidget;

namespace gw {

class AppContext;
class UserPrompt;

// The main window's step "BACnet Object Map": asks where to save the table
// (the project folder first), then exports it. True when a file was written.
bool runObjectMapExport(QWidget *parent, const AppContext &context, UserPrompt &prompt);

} // namespace gw
