#pragma once
// The terminal the editor runs on here: a POSIX terminal, through ncurses. main uses it only
// through tui::TerminalBackend (tui/terminal/terminal_backend.h).

#include "tui/terminal/ncurses_backend.h"
#include "tui/terminal/terminal_backend.h"

namespace app {

using TTerminalBackend = tui::TNcursesBackend;
static_assert(tui::TerminalBackend<TTerminalBackend>);

}  // namespace app
