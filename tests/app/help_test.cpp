// F1: the keys of the screen in front and what its focused field takes.
#include "app/help.h"

#include <gtest/gtest.h>

#include "screens/char_screen.h"
#include "tests/support/editor_harness.h"
#include "tests/support/render.h"
#include "tests/support/screen_text.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// Searches the whole drawn screen as one string, not just the help window, so text on the status
// line or on the screen behind it counts as a match too.
bool shows(const EditorHarness& h, const std::string& text) {
    return h.screen().find(text) != std::string::npos;
}

TEST(HelpWindow, F1OnACharacterScreenGivesItsKeysAndTheFocusedFieldsLabelAndRange) {
    // Keys and checks are queued and played in order by runLoop at the end, so a check sees the
    // screen as the keys before it left it.
    EditorHarness h;
    h.openFirstScreen();
    h.key(kbF1);
    h.check([&] {
        for (const char* key : {"F3 / F4", "F5 / F6", "Tab, Shift-Tab", "Up / Down", "Enter",
                                "Left / Right", "F2", "Alt-F3", "Ctrl-F5", "Alt-X", "Ctrl-C"})
            EXPECT_TRUE(shows(h, key)) << key;
        EXPECT_TRUE(shows(h, "Field \"1. Item:\" takes 0 to 255."));
    });
    h.key(kbF1);  // no second help over the first
    h.key(kbEsc);
    // One Esc has to be enough: had the second F1 opened another help, the first would still be
    // drawn and "Up / Down" would be found.
    h.check([&] { EXPECT_FALSE(shows(h, "Up / Down")); });
    h.runLoop();
}

TEST(HelpWindow, TheFieldPartFollowsTheFocusAndTheScreen) {
    EditorHarness h;
    // Character 1, screen 2; Down then moves from field 1 to field 2, whose range differs from the
    // 0 to 255 of the first screen.
    screens::OpenCharScreen(*h.editor, h.session, 1, 2);
    h.key(kbDown);
    h.key(kbF1);
    h.check([&] { EXPECT_TRUE(shows(h, "Field \"2. Intelligence\" takes 0 to 20.")); });
    h.key(kbEnter);  // its OK button
    // From field 2 the first Shift-Tab goes back to field 1, and the second wraps round to the end
    // of the focus order.
    h.key(kbShiftTab);
    h.key(kbShiftTab);  // onto the last button
    h.key(kbF1);
    h.check([&] { EXPECT_TRUE(shows(h, "A button has the focus; the fields take 0 to 20.")); });
    h.key(kbEsc);
    h.runLoop();
}

// The Enter line is worked out from the position: the focused button, the
// marked default button from a field, or nothing on the first character.
TEST(HelpWindow, TheEnterLineSaysWhatEnterDoesWhereTheFocusIs) {
    // Without a Shift-Tab the focus stays in a field, where Enter goes to the marked button; on
    // character 1 that button is disabled, so Enter does nothing. Going backwards, one Shift-Tab
    // wraps to Next Scr and three reach Next Char.
    const struct {
        std::int16_t charNo;
        int shiftTabs;
        const char* enter;
    } kCases[] = {
        {1, 0, "does nothing: no previous character"},
        {2, 0, "presses \"Prev Char\", the marked button"},
        {6, 1, "presses \"Next Scr\", the focused button"},
        {3, 3, "presses \"Next Char\", the focused button"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE("character " + std::to_string(c.charNo));
        // A fresh editor for each case, so no focus, open help or queued key carries over to the
        // next one.
        EditorHarness h;
        h.editor->StartEditing(c.charNo);
        for (int i = 0; i < c.shiftTabs; ++i) h.key(kbShiftTab);
        h.key(kbF1);
        h.check([&] {
            // The blanks are part of the match: "Enter" and 12 blanks fill the 17 columns of the
            // key part, so the "then Enter" in the Ctrl-F5 line cannot satisfy it.
            EXPECT_TRUE(shows(h, std::string("Enter            ") + c.enter)) << h.screen();
        });
        h.key(kbEsc);
        h.runLoop();
    }
}

TEST(HelpWindow, EveryScreenHasHelpThatFitsTheWindowAndBoxesHaveNone) {
    const app::TFocusedField field{"10. Hands", "0 to 100",
                                   "presses \"Next Char\", the focused button"};
    for (const std::uint16_t context :
         {screens::hcCharScreen, app::hcFileDialog, app::hcNameDialog, app::hcChanges}) {
        const std::vector<std::string> lines = app::HelpLines(context, field);
        EXPECT_FALSE(lines.empty()) << context;
        EXPECT_LE(lines.size(), 16u) << context;
        // The golden window below has 62 columns between its borders; a blank on either side
        // leaves 60. size() counts bytes, which equal columns as long as the help text is plain
        // ASCII.
        for (const std::string& line : lines) EXPECT_LE(line.size(), 60u) << line;
    }
    // An empty list stands for a context without help, even when a focused field is given.
    EXPECT_TRUE(app::HelpLines(hcNoContext, field).empty());
}

// The help of the attributes screen with Intelligence focused, drawn on its own.
const std::vector<std::string> kHelpWindow = test::ScreenRows(R"(
┌──────────────────────────── Help ────────────────────────────┐
│ F3 / F4          next / previous character, same screen      │
│ F5 / F6          next / previous screen, same character      │
│ Tab, Shift-Tab   next / previous field or button             │
│ Up / Down        previous / next value field                 │
│ Enter            presses "Prev Char", the marked button      │
│ Left / Right     buttons of a row; in a field, the cursor    │
│ Alt-N / P / V    the buttons Next Char, Prev Char, Prev Scr  │
│ F2               the changes so far; Del there reverts one   │
│ Alt-F3           closes the screen; its edits are recorded   │
│ Ctrl-F5          moves the window: arrows, then Enter        │
│ Alt-X            ends the editing: the report, then NEW.DBS  │
│ Ctrl-C           quits without writing NEW.DBS (asks first)  │
│                                                              │
│ Field "2. Intelligence" takes 0 to 20.                       │
│ A value is recorded when its screen is left.                 │
│                                                              │
│                             »OK«  ▄                          │
│                           ▀▀▀▀▀▀▀▀▀                          │
└──────────────────────────────────────────────────────────────┘)");

// The field, range and Enter text are given by hand, so no editor runs and a failure points to the
// wording or the layout. The drawing area is the window's own size, which keeps any surroundings
// out of the picture.
TEST(HelpWindow, GoldenHelpWindowOfTheAttributesScreen) {
    auto window = app::MakeHelpWindow(
        app::HelpLines(screens::hcCharScreen,
                       {"2. Intelligence", "0 to 20", "presses \"Prev Char\", the marked button"}));
    EXPECT_TRUE(test::SameScreen(test::Render(*window, window->size), kHelpWindow));
}

}  // namespace
