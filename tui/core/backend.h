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
    // For long work that reads no events: whether the terminal has changed
    // size since the last event or call, taking the change in (size() gives
    // the new size, and no cmScreenChanged follows for it).
    virtual bool takeResize() { return false; }
    // Whether a typed character of U+00C0..U+00FF may be a letter with Alt
    // sent as its eighth bit: only where the terminal's character set has no
    // such characters (the C locale). In UTF-8 they are always characters.
    virtual bool eighthBitAlt() const { return false; }
};

}  // namespace tui
