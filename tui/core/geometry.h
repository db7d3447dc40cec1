/*
 * Integer points and half-open rectangles for placing and clipping views. move, grow and intersect
 * change the rectangle in place and return it, so calls can be chained. None of them reorders
 * crossed edges, so width and height can come out negative.
 */
#pragma once

#include <algorithm>

namespace tui {

struct TPoint {
    int x = 0;
    int y = 0;
    friend bool operator==(const TPoint&, const TPoint&) = default;
    TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
    TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
};

// A rectangle (a.x, a.y)-(b.x, b.y); the right and bottom edges are exclusive.
struct TRect {
    TPoint a;
    TPoint b;

    TRect() = default;
    TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
    TRect(TPoint pa, TPoint pb) : a(pa), b(pb) {}

    friend bool operator==(const TRect&, const TRect&) = default;

    int width() const { return b.x - a.x; }
    int height() const { return b.y - a.y; }
    bool empty() const { return a.x >= b.x || a.y >= b.y; }
    bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

    TRect& move(int dx, int dy) {
        a.x += dx;
        a.y += dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Both sides move, so grow(1, 0) makes a width of 10 into 12; negative amounts shrink.
    TRect& grow(int dx, int dy) {
        a.x -= dx;
        a.y -= dy;
        b.x += dx;
        b.y += dy;
        return *this;
    }
    // Rectangles that do not meet leave crossed edges, which empty() detects: x 0 to 5 with 8 to
    // 10 gives 8 to 5.
    TRect& intersect(const TRect& r) {
        a.x = std::max(a.x, r.a.x);
        a.y = std::max(a.y, r.a.y);
        b.x = std::min(b.x, r.b.x);
        b.y = std::min(b.y, r.b.y);
        return *this;
    }
};

}  // namespace tui
