#include "tui/terminal/ncurses_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <cwchar>
#include <optional>
#include <vector>

#include "tui/core/commands.h"
#include "tui/core/keys.h"
#include "tui/terminal/curses_library.h"
#include "tui/terminal/curses_tables.h"
#include "tui/terminal/fatal_signals.h"
#include "tui/terminal/key_table.h"
#include "tui/terminal/ncurses_signals.h"
#include "tui/terminal/terminal_modes.h"
#include "tui/terminal/terminal_type.h"

namespace tui {

namespace {

using curses_tables::capability;
using curses_tables::filled;
using curses_tables::withoutDelays;
using terminal_modes::writeAll;
using terminal_signals::closeWakePipe;
using terminal_signals::drainWakePipe;
using terminal_signals::gInCurses;
using terminal_signals::gResizePending;
using terminal_signals::gSuspendPending;
using terminal_signals::installSignals;
using terminal_signals::openWakePipe;
using terminal_signals::prepareRestore;
using terminal_signals::restoreSignals;
using terminal_signals::restoreTerminalModes;
using terminal_signals::saveTerminalModes;
using terminal_signals::wakeFd;

TNcursesBackend* gRunning = nullptr;

// The largest terminal taken, in columns and in rows: a screen's cells for a
// larger one would take gigabytes.
constexpr int kMaxSide = 4096;

// A positive number in the variable NAME, as LINES and COLUMNS are read.
std::optional<int> sizeVariable(const char* name) {
    const char* text = std::getenv(name);
    if (text == nullptr) return std::nullopt;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || n <= 0) return std::nullopt;
    return n > INT_MAX ? INT_MAX : static_cast<int>(n);
}

// The size taken at the start: LINES and COLUMNS where they are set, else
// the terminal's own; FROM_ENV says whether a variable gave it.
TPoint startSize(bool* fromEnv = nullptr) {
    winsize ws{};
    TPoint size{0, 0};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0) size = {ws.ws_col, ws.ws_row};
    const std::optional<int> columns = sizeVariable("COLUMNS");
    const std::optional<int> lines = sizeVariable("LINES");
    if (columns) size.x = *columns;
    if (lines) size.y = *lines;
    if (fromEnv != nullptr) *fromEnv = columns || lines;
    return size;
}

// Why the terminal's size cannot be used, "" when it can.
std::string sizeTooLarge() {
    bool fromEnv = false;
    const TPoint size = startSize(&fromEnv);
    if (size.x <= kMaxSide && size.y <= kMaxSide) return "";
    return "the terminal's size " + std::to_string(size.x) + "x" + std::to_string(size.y) +
           (fromEnv ? " (from COLUMNS and LINES)" : "") + " is larger than " +
           std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
}

// The escape delay in milliseconds: ESCDELAY's when it holds a number (in
// C's notation: 0x10 is 16), 1000 when it holds anything else, else 25.
int escapeDelay() {
    const char* text = std::getenv("ESCDELAY");
    if (text == nullptr) return 25;
    char* end = nullptr;
    const long n = std::strtol(text, &end, 0);
    if (end == text || *end != '\0' || n < 0) return 1000;
    return n > 60000 ? 60000 : static_cast<int>(n);
}

// Whether the locale's character set has a character for any byte of
// 0xC0..0xFF (Latin-1, KOI8-R, ...): then such a byte is that character.
bool localeHasUpperLatin1() {
    for (int b = 0xC0; b <= 0xFF; ++b)
        if (btowc(b) != WEOF) return true;
    return false;
}

// What each byte is in the locale's character set; a byte with no character
// there is read as Latin-1, the way it is decoded as Alt plus a letter.
TTerminalInput::ByteChars localeBytes() {
    TTerminalInput::ByteChars chars = TTerminalInput::latin1();
    for (int b = 0; b < 256; ++b)
        if (const wint_t wide = btowc(b); wide != WEOF) chars[b] = static_cast<char32_t>(wide);
    return chars;
}

// The terminal modes of the run, made from MODE: keys one by one, unechoed,
// CR as it comes; Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O are keys here, not flow
// control or line-editing, and so is Ctrl-C: the program asks before it
// ends. Ctrl-Z and Ctrl-\\ still raise their signals, and SIGINT sent from
// outside still ends the program. Output goes as it is written (no CR added
// before NL), and what is waiting is not thrown away on a signal.
termios runMode(termios mode) {
    mode.c_iflag &= ~static_cast<tcflag_t>(ICRNL | IXON);
    mode.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
    mode.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
    mode.c_lflag |= ISIG | NOFLSH;
    mode.c_cc[VMIN] = 1;
    mode.c_cc[VTIME] = 0;
    mode.c_cc[VINTR] = _POSIX_VDISABLE;
    return mode;
}

// Waits MS milliseconds, also when a signal comes meanwhile.
void pause(int ms) {
    timespec left{ms / 1000, static_cast<long>(ms % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// Appends the code NAME to PARTS, keeping the delays the terminal must have
// as their own parts.
void appendCode(std::vector<std::pair<std::string, int>>& parts, const char* name) {
    for (auto& [text, delay] : curses_tables::withMandatoryDelays(capability(name))) {
        if (parts.empty() || parts.back().second > 0) parts.emplace_back();
        parts.back().first += text;
        parts.back().second = delay;
    }
}

}  // namespace

// ---- Life cycle ----

std::unique_ptr<TNcursesBackend> TNcursesBackend::start(std::string& error, const TWarnFn& warn) {
    if (gRunning != nullptr) {
        error = "the terminal is already in use";
        return nullptr;
    }
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return nullptr;
    }
    const char* term = std::getenv("TERM");
    if (term == nullptr || *term == '\0') {
        error = "TERM is not set";
        return nullptr;
    }
    if (!curses_library::load(error)) return nullptr;
    // The description chosen stays loaded for the whole run: everything the
    // backend sends is read from it. What puts the terminal back after a
    // fatal signal is read from it at once.
    const terminal_type::TChoice type = terminal_type::chooseTerminal(
        term, [] { prepareRestore(false); }, true);
    if (type.name.empty()) {
        error = type.error;
        return nullptr;
    }
    error = sizeTooLarge();
    if (!error.empty()) {
        terminal_type::letGo();
        return nullptr;
    }
    if (!type.warning.empty() && warn) warn(type.warning);
    if (!saveTerminalModes() || !openWakePipe()) {
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        terminal_type::letGo();
        return nullptr;
    }
    // With the descriptors now in use the description's file may be out of
    // reach for what opens it next: said now rather than found later.
    error = terminal_type::unreadableDescription(type.name);
    if (!error.empty()) {
        closeWakePipe();
        terminal_type::letGo();
        return nullptr;
    }
    // The character set (what the terminal shows and sends) and the system's
    // messages (strerror) are all the program takes from the locale: the other
    // categories would only cost loading their files at start.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // What the start sends may take long (padding), and a signal meanwhile
    // takes it back.
    installSignals();
    std::unique_ptr<TNcursesBackend> backend(new TNcursesBackend());
    backend->active_ = true;
    gRunning = backend.get();
    backend->setUp(type.name);
    return backend;
}

void TNcursesBackend::setUp(const std::string& name) {
    escapeDelay_ = escapeDelay();
    look_.setUp();
    writer_ = look_.writer();
    eighthBitAlt_ = !look_.utf8() && !localeHasUpperLatin1();
    input_ = TTerminalInput(TKeyTable::fromDescription(), look_.utf8(), localeBytes());

    // xterm's mouse reports, where the terminal names them or is an xterm.
    // No meta mode (smm): it would switch xterm to sending Alt as an eighth
    // bit. An eight-bit terminal line already gives all eight bits.
    const char* mouseKey = capability("kmous");
    mouse_ = (mouseKey != nullptr && *mouseKey != '\0') || name.find("xterm") != std::string::npos;
    if (mouse_) {
        const bool own = capability("XM") != nullptr;
        codes_.mouseOn = own ? filled("XM", 1) : "\033[?1000h";
        codes_.mouseOff = own ? filled("XM", 0) : "\033[?1000l";
    }
    // In: the line-drawing set made ready, the alternate screen, plain text
    // in the terminal's own colours, the keypad's keys as the description
    // names them.
    for (const char* code : {"enacs", "smcup", "sgr0"}) appendCode(codes_.enterParts, code);
    if (!look_.monochrome()) appendCode(codes_.enterParts, "op");
    appendCode(codes_.enterParts, "smkx");
    // Out: after the move to the last row, the normal screen and keypad.
    codes_.leave = withoutDelays(capability("rmcup")) + withoutDelays(capability("rmkx"));
    codes_.clear = withoutDelays(capability("sgr0")) + withoutDelays(capability("clear"));
    codes_.cursor[0] = withoutDelays(capability("civis"));
    codes_.cursor[1] = withoutDelays(capability("cnorm"));

    size_ = startSize();
    if (size_.x <= 0)
        size_.x = curses_tables::number("cols") > 0 ? curses_tables::number("cols") : 80;
    if (size_.y <= 0)
        size_.y = curses_tables::number("lines") > 0 ? curses_tables::number("lines") : 24;

    prepareRestore(mouse_);
    // A terminal without a way to hide the cursor (xterm-mono) gets it parked.
    canHideCursor_ = !codes_.cursor[0].empty();
    cursorState_ = 0;
    enterMode();
}

TNcursesBackend::~TNcursesBackend() { shutdown(); }

void TNcursesBackend::enterMode() {
    using namespace terminal_modes;
    // From here on a fatal signal puts the terminal back.
    gInCurses = 1;
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
        mode = runMode(mode);
        tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
    }
    std::string out;
    for (const auto& [text, delay] : codes_.enterParts) {
        out += text;
        if (delay <= 0) continue;
        writeAll(STDOUT_FILENO, out);
        out.clear();
        pause(delay);
    }
    if (mouse_) out += codes_.mouseOn;
    out += kAltPrefixOn;
    if (mouse_) out += kDragOn;
    // The cursor as it was, hidden at the start.
    const int cursor = cursorState_ < 0 ? 0 : cursorState_;
    if (!codes_.cursor[cursor].empty()) out += codes_.cursor[cursor];
    out += codes_.clear;
    writeAll(STDOUT_FILENO, out);
    writer_.forgetCursor();
}

void TNcursesBackend::leaveMode() {
    using namespace terminal_modes;
    if (!gInCurses) return;
    std::string out;
    if (mouse_) {
        out += codes_.mouseOff;
        out += kDragOff;
    }
    out += kAltPrefixOff;
    if (size_.y > 0) out += filled("cup", size_.y - 1, 0);
    if (cursorState_ != 1) out += codes_.cursor[1];
    out += codes_.leave;
    writeAll(STDOUT_FILENO, out);
    restoreTerminalModes();
    gInCurses = 0;
}

void TNcursesBackend::shutdown() {
    if (!active_) return;
    active_ = false;
    leaveMode();
    restoreTerminalModes();
    restoreSignals();
    closeWakePipe();
    terminal_type::letGo();
    gRunning = nullptr;
}

void TNcursesBackend::emergencyRestore() {
    if (gRunning == nullptr) return;
    gRunning->leaveMode();
    restoreTerminalModes();
}

void TNcursesBackend::setInterruptNote(std::string_view line) { setFatalSignalNote(line); }

static_assert(TerminalBackend<TNcursesBackend>);

// ---- Output ----

TPoint TNcursesBackend::size() const {
    if (!active_) return {0, 0};
    return size_;
}

void TNcursesBackend::flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    if (!active_ || !gInCurses) return;
    const TPoint term = size();
    const bool show =
        cursorVisible && cursor.x >= 0 && cursor.y >= 0 && cursor.x < term.x && cursor.y < term.y;
    std::optional<TPoint> at;
    if (show) {
        at = cursor;
    } else if (!canHideCursor_ && term.x > 0 && term.y > 0) {
        // Out of the way, in the last cell, rather than after whatever was
        // drawn last.
        at = TPoint{term.x - 1, term.y - 1};
    }
    // Hidden before the drawing, shown once it is in place.
    if (!show) setCursor(0);
    writeAll(STDOUT_FILENO, writer_.frame(shown_, screen, term, at));
    shown_ = screen;
    shownCursor_ = at;
    if (show) setCursor(1);
}

void TNcursesBackend::setCursor(int state) {
    if (cursorState_ == state) return;
    writeAll(STDOUT_FILENO, codes_.cursor[state]);
    cursorState_ = state;
}

// ---- Input ----

bool TNcursesBackend::readInput(int timeoutMs, bool wake) {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd(), POLLIN, 0}};
    if (poll(fds, wake ? 2 : 1, timeoutMs) <= 0)
        return false;  // a signal: its flag is looked at next
    if (wake && (fds[1].revents & POLLIN)) drainWakePipe();
    if (fds[0].revents & POLLIN) {
        char bytes[4096];
        const ssize_t n = ::read(STDIN_FILENO, bytes, sizeof bytes);
        if (n > 0) {
            if (unreadAt_ == unread_.size()) {
                unread_.clear();
                unreadAt_ = 0;
            }
            unread_.append(bytes, static_cast<std::size_t>(n));
            return true;
        }
        if (n == 0 || (errno != EINTR && errno != EAGAIN)) hungUp_ = true;
        return false;
    }
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    return false;
}

void TNcursesBackend::takeInput() {
    for (;;) {
        const std::string_view bytes = std::string_view(unread_).substr(unreadAt_);
        const auto now = std::chrono::steady_clock::now();
        std::size_t taken = input_.take(bytes, false, now, pending_);
        if (taken == 0) {
            // The start of something longer: the rest is waited for as long
            // as the escape delay, again after each byte that comes.
            const auto deadline = now + std::chrono::milliseconds(escapeDelay_);
            bool more = false;
            for (auto left = deadline - now; left.count() > 0 && !more && !hungUp_;
                 left = deadline - std::chrono::steady_clock::now())
                more = readInput(
                    static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(left).count()),
                    false);
            if (more) continue;
            taken = std::max<std::size_t>(input_.take(bytes, true, now, pending_), 1);
        }
        unreadAt_ = std::min(unread_.size(), unreadAt_ + taken);
        return;
    }
}

void TNcursesBackend::takeSignals() {
    if (gSuspendPending) {
        gSuspendPending = 0;
        suspend();
    }
    if (gResizePending) {
        gResizePending = 0;
        resized();
    }
}

void TNcursesBackend::suspend() {
    leaveMode();
    struct sigaction dfl {
    }, ours{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);

    enterMode();
    // The terminal may have changed size while we were stopped: taken as a
    // resize (a cleared screen, the program told), after which what was
    // shown comes back at once, so that the program's next frame sends only
    // what differs from it.
    const TScreenBuffer shown = std::move(shown_);
    resized();
    writeAll(STDOUT_FILENO, writer_.frame(shown_, shown, size(), shownCursor_));
    shown_ = shown;
}

void TNcursesBackend::resized() {
    takeSize();
    pending_.push_back(TEvent::broadcast(cmScreenChanged));
}

bool TNcursesBackend::takeResize() {
    if (!active_ || !gInCurses || !gResizePending) return false;
    gResizePending = 0;
    takeSize();
    return true;
}

void TNcursesBackend::takeSize() {
    winsize ws{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0)
        size_ = {std::min<int>(ws.ws_col, kMaxSide), std::min<int>(ws.ws_row, kMaxSide)};
    // Repaint everything at the next flush, from a cleared screen: the
    // terminal may have reflowed it.
    shown_ = TScreenBuffer();
    writeAll(STDOUT_FILENO, codes_.clear);
    writer_.forgetCursor();
}

void TNcursesBackend::nextEvent(TEvent& event) {
    for (;;) {
        if (!pending_.empty()) {
            event = pending_.front();
            pending_.pop_front();
            return;
        }
        if (hungUp_) {
            // The terminal is gone: nothing can be shown or asked any more.
            // End as a hang-up does, whether or not SIGHUP is ignored.
            emergencyRestore();
            std::signal(SIGHUP, SIG_DFL);
            std::raise(SIGHUP);
            std::_Exit(128 + SIGHUP);
        }
        takeSignals();
        if (!pending_.empty()) continue;
        if (unreadAt_ < unread_.size())
            takeInput();
        else
            readInput(-1, true);
    }
}

}  // namespace tui
