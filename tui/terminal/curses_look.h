#pragma once

#include <cstdint>

#include "tui/core/cell_buffer.h"

// Internal to the ncurses backend: how cells reach curses' screen, in the
// colours the terminal has (or as plain, bold, reverse and dim text) and
// with the characters its locale can show.
namespace tui {

class TCursesLook {
  public:
    // Decides the look for the running terminal; call once curses is started.
    // The terminal's own colours become pair 0, and every role gets a pair of
    // its own, so nothing is drawn in pair 0.
    void setUp();

    void draw(int x, int y, const TCell& cell) const;
    // Whether the terminal shows the two cells alike: the same character in
    // the same look, or blanks that show the same (a blank has no foreground).
    bool alike(const TCell& a, const TCell& b) const;

    bool monochrome() const { return mono_; }
    bool utf8() const { return utf8_; }
    TColorDepth depth() const { return depth_; }

  private:
    struct Look {
        unsigned attrs = 0;  // curses attr_t
        short pair = 0;
        // What a blank in this look shows: its background (the foreground
        // where reversed) and whether it is underlined.
        int blank = 0;
    };

    Look looks_[static_cast<std::size_t>(TColor::Count)] = {};
    bool utf8_ = false;
    bool mono_ = true;
    TColorDepth depth_ = TColorDepth::Colors8;
};

}  // namespace tui
