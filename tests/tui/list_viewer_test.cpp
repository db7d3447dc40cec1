/*
 * Runs a two-column list of thirty items inside a dialog on a headless screen and checks where
 * keys leave its focus, scroll position and focus colour. Each case queues its keys, then a
 * callback that reads the list and the screen, then Esc, and only afterwards runs the dialog that
 * consumes them. A separate test calls a string list directly, without an app, to check cut text
 * and focus clamping.
 */
#include "tui/controls/list_viewer.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

using namespace tui;

namespace {

// Items "item00".."item29" in two columns of five rows.
class TNumberList : public TListViewer {
  public:
    explicit TNumberList(const TRect& bounds) : TListViewer(bounds, 2) { setRange(30); }
    // Zero padding makes each label six characters long, the length shownAt cuts out.
    std::string getText(int item, int maxChars) const override {
        std::string t = (item < 10 ? "item0" : "item") + std::to_string(item);
        return t.substr(0, static_cast<std::size_t>(maxChars));
    }
};

// The dialog is 40x9, centred on the 80x23 desktop at (20, 8); the list at (2, 2) in it.
constexpr int kListX = 22;
// Screen position of the list: 20 + 2 = 22 across and 8 + 2 = 10 down.
constexpr int kListY = 10;

// Decodes the row first so that the offset counts characters, not UTF-8 bytes. The list is 32
// wide, so its columns lie 16 apart: labels start at 23 and 39.
std::string shownAt(const THeadlessBackend& b, int col, int row) {
    const auto r = decodeUtf8(b.row(kListY + row));
    return encodeUtf8(r.substr(static_cast<std::size_t>(kListX + 1 + col * 16), 6));
}

struct ScrollCase {
    std::vector<std::uint16_t> keys;
    int focused;
    const char* topLeft;   // first row, first column
    const char* topRight;  // first row, second column
};

// A test name may not be empty, hence the fallback for the case without keys.
std::string NameOf(const ScrollCase& c) {
    std::string name;
    for (auto k : c.keys) name += test::KeyName(k);
    return name.empty() ? "NoKey" : name;
}

class ListViewerScroll : public ::testing::TestWithParam<ScrollCase> {};

TEST_P(ListViewerScroll, KeysMoveTheFocusAndScrollByColumns) {
    test::HeadlessApp h;
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 9), "List");
    d->options |= ofCentered;
    // The dialog owns the list; this pointer is used only in the callback, while the dialog is
    // still running.
    auto* list = d->insertView(std::make_unique<TNumberList>(TRect(2, 2, 34, 7)));
    for (auto k : GetParam().keys) h.backend.pushKey(k);
    std::string left, right;
    TColor focusColor{};
    // No case expects -1, so a callback that never ran fails the test.
    int focused = -1;
    h.backend.then([&] {
        focused = list->focused();
        left = shownAt(h.backend, 0, 0);
        right = shownAt(h.backend, 1, 0);
        // After PgDn the focus is 10 and the top item 5, so rel is 5: second column, first row,
        // cell (39, 10).
        const int rel = list->focused() - list->topItem();
        focusColor = h.backend.screen().at(kListX + 1 + (rel / 5) * 16, kListY + rel % 5).color;
    });
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(d), nullptr);
    EXPECT_EQ(focused, GetParam().focused);
    EXPECT_EQ(left, GetParam().topLeft);
    EXPECT_EQ(right, GetParam().topRight);
    EXPECT_EQ(focusColor, TColor::ListFocused);
}

// Scrolling goes by whole columns of five: End focuses 29 with 20 on top, and PgUp from there
// gives 19 with 15 on top. Moves past either end leave the focus in place.
INSTANTIATE_TEST_SUITE_P(Keys, ListViewerScroll,
                         ::testing::Values(ScrollCase{{}, 0, "item00", "item05"},
                                           ScrollCase{{kbDown, kbDown}, 2, "item00", "item05"},
                                           ScrollCase{{kbRight, kbRight}, 10, "item05", "item10"},
                                           ScrollCase{{kbPgDn}, 10, "item05", "item10"},
                                           ScrollCase{{kbEnd}, 29, "item20", "item25"},
                                           ScrollCase{{kbEnd, kbPgUp}, 19, "item15", "item20"},
                                           ScrollCase{{kbEnd, kbHome}, 0, "item00", "item05"},
                                           ScrollCase{{kbUp, kbLeft}, 0, "item00", "item05"},
                                           ScrollCase{
                                               {kbEnd, kbDown, kbRight}, 29, "item20", "item25"}),
                         test::CaseName());

}  // namespace

#include "tui/controls/string_list.h"

namespace {

TEST(StringList, ShowsItsLinesCutToTheWidthAndKeepsTheFocusInRangeWhenTheyChange) {
    TStringList list(TRect(0, 0, 8, 3), {"first line", "second", "third", "fourth"});
    // Focuses the last of four lines, so that the shorter lists below must pull the focus back: to
    // 1 for two lines, and to 0 for none.
    list.focusItem(3);
    EXPECT_EQ(list.getText(0, 6), "first ");
    EXPECT_EQ(list.getText(4, 6), "");
    list.setLines({"one", "two"});
    EXPECT_EQ(list.range(), 2);
    EXPECT_EQ(list.focused(), 1);
    list.setLines({});
    EXPECT_EQ(list.range(), 0);
    EXPECT_EQ(list.focused(), 0);
}

}  // namespace
