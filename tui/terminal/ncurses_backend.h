#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "tui/core/backend.h"
#include "tui/terminal/curses_look.h"
#include "tui/terminal/terminal_backend.h"
#include "tui/terminal/terminal_input.h"

namespace tui {

// The real terminal, as its terminfo description tells how to drive it: the
// terminal modes set with termios, the codes written and the keys and mouse
// reports read here. Only one can be running at a time: it owns the
// process's terminal and the handlers of SIGTSTP, SIGWINCH and every signal
// that ends the process (fatal_signals.h) while it runs.
class TNcursesBackend : public TBackend {
  public:
    // Takes over the terminal on standard input and output. Returns null and
    // says why in `error` when that is impossible (not a terminal, TERM unset,
    // unknown or unable to address the cursor, already running); nothing has
    // reached the terminal then. An unknown TERM that speaks xterm's language
    // runs as xterm-256color, and `warn` hears of it before anything is drawn.
    static std::unique_ptr<TNcursesBackend> start(std::string& error, const TWarnFn& warn = {});

    // Mouse reporting off and the terminal out of full-screen mode, for the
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
    // What is sent to enter and to leave full-screen mode, and the cursor's
    // codes; from the description, at the start.
    struct Codes {
        // Each part followed by the delay (ms) a slow terminal must have.
        std::vector<std::pair<std::string, int>> enterParts;
        std::string mouseOn, mouseOff;
        std::string leave;  // after the move to the last row
        std::string clear;
        std::string cursor[2];  // hidden, shown; "" where there is none
    };

    TNcursesBackend() = default;
    void setUp(const std::string& name);
    // Into full-screen mode (the run's terminal mode, the codes of Codes)
    // and out of it, back to the terminal mode found at the start.
    void enterMode();
    void leaveMode();
    // 0 hides the cursor, 1 shows it.
    void setCursor(int state);

    // Reads what the terminal has sent, waiting at most TIMEOUT_MS (-1:
    // until there is input) and, with WAKE, for a signal's wake-up too;
    // false when nothing came.
    bool readInput(int timeoutMs, bool wake);
    // Takes the next item of what was read, waiting the escape delay for
    // the rest of one that has only begun.
    void takeInput();
    void takeSignals();
    void suspend();
    void resized();
    // Takes the terminal's new size and repaints all at the next flush.
    void takeSize();

    bool active_ = false;
    bool mouse_ = false;
    bool hungUp_ = false;
    bool canHideCursor_ = true;
    bool eighthBitAlt_ = false;
    Codes codes_;
    TPoint size_{0, 0};
    TCursesLook look_;
    TScreenWriter writer_;
    int cursorState_ = -1;
    TScreenBuffer shown_;
    std::optional<TPoint> shownCursor_;
    int escapeDelay_ = 25;

    TTerminalInput input_;
    std::string unread_;  // bytes read and not yet taken, from unreadAt_ on
    std::size_t unreadAt_ = 0;
    std::deque<TEvent> pending_;
};

}  // namespace tui
