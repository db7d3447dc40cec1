#pragma once
// The terminal the editor runs on here: the Windows console.

#include <string_view>

#include "tui/terminal/win_console_backend.h"

namespace app {

using TTerminalBackend = tui::TWinConsoleBackend;

// The line left on standard error when a console control event (Ctrl-C,
// Ctrl-Break, closing the window) ends the editor.
inline void SetInterruptNote(std::string_view line) { tui::TWinConsoleBackend::setExitNote(line); }

}  // namespace app
