#include "tui/terminal/terminal_type.h"

#include <curses.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <term.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "tui/terminal/curses_library.h"

namespace tui::terminal_type {

namespace {

// Emulators whose own TERM may be missing from a minimal system's terminfo
// and which understand what xterm-256color describes.
constexpr std::string_view kXtermLike[] = {
    "alacritty", "contour",    "foot",    "ghostty", "gnome",   "iterm",
    "iterm2",    "kitty",      "konsole", "mintty",  "rio",     "st",
    "termite",   "terminator", "tilix",   "vte",     "wezterm",
};

// Where ncurses looks for descriptions, in its order: $TERMINFO,
// ~/.terminfo, $TERMINFO_DIRS (an empty entry is the system's), then the
// system's own directories.
std::vector<std::string> terminfoDirs() {
    constexpr const char* kSystem = "/usr/share/terminfo";
    std::vector<std::string> dirs;
    if (const char* dir = std::getenv("TERMINFO"); dir != nullptr && *dir != '\0')
        dirs.emplace_back(dir);
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        dirs.push_back(std::string(home) + "/.terminfo");
    if (const char* list = std::getenv("TERMINFO_DIRS"); list != nullptr) {
        const std::string_view all = list;
        for (std::size_t from = 0; from <= all.size();) {
            const std::size_t to = std::min(all.find(':', from), all.size());
            const std::string_view dir = all.substr(from, to - from);
            dirs.emplace_back(dir.empty() ? std::string_view(kSystem) : dir);
            from = to + 1;
        }
    }
    for (const char* dir : {"/etc/terminfo", "/lib/terminfo", kSystem, "/usr/lib/terminfo"})
        dirs.emplace_back(dir);
    return dirs;
}

// The file ncurses would read TERM's description from, "" when none exists:
// DIR/t/TERM, or DIR/74/TERM where names are kept by the letter's code.
std::string descriptionFile(const std::string& term) {
    if (term.empty() || term.find('/') != std::string::npos) return "";
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02x", static_cast<unsigned char>(term[0]));
    for (const std::string& dir : terminfoDirs()) {
        for (const std::string& sub : {std::string(1, term[0]), std::string(hex)}) {
            const std::string path = dir + "/" + sub + "/" + term;
            struct stat st {};
            if (stat(path.c_str(), &st) == 0) return path;
        }
    }
    return "";
}

}  // namespace

std::string unreadableDescription(const std::string& term) {
    const std::string path = descriptionFile(term);
    if (path.empty()) return "";
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return "cannot read the terminal description " + path + ": " + std::strerror(errno);
    struct stat st {};
    const bool regular = fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    close(fd);
    if (!regular) return "the terminal description " + path + " is not a regular file";
    return "";
}

namespace {

// Loads TERM's description without touching the terminal, and says whether it
// exists and can address the cursor; WHILE_LOADED runs on one that can, which
// KEEP leaves loaded.
bool lookUp(const std::string& term, bool& addressable, const std::function<void()>& whileLoaded,
            bool keep) {
    int status = 0;
    addressable = false;
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK) return status == 1;  // hard copy
    const char* cup = tigetstr("cup");
    addressable = cup != nullptr && cup != reinterpret_cast<char*>(-1) && *cup != '\0';
    if (addressable && whileLoaded) whileLoaded();
    if (!(addressable && keep)) del_curterm(cur_term);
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

void letGo() {
    if (cur_term != nullptr) del_curterm(cur_term);
}

TChoice chooseTerminal(const std::string& term, const std::function<void()>& whileLoaded,
                       bool keepLoaded) {
    TChoice choice;
    bool addressable = false;
    // A description that is there but cannot be read is named as such.
    choice.error = unreadableDescription(term);
    if (!choice.error.empty()) return choice;
    if (lookUp(term, addressable, whileLoaded, keepLoaded)) {
        choice.name = term;
    } else if (speaksXterm(term) &&
               (choice.error = unreadableDescription(kXtermFallback)).empty() &&
               lookUp(kXtermFallback, addressable, whileLoaded, keepLoaded)) {
        choice.name = kXtermFallback;
        choice.warning = "unknown terminal type \"" + term + "\"; using " + kXtermFallback;
    } else {
        if (choice.error.empty()) choice.error = "unknown terminal type \"" + term + "\"";
        return choice;
    }
    if (!addressable) {
        choice.error = "terminal type \"" + term + "\" cannot move the cursor";
        choice.name.clear();
    }
    return choice;
}

}  // namespace tui::terminal_type
