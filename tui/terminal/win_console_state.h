#pragma once

// Internal to the Windows console backend: what the console was like when the
// backend started, and putting it back. Every way out calls restore(): the
// backend's shutdown, the fatal report's hook, the console control handler
// (Ctrl-C, Ctrl-Break, closing the window), std::terminate and a crash.
#include <string_view>

namespace tui::win_console {

// Takes the console over: saves the input and output modes, the code pages,
// the cursor and the active screen buffer, then draws on a screen buffer of
// its own where the console allows one (else on the one it found, whose
// visible cells it keeps). False, with nothing changed, when standard input
// or output is not a console.
bool takeOver();
// Puts everything takeOver() saved back; safe to call more than once and from
// the control handler's thread.
void restore();

// The handles drawn on and read from (HANDLE, kept out of this header).
void* output();
void* input();

// The line written to standard error after the console is put back when a
// control event ends the program; cut to 480 bytes, empty writes nothing.
void setExitNote(std::string_view line);

// The handlers of the ways out that do not pass through the program.
void installExitHandlers();
void removeExitHandlers();

}  // namespace tui::win_console
