#pragma once

#include "tui/core/cell_buffer.h"
#include "tui/core/event.h"

namespace tui {

// What the framework needs of a terminal: its size, a way to show the
// screen, and the next input event.
class TBackend {
  public:
    virtual ~TBackend() = default;
    virtual TPoint size() const = 0;
    // Shows the buffer; only what changed since the last call needs to be sent.
    virtual void flush(const TScreenBuffer& screen, TPoint cursor, bool cursorVisible) = 0;
    // Blocks until the next event. A change of the terminal's size arrives as
    // the broadcast cmScreenChanged.
    virtual void nextEvent(TEvent& event) = 0;
};

}  // namespace tui
