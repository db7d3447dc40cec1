#pragma once
// The terminal the editor runs on here: a POSIX terminal, through ncurses.

#include <string_view>

#include "tui/terminal/fatal_signals.h"
#include "tui/terminal/ncurses_backend.h"

namespace app {

using TTerminalBackend = tui::TNcursesBackend;

// The line left on standard error when a signal ends the editor.
inline void SetInterruptNote(std::string_view line) { tui::setFatalSignalNote(line); }

}  // namespace app
