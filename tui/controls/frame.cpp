/*
 * Draws a window's border, title, note and close icon, and turns presses on the top row into
 * closing or dragging. The frame holds no state of its own: draw() and handleEvent() ask the
 * owning window for its flags and texts each time. The border is drawn first, and the texts then
 * overwrite parts of it.
 */
#include "tui/controls/frame.h"

#include "tui/controls/window.h"
#include "tui/core/group.h"
#include "tui/core/text.h"

namespace tui {

TFrame::TFrame(const TRect& bounds) : TView(bounds) { growMode = gfGrowHiX | gfGrowHiY; }

// Gives null when the owner is missing or is no TWindow; draw() then stops after the plain border,
// and handleEvent() ignores the mouse.
TWindow* TFrame::window() const { return dynamic_cast<TWindow*>(owner); }

void TFrame::draw(TDrawSurface& s) {
    TWindow* w = window();
    // A modal owner counts as active even when it is not selected.
    const bool active = (owner && (owner->state & sfActive) && (owner->state & sfSelected)) ||
                        (owner && (owner->state & sfModal));
    const TColor c = active ? TColor::FrameActive : TColor::FramePassive;
    const char32_t h = active ? U'═' : U'─';
    const char32_t v = active ? U'║' : U'│';
    const int W = size.x, H = size.y;
    for (int x = 1; x < W - 1; ++x) {
        s.put(x, 0, h, c);
        s.put(x, H - 1, h, c);
    }
    for (int y = 1; y < H - 1; ++y) {
        s.put(0, y, v, c);
        s.put(W - 1, y, v, c);
    }
    s.put(0, 0, active ? U'╔' : U'┌', c);
    s.put(W - 1, 0, active ? U'╗' : U'┐', c);
    s.put(0, H - 1, active ? U'╚' : U'└', c);
    s.put(W - 1, H - 1, active ? U'╝' : U'┘', c);
    if (!w) return;
    // Leaves five columns on each side of the longest title: at width 30 it gets 20, from column 5
    // to 24, with blanks at 4 and 25.
    const int room = W - 10;
    std::string t = w->getTitle(room > 0 ? room : 0);
    if (!t.empty()) {
        const int len = static_cast<int>(decodeUtf8(t).size());
        const int x = (W - len) / 2;
        s.put(x - 1, 0, U' ', c);
        s.text(x, 0, t, c);
        s.put(x + len, 0, U' ', c);
    }
    const std::string note = w->frameNote();
    const int noteLength = static_cast<int>(decodeUtf8(note).size());
    // The 6 covers, on each side, a corner, a piece of border and a blank. At width 20 a note of
    // 14 just fits, starting at column 3.
    if (noteLength > 0 && noteLength + 6 <= W) {
        const int x = W - 3 - noteLength;
        s.put(x - 1, H - 1, U' ', c);
        s.text(x, H - 1, note, c);
        s.put(x + noteLength, H - 1, U' ', c);
    }
    if ((w->flags & wfClose) && active) {
        s.text(kCloseIconLeft, 0, "[", c);
        s.put(kCloseIconLeft + 1, 0, U'■', TColor::FrameIcon);
        s.text(kCloseIconLeft + 2, 0, "]", c);
    }
}

void TFrame::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    TWindow* w = window();
    if (!w || event.what != evMouseDown) return;
    const TPoint p = makeLocal(event.mouse.where);
    if (p.y != 0) return;
    // Tested before dragging, because the icon lies on the same row. On a window neither selected
    // nor modal, a press here falls through to the drag.
    if ((w->flags & wfClose) && p.x >= kCloseIconLeft && p.x < kCloseIconRight &&
        (w->state & (sfSelected | sfModal))) {
        // The close icon acts on release over it.
        TEvent e = event;
        // The empty body discards moves until the loop ends, normally with the release.
        while (mouseEvent(e, evMouseMove)) {
        }
        if (e.what == evMouseUp && makeLocal(e.mouse.where) == p)
            putEvent(TEvent::command(cmClose, w));
        clearEvent(event);
        return;
    }
    if (w->flags & wfMove) {
        w->dragByMouse(event);
        clearEvent(event);
    }
}

}  // namespace tui
