#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tui/core/geometry.h"
#include "tui/core/palette.h"

namespace tui {

struct TCell {
    char32_t ch = U' ';
    TColor color = TColor::Default;
    friend bool operator==(const TCell&, const TCell&) = default;
};

// The whole screen as cells; views draw into it, a backend shows it.
class TScreenBuffer {
  public:
    TScreenBuffer() = default;
    explicit TScreenBuffer(TPoint size) { resize(size); }

    void resize(TPoint size);
    TPoint size() const { return size_; }
    TCell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * size_.x + x)]; }
    const TCell& at(int x, int y) const {
        return cells_[static_cast<std::size_t>(y * size_.x + x)];
    }

    // Row y as UTF-8 text, trailing blanks kept; handy for reading the screen.
    std::string rowText(int y) const;
    // All rows joined by newlines.
    std::string text() const;

  private:
    TPoint size_;
    std::vector<TCell> cells_;
};

// A view's window onto the screen buffer: coordinates are view-local,
// everything outside the clip rectangle is dropped.
class TDrawSurface {
  public:
    TDrawSurface(TScreenBuffer& buffer, TPoint origin, TRect clip)
        : buffer_(buffer), origin_(origin), clip_(clip) {}
    explicit TDrawSurface(TScreenBuffer& buffer)
        : buffer_(buffer), origin_{0, 0}, clip_{TPoint{0, 0}, buffer.size()} {}

    // The surface of a child whose bounds are given in this surface's coordinates.
    TDrawSurface sub(const TRect& bounds) const;

    void put(int x, int y, char32_t ch, TColor color);
    void fill(const TRect& r, char32_t ch, TColor color);
    // Writes UTF-8 text, at most maxWidth columns (all when negative); returns columns written.
    int text(int x, int y, std::string_view utf8, TColor color, int maxWidth = -1);
    // Writes text whose ~marked~ part takes the hot colour; returns columns written.
    int hotText(int x, int y, std::string_view tildeText, TColor normal, TColor hot,
                int maxWidth = -1);
    // Recolours a cell, keeping its character (for shadows).
    void recolor(int x, int y, TColor color);

    TPoint origin() const { return origin_; }

  private:
    TScreenBuffer& buffer_;
    TPoint origin_;  // absolute position of the view's (0, 0)
    TRect clip_;     // absolute
};

}  // namespace tui
