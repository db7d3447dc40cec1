#include "tui/controls/desktop.h"

namespace tui {

TDeskTop::TDeskTop(const TRect& bounds) : TGroup(bounds) { growMode = gfGrowHiX | gfGrowHiY; }

void TDeskTop::drawBackground(TDrawSurface& s) { s.fill(getExtent(), kPattern, TColor::Desktop); }

void TDeskTop::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what != evCommand) return;
    if (event.message.command == cmNext || event.message.command == cmPrev) {
        // The window behind the current one comes forward (or the front one goes back).
        if (event.message.command == cmNext) {
            if (TView* back = firstThat([this](TView& v) {
                    return &v != current && (v.options & ofSelectable) && (v.state & sfVisible);
                }))
                back->select();
        } else if (current) {
            selectNext(false);
        }
        clearEvent(event);
    }
}

void TDeskTop::changeBounds(const TRect& bounds) {
    TGroup::changeBounds(bounds);
    // Keep every window's title line reachable.
    for (const auto& c : children()) {
        TRect r = c->getBounds();
        const int dx = std::min(0, size.x - 4 - r.a.x) + std::max(0, 4 - r.b.x);
        const int dy = std::min(0, size.y - 1 - r.a.y) + std::max(0, -r.a.y);
        if (dx || dy) c->moveTo(r.a.x + dx, r.a.y + dy);
    }
}

}  // namespace tui
