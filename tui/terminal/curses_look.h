#pragma once

#include <cstdint>

#include "tui/core/cell_buffer.h"
#include "tui/terminal/screen_writer.h"

// Internal to the ncurses backend: how cells reach the terminal, in the
// colours it has (or as plain, bold, reverse and dim text), with the
// characters its locale can show, through the codes its description gives.
namespace tui {

class TCursesLook {
  public:
    // Decides the look for the terminal whose description is loaded (setupterm),
    // in the locale's character set.
    void setUp();

    // A writer that draws in that look.
    TScreenWriter writer() const;

    bool monochrome() const { return mono_; }
    bool utf8() const { return utf8_; }
    TColorDepth depth() const { return depth_; }

  private:
    TSentLook looks_[static_cast<std::size_t>(TColor::Count)] = {};
    bool utf8_ = false;
    bool mono_ = true;
    TColorDepth depth_ = TColorDepth::Colors8;
};

}  // namespace tui
