#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tui/core/backend.h"
#include "tui/terminal/console_input.h"
#include "tui/terminal/terminal_backend.h"

namespace tui {

// The Windows console, through its cell interface: input records from
// ReadConsoleInputW, the cells that changed written with WriteConsoleOutputW.
// Only one can be running at a time: it owns the console while it runs, and
// puts it back as it found it on every way out (see win_console_state.h).
class TWinConsoleBackend : public TBackend {
  public:
    // Takes over the console of standard input and output. Returns null and
    // says why in `error` when there is none (input or output redirected);
    // nothing has changed then. `warn` is there for the same call as on
    // other terminals; the console gives nothing to warn about.
    static std::unique_ptr<TWinConsoleBackend> start(std::string& error, const TWarnFn& warn = {});

    // The console put back, for the fatal-error path; does nothing when no
    // backend runs.
    static void emergencyRestore();

    // The line left on standard error when a console control event (Ctrl-Break,
    // closing the window) ends the program; Ctrl-C is a key.
    static void setInterruptNote(std::string_view line);

    TWinConsoleBackend(const TWinConsoleBackend&) = delete;
    TWinConsoleBackend& operator=(const TWinConsoleBackend&) = delete;
    ~TWinConsoleBackend() override;

    // Leaves the console as start() found it; safe to call more than once.
    void shutdown();

    TPoint size() const override;
    void flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) override;
    void nextEvent(TEvent& event) override;

  private:
    TWinConsoleBackend() = default;
    // The size of the console's window now; a change is a resize.
    TPoint windowSize() const;
    void readInput();

    bool active_ = false;
    bool monochrome_ = false;  // NO_COLOR
    TPoint size_;
    TScreenBuffer shown_;
    int cursorState_ = -1;
    TConsoleInputDecoder decoder_;
    std::deque<TEvent> pending_;
};

}  // namespace tui
