/*
 * Gives a framed group its window behaviour: closing, moving, and enabling the window commands
 * while it is selected. Events go to the views inside first, and the window acts only on what they
 * leave. Both ways of moving read events in a loop of their own until the move ends, and both keep
 * part of the title row within reach on the owner.
 */
#include "tui/controls/window.h"

#include "tui/controls/frame.h"
#include "tui/controls/program.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TWindow::TWindow(const TRect& bounds, std::string aTitle, short aNumber)
    : TGroup(bounds), title(std::move(aTitle)), number(aNumber) {
    state |= sfShadow;
    options |= ofSelectable | ofTopSelect;
    growMode = 0;
    frame = insertView(std::make_unique<TFrame>(getExtent()));
}

std::string TWindow::getTitle(int maxSize) const {
    const std::u32string t = decodeUtf8(title);
    if (static_cast<int>(t.size()) <= maxSize) return title;
    // A negative maxSize would turn into a huge unsigned count and return the whole title, so it
    // is raised to 0.
    return encodeUtf8(t.substr(0, static_cast<std::size_t>(std::max(maxSize, 0))));
}

void TWindow::drawBackground(TDrawSurface& s) { s.fill(getExtent(), U' ', backgroundColor()); }

void TWindow::close() {
    // The window still exists when this returns, which handleEvent relies on when it closes its
    // own window.
    if (valid(cmClose)) TProgram::application->destroyLater(this);
}

void TWindow::handleEvent(TEvent& event) {
    TGroup::handleEvent(event);
    if (event.what == evCommand) {
        switch (event.message.command) {
            case cmResize:
                // Without either flag the command is left uncleared for others to handle.
                if (flags & (wfMove | wfGrow)) {
                    clearEvent(event);
                    moveByKeyboard();
                }
                break;
            case cmClose:
                // A command that carries a pointer is meant for that one window; a null pointer
                // means whichever window receives it.
                if ((flags & wfClose) &&
                    (!event.message.infoPtr || event.message.infoPtr == this)) {
                    clearEvent(event);
                    // A modal dialog is destroyed by executeDialog once it ends, so it is asked to
                    // cancel rather than destroyed from here.
                    if (state & sfModal) {
                        putEvent(TEvent::command(cmCancel));
                    } else {
                        close();
                    }
                }
                break;
            default:
                break;
        }
    } else if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbTab || event.keyDown.keyCode == kbShiftTab) {
            focusNext(event.keyDown.keyCode == kbTab);
            clearEvent(event);
        }
    }
}

void TWindow::setState(std::uint16_t aState, bool enable) {
    TGroup::setState(aState, enable);
    // The window commands follow the selection: on when it is gained, off when it is lost. The
    // nested call for sfActive comes back through this method but does not enter this branch
    // again.
    if (aState & sfSelected) {
        setState(sfActive, enable);
        TCommandSet windowCommands{cmNext, cmPrev};
        if (flags & (wfGrow | wfMove)) windowCommands.enableCmd(cmResize);
        if (flags & wfClose) windowCommands.enableCmd(cmClose);
        if (flags & wfZoom) windowCommands.enableCmd(cmZoom);
        if (enable)
            enableCommands(windowCommands);
        else
            disableCommands(windowCommands);
    }
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) {
    TView::sizeLimits(min, max);
    // Only the minimum is replaced; the maximum stays as TView set it.
    min = {16, 6};
}

void TWindow::moveByKeyboard() {
    if (!owner) return;
    const TRect start = getBounds();
    for (;;) {
        TEvent e;
        getEvent(e);
        // Events other than keys are read and dropped until the move ends.
        if (e.what != evKeyDown) continue;
        // Each step is tried on a copy, so a refused one leaves the window where it is.
        TRect r = getBounds();
        switch (e.keyDown.keyCode) {
            case kbLeft:
                r.move(-1, 0);
                break;
            case kbRight:
                r.move(1, 0);
                break;
            case kbUp:
                r.move(0, -1);
                break;
            case kbDown:
                r.move(0, 1);
                break;
            case kbEnter:
                return;
            case kbEsc:
                locate(start);
                return;
            default:
                continue;
        }
        // Keep at least part of the title line on the owner.
        const TPoint o = owner->size;
        // At least 4 columns and the top row must stay on the owner: with an owner 80 wide, the
        // left edge may go no further than 76 and the right edge no lower than 4.
        if (r.b.x < 4 || r.a.x > o.x - 4 || r.a.y < 0 || r.a.y > o.y - 1) continue;
        locate(r);
    }
}

void TWindow::dragByMouse(TEvent& event) {
    if (!owner) return;
    // The distance from the window's corner to the press keeps the same cell under the mouse:
    // pressed at 13 with the window at 10, it is 3, so a mouse at 20 puts the window at 17.
    const TPoint grab = event.mouse.where - makeGlobal({0, 0});
    setState(sfDragging, true);
    TEvent e = event;
    while (mouseEvent(e, evMouseMove)) {
        const TPoint p = owner->makeLocal(e.mouse.where) - grab;
        const TPoint o = owner->size;
        // A window 40 wide on an owner of 80 can range from -36 to 76, which leaves 4 columns
        // showing at either side.
        const int x = std::clamp(p.x, 4 - size.x, o.x - 4);
        const int y = std::clamp(p.y, 0, std::max(0, o.y - 1));
        moveTo(x, y);
    }
    setState(sfDragging, false);
}

}  // namespace tui
