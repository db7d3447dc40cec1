#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

// A selectable cell that may refuse to give up the focus.
struct Spot : TView {
    explicit Spot(int y) : TView(TRect(2, y, 6, y + 1)) { options |= ofSelectable; }
    bool valid(std::uint16_t command) override { return command != cmReleasedFocus || letsGo; }
    bool letsGo = true;
};

// A window of five spots, 0 to 4 in insertion order: spot 2 disabled and
// spot 3 hidden, so Tab passes them by. Spot 0 has the focus.
struct FiveSpots : test::HeadlessApp {
    TWindow* window = nullptr;
    std::vector<Spot*> spots;
    FiveSpots() {
        auto w = std::make_unique<TDialog>(TRect(10, 3, 40, 12), "Spots");
        for (int i = 0; i < 5; ++i) spots.push_back(w->insertView(std::make_unique<Spot>(1 + i)));
        spots[2]->setState(sfDisabled, true);
        spots[3]->hide();
        spots[0]->select();
        window = app.insertWindow(std::move(w));
    }
    // The spot with the focus, or -1; a second focused spot fails the test.
    int focused() const {
        int found = -1;
        for (int i = 0; i < 5; ++i) {
            if (!(spots[static_cast<std::size_t>(i)]->state & sfFocused)) continue;
            EXPECT_EQ(found, -1) << "spots " << found << " and " << i << " both have the focus";
            found = i;
        }
        if (found >= 0) {
            EXPECT_EQ(window->current, spots[static_cast<std::size_t>(found)]);
        }
        return found;
    }
};

struct TabCase {
    const char* name;
    std::vector<std::uint16_t> keys;
    std::vector<int> focusAfterEach;
};

std::string NameOf(const TabCase& c) { return c.name; }

class FocusMoves : public ::testing::TestWithParam<TabCase> {};

TEST_P(FocusMoves, TabAndShiftTabGoInInsertionOrderPastDisabledAndHiddenViews) {
    const TabCase& c = GetParam();
    FiveSpots h;
    std::vector<int> seen;
    for (std::uint16_t key : c.keys) {
        h.backend.pushKey(key);
        h.backend.then([&] { seen.push_back(h.focused()); });
    }
    h.runScript();
    EXPECT_EQ(seen, c.focusAfterEach);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, FocusMoves,
    ::testing::Values(TabCase{"Forwards", {kbTab, kbTab, kbTab}, {1, 4, 0}},
                      TabCase{"Backwards", {kbShiftTab, kbShiftTab, kbShiftTab}, {4, 1, 0}},
                      TabCase{
                          "ThereAndBack", {kbTab, kbTab, kbShiftTab, kbShiftTab}, {1, 4, 1, 0}}),
    test::CaseName());

TEST(Focus, AViewThatRefusesToLetGoKeepsTheFocusUntilItAgrees) {
    FiveSpots h;
    h.spots[0]->letsGo = false;
    h.backend.pushKey(kbTab);
    h.backend.pushKey(kbShiftTab);
    h.backend.then([&] {
        EXPECT_EQ(h.focused(), 0);
        h.spots[0]->letsGo = true;
    });
    h.backend.pushKey(kbTab);
    h.backend.then([&] { EXPECT_EQ(h.focused(), 1); });
    h.runScript();
}

TEST(Focus, AHiddenOrDisabledFocusedViewHandsTheFocusOnAndGetsItBackOnlyWhereNoneHasIt) {
    FiveSpots h;
    h.spots[0]->hide();
    // The focus goes to the topmost view that can take it.
    EXPECT_EQ(h.focused(), 4);
    h.spots[4]->setState(sfDisabled, true);
    EXPECT_EQ(h.focused(), 1);
    h.spots[0]->show();
    EXPECT_EQ(h.focused(), 1);
    h.spots[1]->hide();
    EXPECT_EQ(h.focused(), 0);
    // With nothing left to take the focus, the window has no current view;
    // the first view to come back takes it.
    h.spots[0]->hide();
    EXPECT_EQ(h.window->current, nullptr);
    h.spots[3]->show();
    EXPECT_EQ(h.focused(), 3);
}

}  // namespace
