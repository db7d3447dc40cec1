#include "tui/terminal/win_console_state.h"

#include <windows.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace tui::win_console {

namespace {

// The process's exit status after a console control event, as Windows gives it.
constexpr UINT kControlExit = 0xC000013AU;  // STATUS_CONTROL_C_EXIT

struct TSaved {
    HANDLE in = INVALID_HANDLE_VALUE;
    HANDLE out = INVALID_HANDLE_VALUE;  // the buffer that was active
    HANDLE own = nullptr;               // ours, when the console gave us one
    DWORD inMode = 0;
    DWORD outMode = 0;
    UINT inCodePage = 0;
    UINT outCodePage = 0;
    CONSOLE_CURSOR_INFO cursor{};
    CONSOLE_SCREEN_BUFFER_INFO screen{};
    // The visible cells as they were: written back at the end, also where
    // the console had a buffer of our own (wine's console in a terminal
    // does not draw the user's buffer again when it is made active).
    std::vector<CHAR_INFO> cells;
};

TSaved saved;
std::atomic<bool> active{false};
std::terminate_handler previousTerminate = nullptr;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

SMALL_RECT windowOf(const CONSOLE_SCREEN_BUFFER_INFO& info) { return info.srWindow; }

COORD extentOf(const SMALL_RECT& r) {
    return {static_cast<SHORT>(r.Right - r.Left + 1), static_cast<SHORT>(r.Bottom - r.Top + 1)};
}

void keepCells() {
    SMALL_RECT window = windowOf(saved.screen);
    const COORD extent = extentOf(window);
    saved.cells.resize(static_cast<std::size_t>(extent.X) * static_cast<std::size_t>(extent.Y));
    if (!::ReadConsoleOutputW(saved.out, saved.cells.data(), extent, {0, 0}, &window)) {
        saved.cells.clear();
    }
}

void putCellsBack() {
    if (saved.cells.empty()) return;
    SMALL_RECT window = windowOf(saved.screen);
    ::WriteConsoleOutputW(saved.out, saved.cells.data(), extentOf(window), {0, 0}, &window);
}

// The note, kept ready for the control handler's thread.
constexpr std::size_t kMaxNote = 480;
char note[kMaxNote + 1];
std::atomic<std::size_t> noteLength{0};

// Ctrl-C typed is a key the program answers (it asks before it ends), as with
// the POSIX terminal. With processed input off the console gives it as a key;
// one that still comes as an event (wine sends it so) is handed on as the key.
void typeCtrlC() {
    INPUT_RECORD record{};
    record.EventType = KEY_EVENT;
    KEY_EVENT_RECORD& key = record.Event.KeyEvent;
    key.bKeyDown = TRUE;
    key.wRepeatCount = 1;
    key.wVirtualKeyCode = 'C';
    key.uChar.UnicodeChar = 3;
    key.dwControlKeyState = LEFT_CTRL_PRESSED;
    DWORD written = 0;
    ::WriteConsoleInputW(saved.in, &record, 1, &written);
}

BOOL WINAPI onControl(DWORD type) {
    if (type == CTRL_C_EVENT) {
        typeCtrlC();
        return TRUE;
    }
    // Ctrl-Break, closing the window, logging off: the program ends, as with
    // the signals on POSIX; the console is put back first.
    restore();
    DWORD written = 0;
    if (const std::size_t length = noteLength; length > 0) {
        ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), note, static_cast<DWORD>(length), &written,
                    nullptr);
    }
    ::ExitProcess(kControlExit);
}

void onTerminate() {
    restore();
    if (previousTerminate != nullptr) previousTerminate();
    std::abort();
}

LONG WINAPI onCrash(EXCEPTION_POINTERS* info) {
    restore();
    return previousFilter != nullptr ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

bool takeOver() {
    const HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    const HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    TSaved s;
    if (!::GetConsoleMode(in, &s.inMode) || !::GetConsoleMode(out, &s.outMode) ||
        !::GetConsoleScreenBufferInfo(out, &s.screen)) {
        return false;
    }
    s.in = in;
    s.out = out;
    s.inCodePage = ::GetConsoleCP();
    s.outCodePage = ::GetConsoleOutputCP();
    ::GetConsoleCursorInfo(out, &s.cursor);
    saved = std::move(s);
    keepCells();

    // A buffer of our own, the size of the window: no scrolling, and the
    // user's buffer comes back untouched.
    const HANDLE own = ::CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE,
                                                   FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                                   CONSOLE_TEXTMODE_BUFFER, nullptr);
    if (own != INVALID_HANDLE_VALUE && ::SetConsoleActiveScreenBuffer(own)) {
        saved.own = own;
        const COORD extent = extentOf(windowOf(saved.screen));
        ::SetConsoleScreenBufferSize(own, extent);
    } else if (own != INVALID_HANDLE_VALUE) {
        ::CloseHandle(own);
    }
    // Window events for resizes, mouse events; no line editing or echo, and
    // Ctrl-C a key. Quick-edit would take the mouse away from us.
    ::SetConsoleMode(in, ENABLE_WINDOW_INPUT | ENABLE_MOUSE_INPUT | ENABLE_EXTENDED_FLAGS);
    ::SetConsoleMode(output(), 0);
    ::SetConsoleCP(CP_UTF8);
    ::SetConsoleOutputCP(CP_UTF8);
    active = true;
    return true;
}

void restore() {
    if (!active.exchange(false)) return;
    if (saved.own != nullptr) {
        ::SetConsoleActiveScreenBuffer(saved.out);
        ::CloseHandle(saved.own);
        saved.own = nullptr;
    }
    putCellsBack();
    ::SetConsoleMode(saved.in, saved.inMode);
    ::SetConsoleMode(saved.out, saved.outMode);
    ::SetConsoleCP(saved.inCodePage);
    ::SetConsoleOutputCP(saved.outCodePage);
    ::SetConsoleCursorInfo(saved.out, &saved.cursor);
    ::SetConsoleCursorPosition(saved.out, saved.screen.dwCursorPosition);
    ::SetConsoleTextAttribute(saved.out, saved.screen.wAttributes);
}

void* output() { return saved.own != nullptr ? saved.own : saved.out; }
void* input() { return saved.in; }

void setExitNote(std::string_view line) {
    noteLength = 0;
    if (line.empty()) return;
    const std::size_t length = std::min(line.size(), kMaxNote);
    std::memcpy(note, line.data(), length);
    note[length] = '\n';
    noteLength = length + 1;
}

void installExitHandlers() {
    ::SetConsoleCtrlHandler(onControl, TRUE);
    previousTerminate = std::set_terminate(onTerminate);
    previousFilter = ::SetUnhandledExceptionFilter(onCrash);
}

void removeExitHandlers() {
    ::SetConsoleCtrlHandler(onControl, FALSE);
    std::set_terminate(previousTerminate);
    ::SetUnhandledExceptionFilter(previousFilter);
}

}  // namespace tui::win_console
