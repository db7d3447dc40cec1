#pragma once
// The terminal the editor runs on here: the Windows console. main uses it only
// through tui::TerminalBackend (tui/terminal/terminal_backend.h).

#include "tui/terminal/terminal_backend.h"
#include "tui/terminal/win_console_backend.h"

namespace app {

using TTerminalBackend = tui::TWinConsoleBackend;
static_assert(tui::TerminalBackend<TTerminalBackend>);

}  // namespace app
