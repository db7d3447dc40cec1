/*
 * Keeps the screen as a grid of cells and lets views draw on it through surfaces, each with its
 * own origin and clip. All drawing ends in put or recolor, which move local coordinates to the
 * screen and drop what falls outside the clip, so a view may draw past its edges without harm to
 * its neighbours.
 */
#include "tui/core/cell_buffer.h"

#include "tui/core/text.h"

namespace tui {

void TScreenBuffer::resize(TPoint size) {
    size_ = {std::max(size.x, 0), std::max(size.y, 0)};
    // Blanks every cell, even at an unchanged size, so all views have to be drawn again
    // afterwards.
    cells_.assign(static_cast<std::size_t>(size_.x * size_.y), TCell{});
}

std::string TScreenBuffer::rowText(int y) const {
    std::string out;
    if (y < 0 || y >= size_.y) return out;
    for (int x = 0; x < size_.x; ++x) appendUtf8(out, at(x, y).ch);
    return out;
}

std::string TScreenBuffer::text() const {
    std::string out;
    for (int y = 0; y < size_.y; ++y) {
        out += rowText(y);
        out += '\n';
    }
    return out;
}

TDrawSurface TDrawSurface::sub(const TRect& bounds) const {
    TRect abs = bounds;
    abs.move(origin_.x, origin_.y);
    TRect clip = abs;
    clip.intersect(clip_);
    // The origin is the unclipped corner, so a view partly outside its parent is cut off rather
    // than shifted. From an origin of (10,5), bounds starting at (2,1) begin at (12,6).
    return TDrawSurface(buffer_, abs.a, clip);
}

void TDrawSurface::put(int x, int y, char32_t ch, TColor color) {
    const TPoint p{origin_.x + x, origin_.y + y};
    if (!clip_.contains(p)) return;
    buffer_.at(p.x, p.y) = TCell{ch, color};
}

void TDrawSurface::recolor(int x, int y, TColor color) {
    const TPoint p{origin_.x + x, origin_.y + y};
    if (!clip_.contains(p)) return;
    buffer_.at(p.x, p.y).color = color;
}

void TDrawSurface::fill(const TRect& r, char32_t ch, TColor color) {
    for (int y = r.a.y; y < r.b.y; ++y)
        for (int x = r.a.x; x < r.b.x; ++x) put(x, y, ch, color);
}

// A negative maxWidth means no limit, while 0 draws nothing. The result counts clipped cells too,
// so a caller can use it to find the next column.
int TDrawSurface::text(int x, int y, std::string_view utf8, TColor color, int maxWidth) {
    int n = 0;
    for (char32_t c : decodeUtf8(utf8)) {
        if (maxWidth >= 0 && n >= maxWidth) break;
        // A control character becomes a blank and still takes its cell.
        put(x + n, y, c < 0x20 ? U' ' : c, color);
        ++n;
    }
    return n;
}

int TDrawSurface::hotText(int x, int y, std::string_view tildeText, TColor normal, TColor hot,
                          int maxWidth) {
    int n = 0;
    bool inHot = false;
    for (char32_t c : decodeUtf8(tildeText)) {
        // A tilde switches the colour and takes no cell: "~R~etry" is 5 wide with a hot R.
        if (c == '~') {
            inHot = !inHot;
            continue;
        }
        if (maxWidth >= 0 && n >= maxWidth) break;
        put(x + n, y, c, inHot ? hot : normal);
        ++n;
    }
    return n;
}

}  // namespace tui
