/*
 * Shows a range of numbered items in columns and tracks which one is focused. Keys, clicks and the
 * wheel work out a target that focusItemNum clamps and focusItem scrolls into view. Choosing an
 * item is a separate step: selectItem broadcasts to the owner, which reads the choice from the
 * list. Derived classes supply the texts and must call setRange whenever the count changes.
 */
#include "tui/controls/list_viewer.h"

#include <algorithm>

#include "tui/core/group.h"
#include "tui/core/keys.h"

namespace tui {

TListViewer::TListViewer(const TRect& bounds, int numCols)
    : TView(bounds), numCols_(std::max(numCols, 1)) {
    options |= ofSelectable | ofFirstClick;
}

int TListViewer::colWidth() const { return std::max(size.x / numCols_, 1); }

void TListViewer::draw(TDrawSurface& s) {
    const bool active = state & sfFocused;
    const int cw = colWidth();
    s.fill(getExtent(), U' ', TColor::ListNormal);
    for (int col = 0; col < numCols_; ++col) {
        const int x0 = col * cw;
        const bool last = col == numCols_ - 1;
        // The last column takes the remainder and has no separator: 20 cells in 3 columns give
        // widths 6, 6 and 8, with text widths 4, 4 and 7.
        const int width = last ? size.x - x0 : cw;
        const int textWidth = last ? width - 1 : width - 2;
        for (int row = 0; row < size.y; ++row) {
            const int item = topItem_ + col * size.y + row;
            if (item < range_) {
                TColor c = TColor::ListNormal;
                if (item == focused_) c = active ? TColor::ListFocused : TColor::ListSelected;
                s.fill(TRect(x0, row, x0 + (last ? width : width - 1), row + 1), U' ', c);
                if (textWidth > 0) s.text(x0 + 1, row, getText(item, textWidth), c, textWidth);
            }
            if (!last) s.put(x0 + width - 1, row, U'│', TColor::ListNormal);
        }
    }
    if (range_ == 0) s.text(1, 0, "<empty>", TColor::ListNormal, size.x - 1);
}

int TListViewer::itemAt(TPoint local) const {
    if (!getExtent().contains(local)) return -1;
    // The remainder belongs to the last column: with 20 cells and 3 columns, x = 19 gives 19 / 6 =
    // 3, which is brought back to 2.
    const int col = std::min(local.x / colWidth(), numCols_ - 1);
    const int item = topItem_ + col * size.y + local.y;
    return item < range_ ? item : -1;
}

void TListViewer::focusItem(int item) {
    focused_ = item;
    if (item < topItem_) {
        // With several columns the top item stays a multiple of the height, so whole columns
        // scroll. For height 5, 2 columns and top 0, focusing item 12 gives 10 - 5 = 5: items 5 to
        // 14 show, with 12 in the second column.
        topItem_ = numCols_ == 1 ? item : item - item % size.y;
    } else if (item >= topItem_ + pageSize()) {
        topItem_ =
            numCols_ == 1 ? item - size.y + 1 : item - item % size.y - size.y * (numCols_ - 1);
    }
    topItem_ = std::max(topItem_, 0);
}

void TListViewer::focusItemNum(int item) {
    if (range_ <= 0) return;
    focusItem(std::clamp(item, 0, range_ - 1));
}

void TListViewer::setRange(int range) {
    range_ = std::max(range, 0);
    // Sets the fields directly, without calling focusItem, so a derived list gets no notice of the
    // move. An empty list keeps focus 0.
    if (focused_ >= range_) focused_ = std::max(range_ - 1, 0);
    if (topItem_ > focused_) topItem_ = 0;
}

void TListViewer::notifyOwner(std::uint16_t command, void* info) {
    if (!owner) return;
    TEvent e = TEvent::broadcast(command, info);
    // The owner's handler runs before this returns, so it may end a modal window in the middle of
    // selectItem.
    owner->handleEvent(e);
}

void TListViewer::selectItem(int) { notifyOwner(cmListItemSelected, this); }

void TListViewer::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        const int item = itemAt(makeLocal(event.mouse.where));
        if (item >= 0) {
            if (item != focused_) focusItemNum(item);
            if (event.mouse.doubleClick) selectItem(item);
        }
        clearEvent(event);
        return;
    }
    // The wheel needs only a visible list, not a selected one.
    if (event.what == evMouseWheel && (state & sfVisible)) {
        const int step = numCols_ > 1 ? size.y : 1;
        focusItemNum(focused_ + (event.mouse.wheel < 0 ? -step : step));
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown || !(state & sfSelected)) return;
    int target = focused_;
    switch (event.keyDown.keyCode) {
        case kbUp:
            target = focused_ - 1;
            break;
        case kbDown:
            target = focused_ + 1;
            break;
        case kbLeft:
            // Returns with the event uncleared, so a one-column list leaves Left and Right to
            // other views.
            if (numCols_ == 1) return;
            target = focused_ - size.y;
            break;
        case kbRight:
            if (numCols_ == 1) return;
            target = focused_ + size.y;
            break;
        case kbPgUp:
            target = focused_ - pageSize();
            break;
        case kbPgDn:
            target = focused_ + pageSize();
            break;
        case kbHome:
        case kbCtrlHome:
            target = 0;
            break;
        case kbEnd:
        case kbCtrlEnd:
            target = range_ - 1;
            break;
        default:
            if (event.keyDown.charCode == U' ' && range_ > 0) {
                selectItem(focused_);
                clearEvent(event);
            }
            return;
    }
    // At either end the key is used up without focusing the same item again.
    if (range_ > 0 && std::clamp(target, 0, range_ - 1) != focused_) focusItemNum(target);
    clearEvent(event);
}

}  // namespace tui
