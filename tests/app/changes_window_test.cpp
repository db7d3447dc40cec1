// F2: the list of changed values, and setting them back.
#include "app/changes_window.h"

#include <gtest/gtest.h>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "screens/char_screen.h"
#include "tests/support/editor_harness.h"
#include "tests/support/render.h"
#include "tests/support/screen_text.h"
#include "tui/controls/desktop.h"
#include "tui/controls/input_line.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// The sample party's first character: its block at 1000, item 1 at 1184
// (loaded 13) and Strength at 1368 (loaded 18).
constexpr std::int32_t kItem1 = 1184;
constexpr std::int32_t kStrength = 1368;

// Item 1 changed to 200 and recorded (by moving on to the attributes), then
// Strength typed as 3 and left on the open screen.
void editTwoValues(EditorHarness& h) {
    // The order sets up both kinds of change. Leaving the items screen commits item 1 and brings
    // up the notice, which has to be answered before Strength can be typed; Strength stays a mere
    // text in its field because its screen is not left.
    h.openFirstScreen();
    h.retype("200");
    h.key(kbF5);
    h.answerBox();  // Making Change
    h.retype("3");
}

// Null when the desktop's current view is not the changes window, which is how the tests tell that
// it has closed.
app::TChangesWindow* changesWindow(EditorHarness& h) {
    return dynamic_cast<app::TChangesWindow*>(h.editor->deskTop->current);
}

// Reads the list through its own cursor, which the copy uses too. It therefore rewinds before the
// walk, to start at the first record, and again afterwards, to leave the cursor at the head.
std::vector<std::pair<std::int32_t, std::uint8_t>> recorded(EditorHarness& h) {
    std::vector<std::pair<std::int32_t, std::uint8_t>> out;
    savegame::TChangeList& list = h.session.Changes;
    list.Rewind();
    while (!list.AtEnd()) {
        const savegame::TChange& c = list.Next();
        out.emplace_back(c.Offset, c.Value);
    }
    list.Rewind();
    return out;
}

// Needs an open character screen and a field number from 1 to the screen's field count, since
// neither pointer is checked.
std::string shownField(EditorHarness& h, int k) { return h.editor->CharScreen()->field(k)->text(); }

// The window over the attributes screen, with one recorded and one pending change.
const std::vector<std::string> kChangesWindow = test::ScreenRows(R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░╔═[■]════════════════════════════ Changes ═════════════════════════════════╗░░
░░║                                                                          ║░░
░░║  Character  Value           Loaded   New        Offset                   ║░░
░░║  ALDRIC     1. Item:            13 → 200          1184                   ║░░
░░║  ALDRIC     1. Strength         18 → 3            1368 not yet recorded  ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║                                                                          ║░░
░░║    Revert  ▄   Revert All ▄   »Close«  ▄                                 ║░░
░░║  ▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀▀▀                                 ║░░
░░║                                                                          ║░░
░░╚══════════════════════════════════════════════════════════════════════════╝░░)");

// The two lines come from different places: item 1 from the committed texts and Strength from the
// open screen's field. Item 1 stands first because 1184 is the lower offset.
TEST(ChangesWindow, ListsRecordedAndPendingValuesInTheOrderOfTheCopy) {
    EditorHarness h;
    editTwoValues(h);
    h.key(kbF2);
    h.check([&] {
        app::TChangesWindow* w = changesWindow(h);
        ASSERT_NE(w, nullptr);
        ASSERT_EQ(w->shown().size(), 2u);
        EXPECT_EQ(w->shown()[0].Offset, kItem1);
        EXPECT_FALSE(w->shown()[0].Pending);
        EXPECT_EQ(w->shown()[1].Offset, kStrength);
        EXPECT_TRUE(w->shown()[1].Pending);
        std::vector<std::string> rows = test::Lines(h.screen());
        // The comparison covers the first 22 rows of the screen and drops what is below them.
        rows.resize(22);
        EXPECT_TRUE(test::SameScreen(rows, kChangesWindow));
    });
    h.key(kbF2);  // closes it again
    // Looking at the list must change nothing: the typed 3 is still in its field after the window
    // has closed.
    h.check([&] {
        EXPECT_EQ(changesWindow(h), nullptr);
        EXPECT_EQ(shownField(h, 1), "3");
    });
    h.runLoop();
}

// Strength has no record yet, so setting it back has to reach the field of the open screen;
// restoring the committed text alone would leave the typed 3 there to be recorded later.
TEST(ChangesWindow, DelSetsAPendingEditBackInTheOpenField) {
    EditorHarness h;
    editTwoValues(h);
    h.key(kbF2);
    // Moves from item 1 to the second line, Strength.
    h.key(kbDown);
    h.key(kbDel);
    h.check([&] {
        ASSERT_EQ(changesWindow(h)->shown().size(), 1u);
        EXPECT_EQ(changesWindow(h)->shown()[0].Offset, kItem1);
    });
    h.key(kbEsc);
    h.check([&] { EXPECT_EQ(shownField(h, 1), "18"); });
    // Leaving the screen compares the field's "18" with the committed "18", finds them equal and
    // records nothing. The record of item 1 must survive this.
    h.key(kbF6);  // nothing left to record on the way out: no notice
    h.check([&] { EXPECT_EQ(h.boxTitle(), ""); });
    h.runLoop();
    EXPECT_EQ(recorded(h), (std::vector<std::pair<std::int32_t, std::uint8_t>>{{kItem1, 200}}));
}

// The counterpart of the pending case: item 1 was already committed on a screen since left, so the
// revert has to restore its text in the party table and also take its record off the list.
TEST(ChangesWindow, RevertOfARecordedValueRemovesItsRecord) {
    EditorHarness h;
    editTwoValues(h);
    h.key(kbF2);
    h.key(kbAltR);  // the Revert button, on the first line
    h.check([&] {
        ASSERT_EQ(changesWindow(h)->shown().size(), 1u);
        EXPECT_EQ(changesWindow(h)->shown()[0].Offset, kStrength);
    });
    h.key(kbEsc);
    h.runLoop();
    // Strength is missing here as well: its 3 was typed, but the screen was not left, so no record
    // was made.
    EXPECT_TRUE(recorded(h).empty());
    EXPECT_TRUE(h.session.Changes.AtEnd()) << "the cursor stays at the head";
    // Characters count from 1 and items from 0, so this is item 1 of the first character.
    EXPECT_EQ(h.session.PartyText[1].Items[0], "13");
}

// Covers both answers in one run. Enter takes No and must leave the two values listed; Alt-Y then
// sets back the recorded item and the pending Strength together.
TEST(ChangesWindow, RevertAllAsksOnceAndOnlyYesSetsEveryValueBackNotEnter) {
    EditorHarness h;
    editTwoValues(h);
    std::vector<std::string> boxes;
    h.key(kbF2);
    h.key(kbAltA);
    // The text is taken while the box is up, since the next key dismisses it.
    h.check([&] { boxes.push_back(h.boxText()); });
    h.key(kbEnter);  // No, the default
    h.check([&] { EXPECT_EQ(changesWindow(h)->shown().size(), 2u); });
    h.key(kbAltA);
    h.check([&] { boxes.push_back(h.boxText()); });
    h.key(kbAltY);
    h.check([&] {
        EXPECT_TRUE(changesWindow(h)->shown().empty());
        EXPECT_NE(h.screen().find(app::TChangesWindow::kNothingChanged), std::string::npos);
    });
    h.key(kbEsc);
    // The open field must show the loaded 18 again, not just the list be empty.
    h.check([&] { EXPECT_EQ(shownField(h, 1), "18"); });
    h.runLoop();
    // Two equal texts: one question for each press of Alt-A, not one for each value.
    EXPECT_EQ(boxes, (std::vector<std::string>(2, "Set all 2 values back to the saved game's?")));
    EXPECT_TRUE(recorded(h).empty());
}

// A single pending edit on the first screen, with nothing recorded, is enough for Revert All to
// ask; the question then says "value" and leaves out "all".
TEST(ChangesWindow, RevertAllOfOneValueAsksInTheSingular) {
    EditorHarness h;
    h.openFirstScreen();
    h.retype("200");
    std::string box;
    h.key(kbF2);
    h.key(kbAltA);
    h.check([&] { box = h.boxText(); });
    h.key(kbAltY);
    h.check([&] { EXPECT_TRUE(changesWindow(h)->shown().empty()); });
    h.key(kbEsc);
    h.check([&] { EXPECT_EQ(shownField(h, 1), "13"); });
    h.runLoop();
    EXPECT_EQ(box, "Set the 1 value back to the saved game's?");
}

}  // namespace
