#pragma once

#include <cstddef>
#include <string_view>

// Internal to the ncurses backend: the xterm modes it sets beside what the
// terminal's description names, and the one way everything is written:
// straight to the terminal with write(2), so that it reaches the terminal in
// the order it was made. The same bytes serve the signal handlers' restore.
namespace tui::terminal_modes {

// Alt sent as an ESC prefix (xterm's metaSendsEscape, mode 1036), the
// terminal's own setting saved first. The eight-bit meta mode (1034) is never
// asked for.
inline constexpr std::string_view kAltPrefixOn = "\033[?1036s\033[?1036h";
inline constexpr std::string_view kAltPrefixOff = "\033[?1036r";
// Button-event mouse tracking (mode 1002): motion while a button is held.
inline constexpr std::string_view kDragOn = "\033[?1002h";
inline constexpr std::string_view kDragOff = "\033[?1002l";
// Every mouse mode the backend may have set: 1002 (button events), 1006
// (SGR coordinates), 1000 (clicks).
inline constexpr std::string_view kMouseOff = "\033[?1002l\033[?1006l\033[?1000l";

// Writes all of `bytes` to `fd`, going on after partial writes and EINTR;
// false when the terminal takes no more. Async-signal-safe.
bool writeAll(int fd, const char* bytes, std::size_t length);
inline bool writeAll(int fd, std::string_view bytes) {
    return writeAll(fd, bytes.data(), bytes.size());
}

}  // namespace tui::terminal_modes
