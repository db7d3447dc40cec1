#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "tui/core/event.h"

// Internal to the ncurses backend: xterm's mouse reports, read from the bytes
// the terminal sends and turned into our mouse events.
namespace tui {

// One report: xterm's button code (the low two bits a button, 3 for a
// release in the old form; 4, 8, 16 Shift, Alt, Ctrl; 32 motion; 64 the
// wheel), the cell, and whether it is a release in the SGR form.
struct TMouseReport {
    unsigned code = 0;
    TPoint where{0, 0};
    bool released = false;
    friend bool operator==(const TMouseReport&, const TMouseReport&) = default;
};

struct TMouseDecode {
    enum class Status : std::uint8_t {
        Report,      // a report: `report`, using `length` bytes
        Incomplete,  // the start of a report: read more and try again
        Dropped,     // a report that makes no sense (a cell off any screen): drop `length` bytes
        NotMouse,    // no report starts here
    };
    Status status = Status::NotMouse;
    std::size_t length = 0;
    TMouseReport report;
};

// Reads a report at the start of BYTES: the old form ESC [ M and three bytes
// (each value plus 32) or the SGR form ESC [ < code ; x ; y, then M for a
// press or motion, m for a release. AT_END says nothing more is coming. An
// SGR report that is not well formed is NotMouse: the key decoder drops it
// whole.
TMouseDecode decodeMouseReport(std::string_view bytes, bool atEnd);

// Turns reports into presses, releases, drags, moves and the wheel, with
// double clicks: a second press of the same button in the same cell soon after.
class TMouseTracker {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kDoubleClickTime = std::chrono::milliseconds(400);

    void take(const TMouseReport& report, Clock::time_point now, std::deque<TEvent>& out);

  private:
    void press(std::uint8_t button, TPoint where, Clock::time_point now, std::deque<TEvent>& out);
    void release(std::uint8_t button, TPoint where, std::deque<TEvent>& out);
    // Every button still held let go, left first.
    void releaseHeld(TPoint where, std::deque<TEvent>& out);

    std::uint8_t buttons_ = 0;
    TPoint lastMouse_{-1, -1};
    TPoint lastPressAt_{-1, -1};
    std::uint8_t lastPressButton_ = 0;
    Clock::time_point lastPressTime_{};
};

}  // namespace tui
