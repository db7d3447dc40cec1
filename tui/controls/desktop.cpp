#include "tui/controls/desktop.h"

#include <algorithm>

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

namespace {

// bounds moved (and, only where the desktop is smaller, shrunk) to lie on a
// desktop of the given size.
TRect fitInto(const TRect& bounds, TPoint desk) {
    if (bounds.a.x >= 0 && bounds.a.y >= 0 && bounds.b.x <= desk.x && bounds.b.y <= desk.y)
        return bounds;
    const int w = std::min(bounds.width(), std::max(desk.x, 0));
    const int h = std::min(bounds.height(), std::max(desk.y, 0));
    const int x = std::max(0, std::min(bounds.a.x, desk.x - w));
    const int y = std::max(0, std::min(bounds.a.y, desk.y - h));
    return TRect(x, y, x + w, y + h);
}

}  // namespace

void TDeskTop::changeBounds(const TRect& bounds) {
    TGroup::changeBounds(bounds);
    std::erase_if(placements_, [this](const auto& p) {
        return std::none_of(children().begin(), children().end(),
                            [&](const auto& c) { return c.get() == p.first; });
    });
    // Every window lies on the desktop at its own size and place, or as near
    // to them as a smaller desktop allows; it goes back when there is room.
    for (const auto& c : children()) {
        TRect home = c->getBounds();
        if (auto it = placements_.find(c.get());
            it != placements_.end() && it->second.given == home)
            home = it->second.home;
        const TRect fitted = fitInto(home, size);
        if (fitted != c->getBounds()) c->changeBounds(fitted);
        if (fitted == home)
            placements_.erase(c.get());
        else
            placements_[c.get()] = {home, fitted};
    }
}

}  // namespace tui
