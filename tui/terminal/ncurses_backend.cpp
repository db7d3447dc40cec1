#include "tui/terminal/ncurses_backend.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <optional>
#include <vector>

#include "tui/core/commands.h"
#include "tui/core/keys.h"
#include "tui/terminal/curses_library.h"
#include "tui/terminal/curses_tables.h"
#include "tui/terminal/fatal_signals.h"
#include "tui/terminal/key_decoder.h"
#include "tui/terminal/ncurses_signals.h"
#include "tui/terminal/terminal_modes.h"
#include "tui/terminal/terminal_type.h"

namespace tui {

namespace {

using curses_tables::isControl;
using curses_tables::keyOfCurses;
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

constexpr mmask_t kMouseMask = ALL_MOUSE_EVENTS | REPORT_MOUSE_POSITION;
constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);

// The largest terminal taken, in columns and in rows; curses' screens for a
// larger one would take gigabytes.
constexpr int kMaxSide = 4096;

// Why the terminal's size cannot be used, "" when it can: the size curses
// will take, LINES and COLUMNS where they are set, else the terminal's own.
std::string sizeTooLarge() {
    winsize ws{};
    int columns = ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 ? ws.ws_col : 0;
    int lines = ws.ws_row;
    bool fromEnv = false;
    const auto fromVariable = [&](const char* name, int& value) {
        const char* text = std::getenv(name);
        if (text == nullptr) return;
        char* end = nullptr;
        const long n = std::strtol(text, &end, 10);
        if (end == text || *end != '\0' || n <= 0) return;
        value = n > INT_MAX ? INT_MAX : static_cast<int>(n);
        fromEnv = true;
    };
    fromVariable("COLUMNS", columns);
    fromVariable("LINES", lines);
    if (columns <= kMaxSide && lines <= kMaxSide) return "";
    return "the terminal's size " + std::to_string(columns) + "x" + std::to_string(lines) +
           (fromEnv ? " (from COLUMNS and LINES)" : "") + " is larger than " +
           std::to_string(kMaxSide) + "x" + std::to_string(kMaxSide);
}

// Whether the locale's character set has a character for any byte of
// 0xC0..0xFF (Latin-1, KOI8-R, ...): then such a byte is that character.
bool localeHasUpperLatin1() {
    for (int b = 0xC0; b <= 0xFF; ++b)
        if (btowc(b) != WEOF) return true;
    return false;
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
    // What puts the terminal back after a fatal signal is read from the
    // description while it is loaded to be chosen.
    const terminal_type::TChoice type =
        terminal_type::chooseTerminal(term, [] { prepareRestore(false); });
    if (type.name.empty()) {
        error = type.error;
        return nullptr;
    }
    error = sizeTooLarge();
    if (!error.empty()) return nullptr;
    if (!type.warning.empty() && warn) warn(type.warning);
    if (!saveTerminalModes() || !openWakePipe()) {
        error = std::string("cannot set up the terminal: ") + std::strerror(errno);
        return nullptr;
    }
    // Described before, but with the descriptors now in use it may be out of reach.
    error = terminal_type::unreadableDescription(type.name);
    if (!error.empty()) {
        closeWakePipe();
        return nullptr;
    }
    // The character set (what the terminal shows and sends) and the system's
    // messages (strerror) are all the program takes from the locale: the other
    // categories would only cost loading their files at start.
    std::setlocale(LC_CTYPE, "");
    std::setlocale(LC_MESSAGES, "");
    // Ours go in first, so ncurses leaves these signals to us. What newterm
    // sends may take long (padding), and a signal meanwhile takes it back.
    installSignals();
    gInCurses = 1;
    errno = 0;
    SCREEN* scr = newterm(type.name.c_str(), stdout, stdin);
    if (scr == nullptr) {
        const int why = errno;
        gInCurses = 0;
        restoreSignals();
        closeWakePipe();
        restoreTerminalModes();
        error = "cannot start curses on terminal type \"" + type.name + "\"";
        if (why == ENOMEM || why == EMFILE || why == ENFILE)
            error += std::string(": ") + std::strerror(why);
        return nullptr;
    }
    std::unique_ptr<TNcursesBackend> backend(new TNcursesBackend());
    backend->screen_ = scr;
    backend->active_ = true;
    gRunning = backend.get();
    set_term(scr);
    backend->setUp();
    return backend;
}

void TNcursesBackend::setUp() {
    cbreak();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    // No meta(): it would switch xterm to sending Alt as an eighth bit. An
    // eight-bit terminal line already gives all eight bits.
    nodelay(stdscr, TRUE);
    if (std::getenv("ESCDELAY") == nullptr) set_escdelay(25);

    // Ctrl-S, Ctrl-Q, Ctrl-V and Ctrl-O are keys here, not flow control or
    // line-editing, and so is Ctrl-C: the program asks before it ends. Ctrl-Z
    // and Ctrl-\ still raise their signals, and SIGINT sent from outside
    // still ends the program.
    termios mode{};
    if (tcgetattr(STDIN_FILENO, &mode) == 0) {
        mode.c_iflag &= ~static_cast<tcflag_t>(IXON);
        mode.c_lflag &= ~static_cast<tcflag_t>(IEXTEN);
        mode.c_cc[VINTR] = _POSIX_VDISABLE;
        tcsetattr(STDIN_FILENO, TCSADRAIN, &mode);
        def_prog_mode();
    }

    look_.setUp();
    writer_ = look_.writer();
    eighthBitAlt_ = !look_.utf8() && !localeHasUpperLatin1();

    mouseinterval(0);
    mouse_ = mousemask(kMouseMask, nullptr) != 0;
    enterModes();
    prepareRestore(mouse_);
    // A terminal without a way to hide the cursor (xterm-mono) gets it parked.
    canHideCursor_ = curs_set(0) != ERR;
    cursorState_ = 0;
    // What curses has to send at the start goes now, and after it curses
    // draws nothing more: reading a key refreshes only a window changed
    // since, and nothing changes stdscr.
    wrefresh(stdscr);
    gInCurses = 1;
}

TNcursesBackend::~TNcursesBackend() { shutdown(); }

void TNcursesBackend::leaveCurses() {
    if (!gInCurses) return;
    if (mouse_) mousemask(0, nullptr);
    leaveModes();
    endwin();
    std::fflush(stdout);
    gInCurses = 0;
}

// Our modes go to the terminal right behind what ncurses has just written
// (mousemask and endwin flush their output), on the same descriptor.
void TNcursesBackend::enterModes() {
    using namespace terminal_modes;
    std::fflush(stdout);
    writeAll(STDOUT_FILENO, kAltPrefixOn);
    if (mouse_) writeAll(STDOUT_FILENO, kDragOn);
}

void TNcursesBackend::leaveModes() {
    using namespace terminal_modes;
    std::fflush(stdout);
    if (mouse_) writeAll(STDOUT_FILENO, kDragOff);
    writeAll(STDOUT_FILENO, kAltPrefixOff);
}

void TNcursesBackend::resumeModes() {
    if (mouse_) mousemask(kMouseMask, nullptr);
    enterModes();
}

void TNcursesBackend::shutdown() {
    if (!active_) return;
    active_ = false;
    leaveCurses();
    delscreen(screen_);
    screen_ = nullptr;
    restoreTerminalModes();
    restoreSignals();
    closeWakePipe();
    gRunning = nullptr;
}

void TNcursesBackend::emergencyRestore() {
    if (gRunning == nullptr) return;
    gRunning->leaveCurses();
    restoreTerminalModes();
}

void TNcursesBackend::setInterruptNote(std::string_view line) { setFatalSignalNote(line); }

static_assert(TerminalBackend<TNcursesBackend>);

// ---- Output ----

TPoint TNcursesBackend::size() const {
    if (!active_) return {0, 0};
    return {getmaxx(stdscr), getmaxy(stdscr)};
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
    if (!show) showCursor(false);
    terminal_modes::writeAll(STDOUT_FILENO, writer_.frame(shown_, screen, term, at));
    shown_ = screen;
    shownCursor_ = at;
    if (show) showCursor(true);
}

void TNcursesBackend::showCursor(bool show) {
    if (cursorState_ == (show ? 1 : 0)) return;
    curs_set(show ? 1 : 0);
    cursorState_ = show ? 1 : 0;
}

// ---- Input ----

TNcursesBackend::Input TNcursesBackend::read(int timeoutMs) {
    if (!unread_.empty()) {
        const Input in = unread_.front();
        unread_.pop_front();
        return in;
    }
    wtimeout(stdscr, timeoutMs);
    Input in{ERR, 0};
    if (look_.utf8()) {
        wint_t ch = 0;
        in.status = wget_wch(stdscr, &ch);
        in.value = static_cast<std::uint32_t>(ch);
    } else {
        // Byte by byte: wget_wch drops bytes the locale has no character for,
        // and those are what a terminal sends for Alt as an eighth bit.
        const int ch = wgetch(stdscr);
        if (ch >= KEY_MIN) {
            in = {KEY_CODE_YES, static_cast<std::uint32_t>(ch)};
        } else if (ch != ERR) {
            const wint_t wide = btowc(ch);
            // A byte with no character here is read as Latin-1, the way it is
            // decoded as Alt plus a letter.
            in = {OK, wide == WEOF ? static_cast<std::uint32_t>(ch & 0xFF)
                                   : static_cast<std::uint32_t>(wide)};
        }
    }
    if (timeoutMs != 0) wtimeout(stdscr, 0);
    return in;
}

void TNcursesBackend::waitForInput() {
    pollfd fds[2] = {{STDIN_FILENO, POLLIN, 0}, {wakeFd(), POLLIN, 0}};
    if (poll(fds, 2, -1) < 0) return;  // a signal: its flag is looked at next
    if (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) hungUp_ = true;
    if (fds[1].revents & POLLIN) drainWakePipe();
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
    leaveCurses();
    struct sigaction dfl {
    }, ours{};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(SIGTSTP, &dfl, &ours);
    raise(SIGTSTP);  // stops here until SIGCONT
    sigaction(SIGTSTP, &ours, nullptr);

    reset_prog_mode();
    gInCurses = 1;
    // The terminal may have changed size while we were stopped: taken as a
    // resize (a cleared screen, the program told), after which what was
    // shown comes back at once, so that the program's next frame sends only
    // what differs from it.
    const TScreenBuffer shown = std::move(shown_);
    resized();
    terminal_modes::writeAll(STDOUT_FILENO, writer_.frame(shown_, shown, size(), shownCursor_));
    shown_ = shown;
    resumeModes();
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
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &ws) == 0 && ws.ws_row > 0 && ws.ws_col > 0 &&
        (ws.ws_row != getmaxy(stdscr) || ws.ws_col != getmaxx(stdscr)))
        resize_term(ws.ws_row, ws.ws_col);
    // Repaint everything at the next flush: the terminal may have reflowed
    // it. Curses clears the screen now, so that reading a key does not do it
    // after the repaint.
    shown_ = TScreenBuffer();
    clearok(curscr, TRUE);
    wrefresh(stdscr);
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
        const Input in = read(0);
        if (in.status == ERR)
            waitForInput();
        else
            translate(in);
    }
}

void TNcursesBackend::pushKey(std::uint16_t keyCode) {
    if (keyCode != kbNoKey) pending_.push_back(TEvent::key(keyCode));
}

void TNcursesBackend::translate(const Input& in) {
    if (in.status == KEY_CODE_YES) {
        const int code = static_cast<int>(in.value);
        if (code == KEY_MOUSE)
            readMouse();
        else if (code == KEY_RESIZE)
            resized();
        else
            pushKey(keyOfCurses(code));
        return;
    }
    const char32_t c = in.value;
    if (c == 0x1B) {
        readEscape();
        return;
    }
    // Enter, Tab, Backspace and Ctrl-A .. Ctrl-Z, as every backend reads them.
    if (const std::uint16_t key = keyOfControl(c); key != kbNoKey)
        pushKey(key);
    else if (!isControl(c))
        pending_.push_back(TEvent::character(c));
}

void TNcursesBackend::readEscape() {
    // The decoder sees bytes; `taken` keeps what each one was read as, so
    // that whatever follows the key goes back as it came.
    std::string bytes(1, '\x1b');
    std::vector<Input> taken;
    const int delay = get_escdelay();
    TKeyDecoder::Result result;
    for (;;) {
        result = TKeyDecoder::decode(bytes, false);
        if (result.status != TKeyDecoder::Status::Incomplete) break;
        // ncurses hands over an ESC only once the escape delay has passed or
        // a byte that fits no key of its own has come; either way, what came
        // with it is ready, and a lone ESC has waited long enough.
        const Input in = read(bytes.size() == 1 ? 0 : delay);
        if (in.status == OK && (in.value < 0x80 || bytes.size() >= 2)) {
            // Past ESC and its second byte, a character that is no byte (the
            // title in an OSC string, say) ends no sequence: the decoder gets
            // a byte above ASCII in its place.
            bytes.push_back(static_cast<char>(in.value < 0x80 ? in.value : 0x80));
            taken.push_back(in);
            continue;
        }
        if (in.status == KEY_CODE_YES && bytes.size() == 1) {
            // ESC before a key ncurses recognised: Meta sent as a prefix.
            const int code = static_cast<int>(in.value);
            if (code >= KEY_F(1) && code <= KEY_F(12))
                pushKey(functionKey(code - KEY_F(1) + 1, 3));
            else
                translate(in);
            return;
        }
        if (in.status != ERR) unread_.push_front(in);
        result = TKeyDecoder::decode(bytes, true);
        break;
    }
    // What came after the key belongs to what comes next.
    for (std::size_t i = bytes.size(); i > result.length; --i) unread_.push_front(taken[i - 2]);
    if (result.status == TKeyDecoder::Status::Key) pushKey(result.keyCode);
}

void TNcursesBackend::readMouse() {
    // Reports that came in one burst (a press and the first motion of a drag)
    // are all queued by now; getmouse hands out the newest first.
    std::vector<MEVENT> queued;
    for (MEVENT me{}; queued.size() < 64 && getmouse(&me) == OK;) queued.push_back(me);
    for (auto it = queued.rbegin(); it != queued.rend(); ++it)
        translateMouse(it->x, it->y, static_cast<unsigned long>(it->bstate));
}

void TNcursesBackend::translateMouse(int x, int y, unsigned long bstate) {
    const TPoint where{x, y};
    const mmask_t state = static_cast<mmask_t>(bstate);
    auto wheel = [&](std::int8_t direction) {
        pending_.push_back(TEvent::wheel(where, direction));
    };
    if (state & BUTTON4_PRESSED) wheel(mwUp);
#ifdef BUTTON5_PRESSED
    if (state & BUTTON5_PRESSED) wheel(mwDown);
#endif
    static constexpr struct {
        mmask_t pressed, released, clicked;
        std::uint8_t button;
    } kButtons[] = {{BUTTON1_PRESSED, BUTTON1_RELEASED, BUTTON1_CLICKED, mbLeftButton},
                    {BUTTON3_PRESSED, BUTTON3_RELEASED, BUTTON3_CLICKED, mbRightButton},
                    {BUTTON2_PRESSED, BUTTON2_RELEASED, BUTTON2_CLICKED, mbMiddleButton}};
    bool any = false;
    for (const auto& b : kButtons) {
        if (state & (b.pressed | b.clicked)) {
            TEvent e = TEvent::mouseEvent(evMouseDown, where, b.button);
            const auto now = std::chrono::steady_clock::now();
            if (b.button == lastPressButton_ && where == lastPressAt_ &&
                now - lastPressTime_ <= kDoubleClickTime) {
                e.mouse.doubleClick = true;
                lastPressButton_ = 0;  // a third press starts over
            } else {
                lastPressButton_ = b.button;
                lastPressAt_ = where;
                lastPressTime_ = now;
            }
            buttons_ |= b.button;
            pending_.push_back(e);
            any = true;
        }
        if (state & (b.released | b.clicked)) {
            buttons_ &= static_cast<std::uint8_t>(~b.button);
            pending_.push_back(TEvent::mouseEvent(evMouseUp, where, b.button));
            any = true;
        }
    }
    if (!any && (state & REPORT_MOUSE_POSITION) && !(where == lastMouse_))
        pending_.push_back(TEvent::mouseEvent(evMouseMove, where, buttons_));
    lastMouse_ = where;
}

}  // namespace tui
