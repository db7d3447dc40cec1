#pragma once

#include <string>

#include "tui/core/view.h"

namespace tui {

// A scrolling list of items in one or more columns; items run down a column,
// then on to the next. A derived list says how many items there are
// (setRange) and what each one shows (getText). Arrows, PgUp/PgDn,
// Home/End, a click and the wheel move the focus; a double click or Space
// selects the focused item. It carries no data in a dialog's record.
class TListViewer : public TView {
  public:
    TListViewer(const TRect& bounds, int numCols);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    // The text of an item, at most maxChars characters wide.
    virtual std::string getText(int item, int maxChars) const = 0;
    // Moves the focus to item (which must be in range) and scrolls it into view.
    virtual void focusItem(int item);
    // Broadcasts cmListItemSelected to the owner, with this list as infoPtr.
    virtual void selectItem(int item);

    // Focuses item after clamping it into the range; nothing when the list is empty.
    void focusItemNum(int item);
    // Sets the number of items; the focus is kept in range.
    void setRange(int range);

    int range() const { return range_; }
    int focused() const { return focused_; }
    int topItem() const { return topItem_; }
    int numCols() const { return numCols_; }

  protected:
    // The item shown at a view-local point, or -1.
    int itemAt(TPoint local) const;
    // Sends a broadcast to the owner (when there is one).
    void notifyOwner(std::uint16_t command, void* info);

  private:
    int colWidth() const;
    int pageSize() const { return size.y * numCols_; }

    int numCols_;
    int range_ = 0;
    int focused_ = 0;
    int topItem_ = 0;
};

}  // namespace tui
