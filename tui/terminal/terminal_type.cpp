#include "tui/terminal/terminal_type.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>
#include <unistd.h>

#include <cctype>

namespace tui::terminal_type {

namespace {

// Emulators whose own TERM may be missing from a minimal system's terminfo
// and which understand what xterm-256color describes.
constexpr std::string_view kXtermLike[] = {
    "alacritty", "contour",    "foot",    "ghostty", "gnome",   "iterm",
    "iterm2",    "kitty",      "konsole", "mintty",  "rio",     "st",
    "termite",   "terminator", "tilix",   "vte",     "wezterm",
};

// Loads TERM's description without touching the terminal, and says whether it
// exists and can address the cursor.
bool lookUp(const std::string& term, bool& addressable) {
    int status = 0;
    addressable = false;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) return status == 1;  // hard copy
    const char* cup = tigetstr("cup");
    addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    del_curterm(cur_term);
    return true;
}

}  // namespace

bool speaksXterm(std::string_view term) {
    std::string lower;
    for (const char c : term)
        lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (lower.rfind("xterm", 0) == 0) return true;
    for (const std::string_view family : kXtermLike) {
        if (lower.rfind(family, 0) != 0) continue;
        if (lower.size() == family.size()) return true;
        const char next = lower[family.size()];
        if (next == '-' || next == '+' || next == '.') return true;
    }
    return false;
}

TChoice chooseTerminal(const std::string& term) {
    TChoice choice;
    bool addressable = false;
    if (lookUp(term, addressable)) {
        choice.name = term;
    } else if (speaksXterm(term) && lookUp(kXtermFallback, addressable)) {
        choice.name = kXtermFallback;
        choice.warning = "unknown terminal type \"" + term + "\"; using " + kXtermFallback;
    } else {
        choice.error = "unknown terminal type \"" + term + "\"";
        return choice;
    }
    if (!addressable) {
        choice.error = "terminal type \"" + term + "\" cannot move the cursor";
        choice.name.clear();
    }
    return choice;
}

}  // namespace tui::terminal_type
