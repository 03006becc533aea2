#pragma once

namespace gw {

// Names the tool for the operating system (task bar, window manager, the
// user's data folder "gwconfig"). No application display name is set: Qt
// would append it to every window title (" — Veltra Configurator CFM408"),
// which cuts short dialog titles and repeats the main window's own title.
// Every window shows the title its texts give.
void nameApplication();

} // namespace gw
