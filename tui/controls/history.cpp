/*
 * Keeps up to 256 lists of earlier entries in one program-wide table and lets the user pick one
 * for an input line. THistory copies its list into a modal THistoryWindow, where THistoryViewer
 * moves the focus and the window turns keys, clicks and broadcasts into cmOK or cmCancel. On cmOK
 * the focused row serves as an index into the table, and the entry found there goes into the
 * linked line.
 */
#include "tui/controls/history.h"

#include <algorithm>
#include <array>
#include <memory>

#include "tui/controls/input_line.h"
#include "tui/controls/list_viewer.h"
#include "tui/controls/window.h"
#include "tui/core/group.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

namespace {
// An array of 256 holds a list for each std::uint8_t value, so an id needs no range check.
std::array<std::vector<std::string>, 256>& histories() {
    static std::array<std::vector<std::string>, 256> lists;
    return lists;
}

// The entries of one history, shown in the drop-down window.
class THistoryViewer : public TListViewer {
  public:
    THistoryViewer(const TRect& bounds, std::vector<std::string> items)
        : TListViewer(bounds, 1), items_(std::move(items)) {
        // Counts items_, because the parameter has already been moved from.
        setRange(static_cast<int>(items_.size()));
    }
    std::string getText(int item, int maxChars) const override {
        return shownName(items_[static_cast<std::size_t>(item)], maxChars);
    }

  private:
    std::vector<std::string> items_;
};

// The drop-down: a small framed window that ends with cmOK on a choice.
class THistoryWindow : public TWindow {
  public:
    THistoryWindow(const TRect& bounds, std::vector<std::string> items)
        : TWindow(bounds, "", wnNoNumber) {
        flags = wfClose;
        state &= static_cast<std::uint16_t>(~sfShadow);
        // One cell less on each side keeps the list inside the frame: a window 5 rows high shows 3
        // entries.
        TRect r = getExtent();
        r.grow(-1, -1);
        viewer = insertView(std::make_unique<THistoryViewer>(r, std::move(items)));
    }

    void handleEvent(TEvent& event) override {
        if (event.what == evMouseDown && !containsMouse(event)) {
            endModal(cmCancel);
            clearEvent(event);
            return;
        }
        // The base class goes first, so the list gets its movement keys; Enter and Esc mean
        // nothing to it and come back here. A double click or Space arrives as a nested call,
        // through the list's broadcast to its owner.
        TWindow::handleEvent(event);
        if (event.what == evKeyDown) {
            if (event.keyDown.keyCode == kbEnter) {
                endModal(cmOK);
                clearEvent(event);
            } else if (event.keyDown.keyCode == kbEsc) {
                endModal(cmCancel);
                clearEvent(event);
            }
        } else if ((event.what == evCommand && event.message.command == cmCancel) ||
                   (event.what == evBroadcast && event.message.command == cmListItemSelected)) {
            endModal(event.what == evCommand ? cmCancel : cmOK);
            clearEvent(event);
        }
    }

    THistoryViewer* viewer = nullptr;
};
}  // namespace

void historyAdd(std::uint8_t id, const std::string& text) {
    if (text.empty()) return;
    auto& list = histories()[id];
    // Dropping the old copy first makes a repeated entry move to the front: adding "b" to a, b, c
    // gives b, a, c.
    list.erase(std::remove(list.begin(), list.end(), text), list.end());
    list.insert(list.begin(), text);
    if (list.size() > kHistoryLimit) list.resize(kHistoryLimit);
}

std::size_t historyCount(std::uint8_t id) { return histories()[id].size(); }

std::string historyStr(std::uint8_t id, std::size_t index) {
    const auto& list = histories()[id];
    return index < list.size() ? list[index] : std::string();
}

void clearHistory() {
    for (auto& list : histories()) list.clear();
}

THistory::THistory(const TRect& bounds, TInputLine* link, std::uint8_t historyId)
    : TView(bounds), link_(link), historyId_(historyId) {
    options |= ofPostProcess;
}

void THistory::draw(TDrawSurface& s) {
    s.fill(getExtent(), U' ', TColor::InputArrow);
    s.put(0, 0, U'▐', TColor::InputArrow);
    s.put(1, 0, U'↓', TColor::InputArrow);
    s.put(2, 0, U'▌', TColor::InputArrow);
}

void THistory::openList() {
    if (!owner || !link_ || historyCount(historyId_) == 0) return;
    std::vector<std::string> items;
    for (std::size_t i = 0; i < historyCount(historyId_); ++i)
        items.push_back(historyStr(historyId_, i));
    // Below the line, as wide as line and icon, kept inside the owner.
    const TRect line = link_->getBounds();
    // One row per entry plus two for the frame, cut to the rows below the line but at least 3.
    // With 5 entries and 4 rows left, the height is 4 and the list scrolls.
    const int height =
        std::min(static_cast<int>(items.size()) + 2, std::max(owner->size.y - line.b.y, 3));
    TRect r(line.a.x - 1, line.b.y, getBounds().b.x, line.b.y + height);
    // With only 2 rows left the height is still 3, so the window moves up by one and covers the
    // line's own row.
    if (r.b.y > owner->size.y) r.move(0, owner->size.y - r.b.y);
    auto window = std::make_unique<THistoryWindow>(r, std::move(items));
    THistoryWindow* raw = window.get();
    std::unique_ptr<TView> holder = std::move(window);
    TGroup* group = owner;
    link_->select();
    // The rows were copied in table order, so the focused row number is also the history index.
    if (group->execView(holder) == cmOK && raw->viewer->range() > 0) {
        link_->setText(historyStr(historyId_, static_cast<std::size_t>(raw->viewer->focused())));
        link_->select();
    }
    if (holder) holder->shutDown();
}

void THistory::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        clearEvent(event);
        openList();
    } else if (event.what == evKeyDown && event.keyDown.keyCode == kbDown && link_ &&
               (link_->state & sfFocused)) {
        clearEvent(event);
        openList();
    }
}

}  // namespace tui
