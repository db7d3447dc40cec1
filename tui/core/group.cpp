#include "tui/core/group.h"

#include <algorithm>

namespace tui {

namespace {
bool selectable(const TView& v) {
    return (v.state & (sfVisible | sfDisabled)) == sfVisible && (v.options & ofSelectable);
}

// A view run modally inside a group for as long as this lives. However the
// run ends, by its result or by an exception passing through, the group gets
// back its focus and the command set, and the view, with its own options and
// state, goes back to its holder.
class TModalRun {
  public:
    TModalRun(TGroup& group, std::unique_ptr<TView>& holder)
        : group_(group),
          holder_(holder),
          view_(holder.get()),
          saveOptions_(view_->options),
          saveCurrent_(group.current),
          saveCommands_(TView::getCommands()) {
        view_->options &= static_cast<std::uint16_t>(~ofSelectable);
        view_->setState(sfModal, true);
        group_.insert(std::move(holder_));
        group_.setCurrent(view_, TGroup::enterSelect);
    }
    ~TModalRun() {
        // Nothing is destroyed while a modal view runs, so the view that had
        // the focus before is still here to take it back.
        if (group_.current == view_) group_.setCurrent(saveCurrent_, TGroup::leaveSelect);
        holder_ = group_.remove(view_);
        view_->setState(sfModal, false);
        view_->options = saveOptions_;
        TView::setCommands(saveCommands_);
        if (saveCurrent_ && group_.current != saveCurrent_)
            group_.setCurrent(saveCurrent_, TGroup::normalSelect);
    }
    TModalRun(const TModalRun&) = delete;
    TModalRun& operator=(const TModalRun&) = delete;

    TView& view() { return *view_; }

  private:
    TGroup& group_;
    std::unique_ptr<TView>& holder_;
    TView* const view_;
    const std::uint16_t saveOptions_;
    TView* const saveCurrent_;
    const TCommandSet saveCommands_;
};
}  // namespace

TGroup::TGroup(const TRect& bounds) : TView(bounds) { options |= ofSelectable; }

TGroup::~TGroup() {
    current = nullptr;
    // Children go last-inserted first, each still able to reach its owner.
    while (!children_.empty()) children_.pop_back();
}

TView* TGroup::insert(std::unique_ptr<TView> view) {
    TView* raw = view.get();
    if (raw->options & ofCenterX) raw->origin.x = (size.x - raw->size.x) / 2;
    if (raw->options & ofCenterY) raw->origin.y = (size.y - raw->size.y) / 2;
    const bool visible = raw->state & sfVisible;
    raw->state &= static_cast<std::uint16_t>(~sfVisible);
    raw->owner = this;
    children_.push_back(std::move(view));
    if (visible) raw->setState(sfVisible, true);
    if (state & sfActive) raw->setState(sfActive, true);
    // A new selectable view becomes the current one, as the topmost.
    if (selectable(*raw)) setCurrent(raw, normalSelect);
    return raw;
}

std::unique_ptr<TView> TGroup::remove(TView* view) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [view](const auto& p) { return p.get() == view; });
    if (it == children_.end()) return nullptr;
    if (current == view) {
        setCurrent(nullptr, normalSelect);
    }
    std::unique_ptr<TView> owned = std::move(*it);
    children_.erase(it);
    if (owned->state & sfActive) owned->setState(sfActive, false);
    owned->owner = nullptr;
    if (!current) resetCurrent();
    return owned;
}

void TGroup::destroy(TView* view) {
    view->shutDown();
    remove(view).reset();
}

TView* TGroup::firstThat(const std::function<bool(TView&)>& pred) const {
    for (const auto& c : children_)
        if (pred(*c)) return c.get();
    return nullptr;
}

TView* TGroup::lastThat(const std::function<bool(TView&)>& pred) const {
    for (auto it = children_.rbegin(); it != children_.rend(); ++it)
        if (pred(**it)) return it->get();
    return nullptr;
}

void TGroup::setCurrent(TView* view, selectMode mode) {
    if (current == view) return;
    TView* old = current;
    if (old && (state & sfFocused)) old->setState(sfFocused, false);
    if (mode != enterSelect && old) old->setState(sfSelected, false);
    current = view;
    if (mode != leaveSelect && view) view->setState(sfSelected, true);
    if (view && (state & sfFocused)) view->setState(sfFocused, true);
}

void TGroup::resetCurrent() {
    setCurrent(lastThat([](TView& v) { return selectable(v); }), normalSelect);
}

TView* TGroup::findNext(bool forwards) const {
    if (children_.empty()) return nullptr;
    const auto n = static_cast<long>(children_.size());
    long start = -1;
    for (long i = 0; i < n; ++i)
        if (children_[static_cast<std::size_t>(i)].get() == current) start = i;
    if (start < 0) start = forwards ? n - 1 : 0;
    for (long step = 1; step <= n; ++step) {
        const long i = ((start + (forwards ? step : -step)) % n + n) % n;
        TView* v = children_[static_cast<std::size_t>(i)].get();
        if (selectable(*v)) return v == current ? nullptr : v;
    }
    return nullptr;
}

void TGroup::selectNext(bool forwards) {
    if (TView* v = findNext(forwards)) v->select();
}

bool TGroup::focusNext(bool forwards) {
    TView* v = findNext(forwards);
    if (!v) return true;
    // Leaving the current view may be refused by it (an invalid field).
    if (current && !current->valid(cmReleasedFocus)) return false;
    v->select();
    return true;
}

void TGroup::makeTop(TView* view) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [view](const auto& p) { return p.get() == view; });
    if (it == children_.end() || it + 1 == children_.end()) return;
    std::unique_ptr<TView> owned = std::move(*it);
    children_.erase(it);
    children_.push_back(std::move(owned));
}

void TGroup::drawBackground(TDrawSurface&) {}

void TGroup::afterEvent() {}

void TGroup::draw(TDrawSurface& surface) {
    drawBackground(surface);
    for (const auto& c : children_) {
        if (!(c->state & sfVisible)) continue;
        const TRect b = c->getBounds();
        TDrawSurface sub = surface.sub(b);
        c->draw(sub);
        if (c->state & sfShadow) {
            // A shadow two columns wide on the right and one row high below.
            for (int y = b.a.y + 1; y <= b.b.y; ++y)
                for (int x = b.b.x; x < b.b.x + 2; ++x) surface.recolor(x, y, TColor::Shadow);
            for (int x = b.a.x + 2; x < b.b.x; ++x) surface.recolor(x, b.b.y, TColor::Shadow);
        }
    }
}

void TGroup::dispatch(TView* view, TEvent& event) {
    if (!view || event.what == evNothing) return;
    if ((view->state & sfDisabled) && (event.what & (evMouse | evKeyboard))) return;
    if (!(view->state & sfVisible) && (event.what & evMouse)) return;
    if (!(view->eventMask & event.what)) return;
    view->handleEvent(event);
}

void TGroup::dispatchAll(TEvent& event, std::uint16_t withOption) {
    // By index: a child may run a modal view in this group, which is
    // inserted on top for the time.
    for (std::size_t i = 0; i < children_.size() && event.what != evNothing; ++i) {
        TView* v = children_[i].get();
        if (withOption == 0 || (v->options & withOption)) dispatch(v, event);
    }
}

void TGroup::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evNothing) return;
    if (event.what & (evKeyboard | evCommand)) {
        phase = phPreProcess;
        dispatchAll(event, ofPreProcess);
        phase = phFocused;
        dispatch(current, event);
        phase = phPostProcess;
        dispatchAll(event, ofPostProcess);
        phase = phFocused;
    } else if (event.what & evMouse) {
        phase = phFocused;
        TView* hit = lastThat([&](TView& v) { return v.containsMouse(event); });
        dispatch(hit, event);
    } else {
        phase = phFocused;
        dispatchAll(event, 0);
    }
}

void TGroup::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    if (aState & (sfActive | sfDragging))
        for (const auto& c : children_) c->setState(aState, enable);
    if ((aState & sfFocused) && current) current->setState(sfFocused, enable);
}

void TGroup::changeBounds(const TRect& bounds) {
    const TPoint delta{bounds.width() - size.x, bounds.height() - size.y};
    setBounds(bounds);
    if (delta == TPoint{0, 0}) return;
    for (const auto& c : children_) {
        TRect r;
        c->calcBounds(r, delta);
        c->changeBounds(r);
    }
}

bool TGroup::valid(std::uint16_t command) {
    if (command == cmReleasedFocus) return !current || current->valid(command);
    // From the last inserted back to the first; the first refusal ends the
    // question. A view may show a box while it answers: the box comes and goes
    // on top of some group, perhaps this one, above the views still to ask.
    for (std::size_t i = children_.size(); i-- > 0;)
        if (!children_[i]->valid(command)) return false;
    return true;
}

void TGroup::getData(TDataRecord& rec) {
    for (const auto& c : children_) c->getData(rec);
}

void TGroup::setData(const TDataRecord& rec, std::size_t& index) {
    for (const auto& c : children_) c->setData(rec, index);
}

void TGroup::shutDown() {
    while (!children_.empty()) destroy(children_.back().get());
    current = nullptr;
}

std::uint16_t TGroup::execView(std::unique_ptr<TView>& holder) {
    if (!holder) return cmCancel;
    TModalRun run(*this, holder);
    return run.view().execute();
}

std::uint16_t TGroup::execute() {
    do {
        endState = 0;
        do {
            TEvent e;
            getEvent(e);
            handleEvent(e);
            if (e.what != evNothing) eventError(e);
            afterEvent();
        } while (endState == 0);
    } while (!valid(endState));
    return endState;
}

void TGroup::endModal(std::uint16_t command) {
    if (state & sfModal)
        endState = command;
    else
        TView::endModal(command);
}

void TGroup::eventError(TEvent& event) {
    if (owner) owner->eventError(event);
}

}  // namespace tui
