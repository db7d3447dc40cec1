/*
 * Runs the program as the outermost group of views and stands between them and the backend.
 * getEvent announces command changes, then takes a queued event or, when there is none, redraws
 * and asks the backend for one, so the screen is brought up to date before each wait. Changes of
 * size go through screenChanged, which keeps the buffer and the views at one size. The constructor
 * inserts no views, so initViews has to follow it before there is a desktop for windows and
 * dialogs.
 */
#include "tui/controls/program.h"

#include <algorithm>
#include <string>

#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/controls/menu_bar.h"
#include "tui/controls/status_line.h"
#include "tui/controls/window.h"
#include "tui/core/keys.h"

namespace tui {

TProgram* TProgram::application = nullptr;

TProgram::TProgram(TBackend& backend) : TGroup(TRect({0, 0}, backend.size())), backend_(backend) {
    application = this;
    // Assigned, not added, so flags set by the base constructor are dropped. The program starts
    // out focused and active itself.
    state = sfVisible | sfSelected | sfFocused | sfModal | sfActive;
    options = 0;
    buffer_.resize(size);
    resetCommands();
}

TProgram::~TProgram() {
    // Done here while the members of TProgram still exist; by the time the base destructor runs
    // they are gone.
    shutDown();
    // A program created later may have taken the pointer over, and then it stays.
    if (application == this) application = nullptr;
}

void TProgram::initViews() {
    const TRect r = getExtent();
    // An init function may return null; the part is then left out and its pointer stays as it was.
    if (auto d = initDesktop(r)) deskTop = insertView(std::move(d));
    if (auto s = initStatusLine(r)) statusLine = insertView(std::move(s));
    if (auto m = initMenuBar(r)) menuBar = insertView(std::move(m));
    if (deskTop) deskTop->select();
}

TRect TProgram::statusLineBounds(const TRect& r) {
    TRect b = r;
    b.a.y = b.b.y - 1;
    return b;
}

std::unique_ptr<TStatusLine> TProgram::initStatusLine(const TRect& r) {
    return std::make_unique<TStatusLine>(
        statusLineBounds(r), std::vector<TStatusDef>{NewStatusDef(0, 0xFFFF, StdStatusKeys())});
}

std::unique_ptr<TMenuBar> TProgram::initMenuBar(const TRect& r) {
    TRect b = r;
    b.b.y = b.a.y + 1;
    return std::make_unique<TMenuBar>(b);
}

std::unique_ptr<TDeskTop> TProgram::initDesktop(const TRect& r) {
    TRect b = r;
    // Leaves the first row to the menu bar and the last to the status line: of 25 rows the desktop
    // gets 1 to 23, since b.y is exclusive.
    b.a.y += 1;
    b.b.y -= 1;
    return std::make_unique<TDeskTop>(b);
}

void TProgram::run() { execute(); }

void TProgram::handleEvent(TEvent& event) {
    // The views come first, so one that clears cmQuit keeps the program running.
    TGroup::handleEvent(event);
    if (event.what == evCommand && event.message.command == cmQuit) {
        endModal(cmQuit);
        clearEvent(event);
    }
}

void TProgram::putEvent(const TEvent& event) { pending_.push_back(event); }

void TProgram::getEvent(TEvent& event) {
    announceCommandSetChanges();
    // A queued event skips the redraw and the checks below, but still passes the status line.
    if (!takeQueued(event)) {
        redraw();
        backend_.nextEvent(event);
        // The screen change has to be tested first: a terminal that is too small would otherwise
        // drop the very event that reports its new size. Either way the caller gets evNothing.
        if (followScreenChange(event) || dropWhileTooSmall(event)) return;
        readEighthBitAlt(event);
    }
    routeToStatusLine(event);
}

// A loop, because handling the broadcast may change the command set again.
void TProgram::announceCommandSetChanges() {
    // Views that follow the command set (buttons) hear of a change before the next event.
    while (takeCommandSetChanged()) {
        TEvent b = TEvent::broadcast(cmCommandSetChanged);
        handleEvent(b);
    }
}

bool TProgram::takeQueued(TEvent& event) {
    if (pending_.empty()) return false;
    event = pending_.front();
    pending_.pop_front();
    return true;
}

bool TProgram::followScreenChange(TEvent& event) {
    if (event.what != evBroadcast || event.message.command != cmScreenChanged) return false;
    screenChanged();
    event.what = evNothing;
    return true;
}

// While the notice covers the screen, keys and clicks would act on views the user cannot see.
bool TProgram::dropWhileTooSmall(TEvent& event) {
    if (!terminalTooSmall()) return false;
    event.what = evNothing;
    return true;
}

void TProgram::readEighthBitAlt(TEvent& event) {
    // A terminal that sends Alt as the eighth bit of the letter types
    // 'ä' for Alt-D: where the focus takes no such character, it is the key,
    // unless the terminal's characters include 'ä'.
    if (event.what != evKeyDown || event.keyDown.keyCode != TEvent::kNonAsciiKey) return;
    if (!backend_.eighthBitAlt()) return;
    // 'ä' is 0xE4; without the eighth bit that is 0x64, the letter 'd'.
    const std::uint16_t alt = altCodeOfEighthBit(event.keyDown.charCode);
    TView* focused = focusedLeaf();
    if (alt != kbNoKey && !(focused && focused->takesCharacter(event.keyDown.charCode)))
        event = TEvent::key(alt);
}

void TProgram::routeToStatusLine(TEvent& event) {
    // The status line sees every key and its own clicks before the views do.
    if (!statusLine) return;
    // A mouse press is passed on only if the view found under it is the status line itself. The
    // event goes by reference, so whatever the status line makes of it is what the caller
    // receives.
    if (event.what == evKeyDown || (event.what == evMouseDown && lastThat([&](TView& v) {
                                                                     return v.containsMouse(event);
                                                                 }) == statusLine))
        statusLine->handleEvent(event);
}

void TProgram::eventError(TEvent&) {}

void TProgram::screenChanged() {
    // The layout size, not the terminal's, so the views are not squeezed below the minimum.
    const TPoint s = layoutSize();
    buffer_.resize(s);
    changeBounds(TRect({0, 0}, s));
}

void TProgram::setMinimumSize(TPoint minimum) {
    minimumSize_ = minimum;
    screenChanged();
}

TPoint TProgram::layoutSize() const {
    const TPoint term = backend_.size();
    // Each axis is taken by itself: a minimum of 80x24 on a terminal of 100x20 gives 100x24, and
    // terminalTooSmall holds because of the height.
    return {std::max(term.x, minimumSize_.x), std::max(term.y, minimumSize_.y)};
}

bool TProgram::terminalTooSmall() const {
    const TPoint term = backend_.size();
    return term.x < minimumSize_.x || term.y < minimumSize_.y;
}

void TProgram::drawTooSmall() {
    const TPoint term = backend_.size();
    // The notice needs a buffer of the terminal's own size, since buffer_ has the larger layout
    // size.
    TScreenBuffer notice(term);
    TDrawSurface surface(notice);
    const auto dims = [](TPoint p) { return std::to_string(p.x) + "x" + std::to_string(p.y); };
    const std::string has = dims(term);
    const std::string needs = dims(minimumSize_);
    // The longest form that fits: the words are shortened, never the sizes.
    const std::string forms[] = {
        "Terminal too small: " + has + ", needs " + needs,
        "Too small: " + has + ", needs " + needs,
        "Too small, needs " + needs,
        "Needs " + needs,
    };
    // The bare size remains when no form fits. For 30x10 and a minimum of 80x24 the first form
    // needs 38 columns, the second 29, so the second is shown. The forms are plain ASCII, so bytes
    // equal columns.
    std::string line = needs;
    for (const std::string& form : forms) {
        if (static_cast<int>(form.size()) <= term.x) {
            line = form;
            break;
        }
    }
    surface.text(0, 0, line, TColor::Default);
    backend_.flush(notice, {0, 0}, false);
}

// Follows current down to a view that is no group, or a group with no current view, so the result
// is never null.
TView* TProgram::focusedLeaf() const {
    const TView* v = this;
    for (;;) {
        auto* g = dynamic_cast<const TGroup*>(v);
        if (!g || !g->current) return const_cast<TView*>(v);
        v = g->current;
    }
}

std::uint16_t TProgram::currentHelpCtx() const {
    std::uint16_t ctx = hcNoContext;
    // Goes outward from the focused view, so the innermost context wins.
    for (const TView* v = focusedLeaf(); v; v = v->owner)
        if (v->helpCtx != hcNoContext) return v->helpCtx;
    return ctx;
}

// Follows a resize without waiting for an event; true means the layout and the screen have been
// renewed.
bool TProgram::followResize() {
    if (!backend_.takeResize()) return false;
    screenChanged();
    redraw();
    return true;
}

void TProgram::redraw() {
    if (terminalTooSmall()) {
        drawTooSmall();
        return;
    }
    if (buffer_.size() != size) buffer_.resize(size);
    TDrawSurface surface(buffer_);
    draw(surface);
    TView* leaf = focusedLeaf();
    const bool cursorOn = leaf && (leaf->state & sfCursorVis) && (leaf->state & sfFocused);
    TPoint at = leaf ? leaf->makeGlobal(leaf->cursor) : TPoint{};
    // A cursor outside the screen is switched off.
    const bool inside = at.x >= 0 && at.y >= 0 && at.x < size.x && at.y < size.y;
    backend_.flush(buffer_, at, cursorOn && inside);
}

TWindow* TProgram::insertWindow(std::unique_ptr<TWindow> window) {
    // A refused window is destroyed on return, so a caller must not keep a pointer to it.
    if (!window || !deskTop || !window->valid(cmValid)) return nullptr;
    return deskTop->insertView(std::move(window));
}

// A view may ask for its own removal from inside its handler, where destroying it would pull the
// object away from running code. So it is only hidden now and destroyed in afterEvent, when it
// must still have its owner.
void TProgram::destroyLater(TView* view) {
    view->hide();
    // Asked twice during one event, it still goes once.
    if (std::find(leaving_.begin(), leaving_.end(), view) == leaving_.end())
        leaving_.push_back(view);
}

void TProgram::afterEvent() {
    for (TView* view : leaving_) view->owner->destroy(view);
    leaving_.clear();
}

std::uint16_t TProgram::executeDialog(std::unique_ptr<TDialog> dialog, TDataRecord* data) {
    if (!dialog || !deskTop) return cmCancel;
    if (data) {
        std::size_t index = 0;
        dialog->setData(*data, index);
    }
    // execView takes a reference to a TView pointer, which may be empty afterwards, so holder is
    // tested before each use.
    std::unique_ptr<TView> holder = std::move(dialog);
    const std::uint16_t result = deskTop->execView(holder);
    // After cmCancel the caller's record stays untouched. Otherwise it is emptied first, because
    // getData appends.
    if (result != cmCancel && data && holder) {
        data->clear();
        holder->getData(*data);
    }
    if (holder) holder->shutDown();
    return result;
}

}  // namespace tui
