#pragma once

#include <functional>
#include <string>
#include <string_view>

// Internal to the ncurses backend: which terminal description to run with.
namespace tui::terminal_type {

// The description used for a terminal that speaks xterm's language but has
// no terminfo entry of its own on this machine.
inline constexpr const char* kXtermFallback = "xterm-256color";

// Whether TERM names a terminal that speaks xterm's language: any xterm
// variant (xterm-kitty, xterm-ghostty, ...) and the emulators known to follow
// xterm (alacritty, foot, wezterm, kitty, ...), with or without a suffix.
bool speaksXterm(std::string_view term);

struct TChoice {
    std::string name;     // the description to use; empty when there is none
    std::string error;    // why the terminal cannot be used, when it cannot
    std::string warning;  // what the user should know, when something was replaced
};

// Why the terminfo description NAME cannot be read, "" when it can or there
// is none: the file ncurses would read and the error of opening it, or that it
// is no regular file (a FIFO would stop ncurses' read for good).
std::string unreadableDescription(const std::string& name);

// Looks TERM up in terminfo, falls back to kXtermFallback for an unknown
// terminal that speaks xterm, and refuses one that cannot address the cursor.
// Writes nothing to the terminal. WHILE_LOADED, when given, runs once the
// description is chosen, while it is the one terminfo's functions read. It is
// let go after, unless KEEP_LOADED: then it stays the one they read, for the
// terminal's whole run, until letGo().
TChoice chooseTerminal(const std::string& term, const std::function<void()>& whileLoaded = {},
                       bool keepLoaded = false);
// Lets go of the description chooseTerminal kept loaded.
void letGo();

}  // namespace tui::terminal_type
