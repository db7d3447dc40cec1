/*
 * Gives views their default behaviour: geometry relative to the owner, state flags, event
 * forwarding and the shared set of enabled commands. Positions and modal endings are worked out by
 * walking up the owner links, and events are read and posted through the owner, so a view without
 * one reads evNothing and its posts are dropped. State changes go through setState, which also
 * lets the group choose a new current view when this one can no longer take the focus. Changes to
 * the command set only raise a flag, which stays up until takeCommandSetChanged collects it.
 */
#include "tui/core/view.h"

#include "tui/core/group.h"

namespace tui {

namespace {
TCommandSet initialCommands() {
    TCommandSet s = TCommandSet::all();
    s.disableCmd(TCommandSet{cmZoom, cmClose, cmResize, cmNext, cmPrev});
    return s;
}
}  // namespace

TCommandSet TView::curCommandSet = initialCommands();
bool TView::commandSetChanged = false;

TView::TView(const TRect& bounds) { setBounds(bounds); }

TView::~TView() = default;

TRect TView::getBounds() const { return TRect(origin, origin + size); }

TRect TView::getExtent() const { return TRect(0, 0, size.x, size.y); }

void TView::setBounds(const TRect& bounds) {
    // The far corner is not stored: bounds from (2,3) to (10,8) become origin (2,3) and size
    // (8,5), and getBounds adds them up again.
    origin = bounds.a;
    size = {bounds.width(), bounds.height()};
}

void TView::changeBounds(const TRect& bounds) { setBounds(bounds); }

void TView::sizeLimits(TPoint& min, TPoint& max) {
    min = {0, 0};
    max = owner ? owner->size : TPoint{0x7FFF, 0x7FFF};
}

void TView::locate(TRect bounds) {
    TPoint min, max;
    sizeLimits(min, max);
    // The top left corner stays and the far edge gives way. std::clamp needs its low bound not
    // above its high one, so the maximum is raised to the minimum where the owner is smaller: with
    // a minimum of 10 and a maximum of 6 the width becomes 10.
    bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
    bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
    if (bounds != getBounds()) changeBounds(bounds);
}

void TView::moveTo(int x, int y) { locate(TRect(x, y, x + size.x, y + size.y)); }

void TView::calcBounds(TRect& bounds, TPoint delta) {
    bounds = getBounds();
    // Moving both edges of an axis shifts the view, moving the high one alone stretches it. With
    // delta.x 5, a view from 2 to 10 goes to 7 to 15 with both X flags, and to 2 to 15 with
    // gfGrowHiX alone.
    if (growMode & gfGrowLoX) bounds.a.x += delta.x;
    if (growMode & gfGrowHiX) bounds.b.x += delta.x;
    if (growMode & gfGrowLoY) bounds.a.y += delta.y;
    if (growMode & gfGrowHiY) bounds.b.y += delta.y;
}

TPoint TView::makeGlobal(TPoint p) const {
    // The walk starts with this view's own origin, so p counts from its top left corner: (0,0) in
    // a view at (2,1) of an ownerless group at (10,5) is (12,6).
    for (const TView* v = this; v; v = v->owner) p = p + v->origin;
    return p;
}

TPoint TView::makeLocal(TPoint p) const {
    for (const TView* v = this; v; v = v->owner) p = p - v->origin;
    return p;
}

bool TView::containsMouse(const TEvent& event) const {
    return (state & sfVisible) && getExtent().contains(makeLocal(event.mouse.where));
}

void TView::draw(TDrawSurface&) {}

void TView::setState(std::uint16_t aState, bool enable) {
    // Asked before and after the change, so that the group is bothered only when the answer flips;
    // hiding a view that is already disabled leaves the focus alone.
    const auto canTakeFocus = [this] { return (state & (sfVisible | sfDisabled)) == sfVisible; };
    const bool could = canTakeFocus();
    if (enable)
        state |= aState;
    else
        state &= static_cast<std::uint16_t>(~aState);
    if (!owner || !(options & ofSelectable) || could == canTakeFocus()) return;
    // A view that is hidden or disabled hands the focus on; one that comes
    // back takes it only where nothing has it.
    if (could && owner->current == this)
        owner->resetCurrent();
    else if (!could && !owner->current)
        owner->resetCurrent();
}

void TView::show() {
    if (!(state & sfVisible)) setState(sfVisible, true);
}

void TView::hide() {
    if (state & sfVisible) setState(sfVisible, false);
}

void TView::select() {
    if (!(options & ofSelectable) || !owner) return;
    if (options & ofTopSelect) owner->makeTop(this);
    owner->setCurrent(this, TGroup::normalSelect);
}

void TView::setCursor(int x, int y) { cursor = {x, y}; }
void TView::showCursor() { setState(sfCursorVis, true); }
void TView::hideCursor() { setState(sfCursorVis, false); }

void TView::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        // The click that selects a view is used up by it, unless ofFirstClick lets the same click
        // act as well. An override that calls this first must therefore look at event.what again.
        if (!(state & (sfSelected | sfDisabled)) && (options & ofSelectable)) {
            select();
            if (!(options & ofFirstClick)) clearEvent(event);
        }
    }
}

bool TView::takesCharacter(char32_t) { return false; }

void TView::clearEvent(TEvent& event) {
    event.what = evNothing;
    event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
    if (owner)
        owner->getEvent(event);
    else
        event.what = evNothing;
}

void TView::putEvent(const TEvent& event) {
    if (owner) owner->putEvent(event);
}

bool TView::mouseEvent(TEvent& event, std::uint16_t mask) {
    do {
        // Events outside the mask are read and dropped. evNothing also ends the loop, or a view
        // without an owner would spin here forever.
        getEvent(event);
    } while (!(event.what & (mask | evMouseUp)) && event.what != evNothing);
    return event.what != evMouseUp && event.what != evNothing;
}

void TView::endModal(std::uint16_t command) {
    for (TGroup* g = owner; g; g = g->owner) {
        // The search starts at the owner, and the nearest modal group gets the command; where
        // there is none, the command is lost.
        if (g->state & sfModal) {
            g->endModal(command);
            return;
        }
    }
}

std::uint16_t TView::execute() { return cmCancel; }

void TView::getData(TDataRecord&) {}
void TView::setData(const TDataRecord&, std::size_t&) {}
bool TView::valid(std::uint16_t) { return true; }
void TView::shutDown() {}

bool TView::commandEnabled(std::uint16_t command) { return curCommandSet.has(command); }

void TView::setCommands(const TCommandSet& commands) {
    // Enabling what is already enabled raises no flag and so causes no needless broadcast;
    // resetCommands skips this test and raises it regardless.
    if (commands == curCommandSet) return;
    curCommandSet = commands;
    commandSetChanged = true;
}

void TView::enableCommands(const TCommandSet& commands) {
    TCommandSet s = curCommandSet;
    s.enableCmd(commands);
    setCommands(s);
}

void TView::disableCommands(const TCommandSet& commands) {
    TCommandSet s = curCommandSet;
    s.disableCmd(commands);
    setCommands(s);
}

void TView::enableCommand(std::uint16_t command) { enableCommands(TCommandSet{command}); }
void TView::disableCommand(std::uint16_t command) { disableCommands(TCommandSet{command}); }
TCommandSet TView::getCommands() { return curCommandSet; }

void TView::resetCommands() {
    curCommandSet = initialCommands();
    commandSetChanged = true;
}

bool TView::takeCommandSetChanged() {
    const bool changed = commandSetChanged;
    commandSetChanged = false;
    return changed;
}

}  // namespace tui
