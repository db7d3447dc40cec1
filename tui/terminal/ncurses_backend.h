#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "tui/core/backend.h"
#include "tui/terminal/curses_look.h"
#include "tui/terminal/terminal_backend.h"

struct screen;  // ncurses' SCREEN, kept out of this header

namespace tui {

// The real terminal, through ncurses. Only one can be running at a time: it
// owns the process's terminal and the handlers of SIGTSTP, SIGWINCH and
// every signal that ends the process (fatal_signals.h) while it runs.
class TNcursesBackend : public TBackend {
  public:
    // Takes over the terminal on standard input and output. Returns null and
    // says why in `error` when that is impossible (not a terminal, TERM unset,
    // unknown or unable to address the cursor, already running); nothing has
    // reached the terminal then. An unknown TERM that speaks xterm's language
    // runs as xterm-256color, and `warn` hears of it before anything is drawn.
    static std::unique_ptr<TNcursesBackend> start(std::string& error, const TWarnFn& warn = {});

    // Mouse reporting off and the terminal out of curses mode, for the
    // fatal-error path; does nothing when no backend runs. The running backend
    // must still be shut down (or destroyed) afterwards.
    static void emergencyRestore();

    // The line left on standard error when a signal ends the process
    // (setFatalSignalNote, fatal_signals.h).
    static void setInterruptNote(std::string_view line);

    TNcursesBackend(const TNcursesBackend&) = delete;
    TNcursesBackend& operator=(const TNcursesBackend&) = delete;
    ~TNcursesBackend() override;

    // Leaves the terminal as start() found it; safe to call more than once.
    void shutdown();

    TPoint size() const override;
    void flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override;
    void nextEvent(TEvent& event) override;
    bool eighthBitAlt() const override { return eighthBitAlt_; }
    bool takeResize() override;

  private:
    // One item of input as wget_wch gives it: a status (OK, KEY_CODE_YES or
    // ERR) and a character or key code.
    struct Input {
        int status;
        std::uint32_t value;
    };

    TNcursesBackend() = default;
    void setUp();
    void leaveCurses();
    void showCursor(bool show);
    void resumeModes();
    void enterModes();
    void leaveModes();

    Input read(int timeoutMs);
    void waitForInput();
    void takeSignals();
    void suspend();
    void resized();
    // Gives curses the terminal's new size and repaints all at the next flush.
    void takeSize();
    void translate(const Input& in);
    void readEscape();
    void readMouse();
    // One mouse report: cell and curses' button state (an mmask_t).
    void translateMouse(int x, int y, unsigned long bstate);
    void pushKey(std::uint16_t keyCode);

    ::screen* screen_ = nullptr;
    bool active_ = false;
    bool mouse_ = false;
    bool hungUp_ = false;
    bool canHideCursor_ = true;
    bool eighthBitAlt_ = false;
    TCursesLook look_;
    TScreenWriter writer_;
    int cursorState_ = -1;
    TScreenBuffer shown_;
    std::optional<TPoint> shownCursor_;

    std::deque<Input> unread_;
    std::deque<TEvent> pending_;
    std::uint8_t buttons_ = 0;
    TPoint lastMouse_{-1, -1};
    TPoint lastPressAt_{-1, -1};
    std::uint8_t lastPressButton_ = 0;
    std::chrono::steady_clock::time_point lastPressTime_{};
};

}  // namespace tui
