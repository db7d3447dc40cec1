/*
 * Runs the text interface on a Windows console: input records become events, and the cells that
 * changed since the last frame are written out. start() takes the console over and hands out the
 * backend; shutdown(), which the destructor also calls, puts the console back, and a file-wide
 * flag refuses a second backend in between. nextEvent() serves a queue that readInput() fills, and
 * both compare the window with size_ to notice a resize. flush() keeps the frame it drew in shown_
 * as the base for the next comparison.
 */
#include "tui/terminal/win_console_backend.h"

#include <windows.h>

#include <cstdlib>
#include <vector>

#include "tui/core/commands.h"
#include "tui/terminal/console_look.h"
#include "tui/terminal/win_console_state.h"

namespace tui {

namespace {

// True from a successful start() until shutdown(); the static emergencyRestore() has no object to
// ask, so it reads this.
bool running = false;

// Asked for at each use, because the output handle is either the backend's own buffer or the one
// it found.
HANDLE out() { return static_cast<HANDLE>(win_console::output()); }
HANDLE in() { return static_cast<HANDLE>(win_console::input()); }

// EventType says which member of the Event union is valid. Other kinds, such as focus records,
// leave the record as constructed.
TConsoleRecord recordOf(const INPUT_RECORD& input) {
    TConsoleRecord record;
    switch (input.EventType) {
        case KEY_EVENT: {
            const KEY_EVENT_RECORD& key = input.Event.KeyEvent;
            record.kind = TConsoleRecord::Kind::Key;
            record.keyDown = key.bKeyDown != FALSE;
            record.repeat = key.wRepeatCount;
            record.virtualKey = key.wVirtualKeyCode;
            // One UTF-16 unit: a character above U+FFFF takes two, a surrogate pair.
            record.unit = static_cast<char16_t>(key.uChar.UnicodeChar);
            record.controlState = key.dwControlKeyState;
            break;
        }
        case MOUSE_EVENT: {
            const MOUSE_EVENT_RECORD& mouse = input.Event.MouseEvent;
            record.kind = TConsoleRecord::Kind::Mouse;
            record.where = {mouse.dwMousePosition.X, mouse.dwMousePosition.Y};
            record.buttons = mouse.dwButtonState;
            record.flags = mouse.dwEventFlags;
            record.controlState = mouse.dwControlKeyState;
            break;
        }
        case WINDOW_BUFFER_SIZE_EVENT: {
            const COORD size = input.Event.WindowBufferSizeEvent.dwSize;
            record.kind = TConsoleRecord::Kind::Resize;
            record.size = {size.X, size.Y};
            break;
        }
        default:
            break;
    }
    return record;
}

}  // namespace

std::unique_ptr<TWinConsoleBackend> TWinConsoleBackend::start(std::string& error,
                                                              const TWarnFn& /*warn*/) {
    if (running) {
        error = "the console is already in use";
        return nullptr;
    }
    if (!win_console::takeOver()) {
        error = "standard input and output must be a console";
        return nullptr;
    }
    std::unique_ptr<TWinConsoleBackend> backend(new TWinConsoleBackend());
    running = true;
    backend->active_ = true;
    backend->monochrome_ = coloursTurnedOff(std::getenv("NO_COLOR"));
    win_console::installExitHandlers();
    // Measured after takeOver(), so it describes the buffer that will be drawn on.
    backend->size_ = backend->windowSize();
    return backend;
}

void TWinConsoleBackend::emergencyRestore() {
    if (running) win_console::restore();
}

void TWinConsoleBackend::setInterruptNote(std::string_view line) { win_console::setExitNote(line); }

static_assert(TerminalBackend<TWinConsoleBackend>);

TWinConsoleBackend::~TWinConsoleBackend() { shutdown(); }

void TWinConsoleBackend::shutdown() {
    // Without this check, the destructor of a backend already shut down would clear `running` and
    // restore the console under a later one.
    if (!active_) return;
    active_ = false;
    running = false;
    win_console::restore();
    win_console::removeExitHandlers();
}

TPoint TWinConsoleBackend::windowSize() const {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    // With no answer the last known size stands, so a failed query is not taken for a resize.
    if (!::GetConsoleScreenBufferInfo(out(), &info)) return size_;
    // The window's edges are inclusive: Left 0 and Right 79 make 80 columns.
    return {info.srWindow.Right - info.srWindow.Left + 1,
            info.srWindow.Bottom - info.srWindow.Top + 1};
}

TPoint TWinConsoleBackend::size() const { return size_; }

void TWinConsoleBackend::flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) {
    const TPoint size = screen.size();
    // After a size change the old cells no longer match by position, so each row is written whole.
    const bool full = !(shown_.size() == size);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    ::GetConsoleScreenBufferInfo(out(), &info);
    // The window may sit further down in its buffer: with Top 200, screen row 3 is buffer row 203.
    const SHORT top = info.srWindow.Top;
    const SHORT left = info.srWindow.Left;
    std::vector<CHAR_INFO> row;
    for (int y = 0; y < size.y; ++y) {
        // The changed stretch of the row, written in one call.
        int from = 0;
        int to = size.x;
        if (!full) {
            while (from < size.x && screen.at(from, y) == shown_.at(from, y)) ++from;
            while (to > from && screen.at(to - 1, y) == shown_.at(to - 1, y)) --to;
        }
        // If only columns 10 and 14 differ, from is 10 and to is 15, and five cells go out. An
        // unchanged row ends with from equal to to.
        if (from >= to) continue;
        row.resize(static_cast<std::size_t>(to - from));
        for (int x = from; x < to; ++x) {
            const TCell& cell = screen.at(x, y);
            CHAR_INFO& ci = row[static_cast<std::size_t>(x - from)];
            ci.Char.UnicodeChar = static_cast<WCHAR>(consoleUnitOf(cell.ch));
            ci.Attributes =
                monochrome_ ? consoleMonoAttributeOf(cell.color) : consoleAttributeOf(cell.color);
        }
        SMALL_RECT region{static_cast<SHORT>(left + from), static_cast<SHORT>(top + y),
                          static_cast<SHORT>(left + to - 1), static_cast<SHORT>(top + y)};
        ::WriteConsoleOutputW(out(), row.data(), {static_cast<SHORT>(to - from), 1}, {0, 0},
                              &region);
    }
    shown_ = screen;
    const int state = cursorVisible ? 1 : 0;
    // cursorState_ starts at -1, so the first flush sets the visibility either way.
    if (state != cursorState_) {
        CONSOLE_CURSOR_INFO ci{};
        ::GetConsoleCursorInfo(out(), &ci);
        ci.bVisible = cursorVisible ? TRUE : FALSE;
        // The size is still 0 if the query failed, and Windows accepts only 1 to 100.
        if (ci.dwSize == 0) ci.dwSize = 25;
        ::SetConsoleCursorInfo(out(), &ci);
        cursorState_ = state;
    }
    if (cursorVisible) {
        ::SetConsoleCursorPosition(
            out(), {static_cast<SHORT>(left + cursor.x), static_cast<SHORT>(top + cursor.y)});
    }
}

// Waits until there is at least one record, then takes up to 64 at once.
void TWinConsoleBackend::readInput() {
    INPUT_RECORD records[64];
    DWORD count = 0;
    if (!::ReadConsoleInputW(in(), records, 64, &count)) {
        // The console is gone: nothing more can be typed.
        ::Sleep(50);
        return;
    }
    std::vector<TEvent> events;
    for (DWORD i = 0; i < count; ++i) decoder_.decode(recordOf(records[i]), events);
    for (const TEvent& event : events) {
        // A resize counts once, when the window really changed.
        if (event.what == evBroadcast && event.message.command == cmScreenChanged) {
            const TPoint now = windowSize();
            if (now == size_) continue;
            // Stored at once, so further resize records in the same batch find no difference and
            // are dropped.
            size_ = now;
        }
        pending_.push_back(event);
    }
}

void TWinConsoleBackend::nextEvent(TEvent& event) {
    while (pending_.empty()) {
        // Some consoles tell of no resize: the window is looked at before each wait.
        const TPoint now = windowSize();
        // The queue is empty here, so returning the resize directly overtakes no earlier event.
        if (!(now == size_)) {
            size_ = now;
            event = TEvent::broadcast(cmScreenChanged);
            return;
        }
        readInput();
    }
    event = pending_.front();
    pending_.pop_front();
}

}  // namespace tui
