/*
 * Drives the character screen through the editor harness and checks what is drawn, where the focus
 * goes and what a close commits. Keys, clicks and checks form a script that runLoop plays in
 * order, so a check sees the state at its place in the script, and answers gathered in locals are
 * compared after runLoop. A close that succeeds leaves two traces: the new text in
 * session.PartyText and an entry with offset and byte in session.Changes. A refused close keeps
 * the window open with the texts as typed.
 */
#include "screens/char_screen.h"

#include <gtest/gtest.h>

#include <functional>

#include "savegame/change_list.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "screens/screen_host.h"
#include "tests/support/case_name.h"
#include "tests/support/editor_harness.h"
#include "tests/support/screen_text.h"
#include "tui/controls/button.h"
#include "tui/controls/input_line.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

using namespace tui;
using test::EditorHarness;

namespace {

// The 70 by 20 window centred on the 80 by 23 desktop below the menu bar.
constexpr int kLeft = 5, kTop = 2;
// K counts from 1: field 1 is on row 5 and field 10 on row 14, two rows above the buttons at kTop
// + 14.
int fieldRow(int k) { return kTop + k + 2; }

int focusedField(const EditorHarness& h) { return h.editor->CharScreen()->focusedField(); }

// Reading moves the list's own position, so it is rewound before the walk, to start at the first
// entry, and after it, to leave the list readable from the start again.
std::vector<savegame::TChange> changes(EditorHarness& h) {
    savegame::TChangeList& list = h.session.Changes;
    std::vector<savegame::TChange> out;
    list.Rewind();
    while (!list.AtEnd()) out.push_back(list.Next());
    list.Rewind();
    return out;
}

TEST(CharScreen, FirstScreenShowsNameLabelsValuesAndFocusOnFieldOne) {
    EditorHarness h;
    h.openFirstScreen();
    h.check([&] {
        EXPECT_NE(h.row(kTop).find(" ALDRIC "), std::string::npos) << h.row(kTop);
        EXPECT_EQ(test::Cells(h.row(kTop), kLeft, 1), "╔");
        EXPECT_EQ(test::Cells(h.row(kTop), kLeft + 69, 1), "╗");
        for (int k = 1; k <= 10; ++k) {
            // A label fills 25 cells whatever its number: ". Item: " takes 8, so 1 is followed by
            // 16 blanks and 10 by 15. The value's 12 cells start right after, at kLeft + 28.
            EXPECT_EQ(test::Cells(h.row(fieldRow(k)), kLeft + 3, 25),
                      std::to_string(k) +
                          ". Item: " + std::string(25 - std::to_string(k).size() - 8, ' '));
            EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(k)), kLeft + 28, 12)),
                      EditorHarness::sampleText(1, 1, k));
        }
        EXPECT_NE(h.row(kTop + 14).find("Next Char"), std::string::npos);
        EXPECT_NE(h.row(kTop + 14).find("Prev Scr"), std::string::npos);
        EXPECT_TRUE(h.backend.cursorVisible());
        EXPECT_EQ(h.backend.cursor().y, fieldRow(1));
        EXPECT_EQ(h.editor->CharScreen()->helpCtx, 0xF000);
        EXPECT_TRUE(h.editor->ScreenOpen());
    });
    h.runLoop();
}

TEST(CharScreen, ScreenFiveHasSixRowsAndButtonsStayOnRowFourteen) {
    EditorHarness h;
    screens::OpenCharScreen(*h.editor, h.session, 2, 5);
    h.check([&] {
        const char* labels[] = {"1. FireArms",  "2. Reflextion",  "3. Snake Speed",
                                "4. Eagle Eye", "5. PowerStrike", "6. MindControl"};
        for (int k = 1; k <= 6; ++k)
            EXPECT_NE(h.row(fieldRow(k)).find(labels[k - 1]), std::string::npos);
        // Screen 5 ends at field 6, so the row of a seventh must be blank between the frame's two
        // sides, hence 68 of the 70 columns.
        EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(7)), kLeft + 1, 68)), "");
        EXPECT_NE(h.row(kTop + 14).find("Next Scr"), std::string::npos);
        EXPECT_NE(h.row(kTop).find(" BRONWEN "), std::string::npos);
    });
    h.runLoop();
}

// "Prev Char", the button that Enter presses, fills its face, so no marks
// fit: its face and hot letter have colours of their own.
TEST(CharScreen, DefaultButtonHasAFaceOfItsOwn) {
    EditorHarness h;
    TView::enableCommand(screens::cmPrevChar);
    screens::OpenCharScreen(*h.editor, h.session, 2, 1);
    h.check([&] {
        const int y = kTop + 14;
        const int prev = test::ColumnOf(h.row(y), "Prev Char");
        const int next = test::ColumnOf(h.row(y), "Next Char");
        // A negative column means the title is not in the row; the test stops here rather than
        // look up a cell with it.
        ASSERT_GE(prev, 0) << h.row(y);
        ASSERT_GE(next, 0) << h.row(y);
        const auto colour = [&](int x) { return h.backend.screen().at(x, y).color; };
        // The hot letter of both titles is their first, so the cell at the title's column shows
        // the hot colour and the next one the face.
        EXPECT_EQ(colour(prev), TColor::ButtonDefaultHot);
        EXPECT_EQ(colour(prev + 1), TColor::ButtonDefault);
        EXPECT_EQ(colour(next), TColor::ButtonHot);
        EXPECT_EQ(colour(next + 1), TColor::ButtonNormal);
    });
    h.runLoop();
}

// Another button with the focus takes Enter, and the look of the button
// Enter presses with it; Left and Right go round the four buttons.
TEST(CharScreen, TheFocusedButtonTakesTheDefaultLookAndLeftAndRightGoRoundTheButtons) {
    EditorHarness h;
    TView::enableCommands(TCommandSet{screens::cmNextChar, screens::cmPrevChar, screens::cmNextScr,
                                      screens::cmPrevScr});
    screens::OpenCharScreen(*h.editor, h.session, 2, 1);
    const int y = kTop + 14;
    // One column past the title's start, since the P there is the hot letter and has a colour of
    // its own.
    const auto prevCharFace = [&] {
        return h.backend.screen().at(test::ColumnOf(h.row(y), "Prev Char") + 1, y).color;
    };
    // The cast gives null when the focus is on something other than a button, which is reported as
    // a field. Titles keep the tildes that mark the hot letter, so the expected texts have them
    // too.
    const auto focusedTitle = [&] {
        const auto* button = dynamic_cast<const TButton*>(h.editor->CharScreen()->current);
        return button ? button->title() : std::string("a field");
    };
    h.check([&] { EXPECT_EQ(prevCharFace(), TColor::ButtonDefault); });
    h.key(kbShiftTab);
    h.check([&] {
        EXPECT_EQ(focusedTitle(), "Pre~v~ Scr");
        EXPECT_EQ(prevCharFace(), TColor::ButtonNormal);
        EXPECT_EQ(h.row(y).find("»"), std::string::npos) << h.row(y);
    });
    // The buttons stand in the order Next Char, Prev Char, Next Scr, Prev Scr. The walk starts on
    // the last, wraps to the first with Right and back with Left, and ends on the last again,
    // where the Tab below needs it.
    for (const auto& [key, title] :
         std::vector<std::pair<std::uint16_t, std::string>>{{kbRight, "~N~ext Char"},
                                                            {kbRight, "~P~rev Char"},
                                                            {kbLeft, "~N~ext Char"},
                                                            {kbLeft, "Pre~v~ Scr"},
                                                            {kbLeft, "Ne~x~t Scr"},
                                                            {kbRight, "Pre~v~ Scr"}}) {
        h.key(key);
        // The title is captured by copy because the check runs in runLoop, when the loop's list is
        // gone.
        h.check([&, title] { EXPECT_EQ(focusedTitle(), title); });
    }
    h.key(kbTab);  // from the last button back to the first field
    h.check([&] {
        EXPECT_EQ(focusedField(h), 1);
        EXPECT_EQ(prevCharFace(), TColor::ButtonDefault);
    });
    h.runLoop();
}

// Clicking Karma and typing 20 gives 20, as Tab and 20 do; a click in the
// field that has the focus places the cursor; a click on a label selects
// its field's text.
TEST(CharScreen, AClickIntoAFieldOrOnItsLabelSelectsTheTextAndTheNextPlacesTheCursor) {
    EditorHarness h;
    screens::OpenCharScreen(*h.editor, h.session, 2, 2);
    // The fields' text from column 29 of the window on.
    h.backend.pushClick({kLeft + 30, fieldRow(8)});  // Karma
    // The click selected the loaded text, so these digits replace it instead of joining it.
    h.type("20");
    h.check([&] { EXPECT_EQ(h.editor->CharScreen()->field(8)->text(), "20"); });
    h.backend.pushClick({kLeft + 30, fieldRow(8)});  // between the 2 and the 0
    // The second click hit column 30, one past the text's start, so the cursor stands after the 2.
    // Backspace removes that 2 and leaves "0"; had the text been selected again, the field would
    // be empty.
    h.key(kbBack);
    h.backend.pushClick({kLeft + 4, fieldRow(1)});  // the label Strength
    h.type("5");
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->field(8)->text(), "0");
        EXPECT_EQ(h.editor->CharScreen()->field(1)->text(), "5");
    });
    h.runLoop();
}

// A screen and the greatest value its first field accepts; the least is 0.
struct RangeCase {
    int screen;
    int maximum;
};

// CaseName finds this by the argument's type, so it has to stay in the namespace of RangeCase.
// Screen 3 gives "Screen3".
std::string NameOf(const RangeCase& c) { return "Screen" + std::to_string(c.screen); }

class ScreenRange : public ::testing::TestWithParam<RangeCase> {};

// Both limits are tried in one visit: the refused close leaves the window open with the field
// ready to be typed over. On screen 2, 21 brings the error box and 20 then closes with a notice.
TEST_P(ScreenRange, AcceptsTheMaximumAndRefusesOneMore) {
    const auto [screen, maximum] = GetParam();
    EditorHarness h;
    screens::OpenCharScreen(*h.editor, h.session, 1, static_cast<std::int16_t>(screen));
    std::vector<std::string> boxes;
    h.retype(std::to_string(maximum + 1));
    h.key(kbAltF3);
    h.check([&] { EXPECT_EQ(h.boxTitle(), "Error"); });
    h.answerBox(&boxes);
    h.retype(std::to_string(maximum));
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.check([&] { EXPECT_FALSE(h.editor->ScreenOpen()); });
    h.runLoop();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0], "Value not in the range 0 to " + std::to_string(maximum));
    EXPECT_EQ(boxes[1], "Making Change");
    const auto list = changes(h);
    ASSERT_EQ(list.size(), 1u);
    // Character 1's block starts at 1000 in the harness's session, and the value typed went into
    // field 1.
    EXPECT_EQ(list[0].Offset, 1000 + savegame::FieldOffset(screen, 1));
    EXPECT_EQ(list[0].Value, maximum);
}

INSTANTIATE_TEST_SUITE_P(AllScreens, ScreenRange,
                         ::testing::Values(RangeCase{1, 255}, RangeCase{2, 20}, RangeCase{3, 100},
                                           RangeCase{4, 100}, RangeCase{5, 100}, RangeCase{6, 100}),
                         test::CaseName());

TEST(CharScreen, OneCloseWithTwoInvalidFieldsShowsOneBoxAndFocusesTheLastOfThem) {
    EditorHarness h;
    h.openFirstScreen();
    std::vector<std::string> boxes;
    h.key(kbDown);    // Down moves among the fields as Tab does
    h.retype("300");  // field 2
    // From field 2 to field 5. The Tab after the next text moves on to field 6, so the focus found
    // on field 5 later was put there by the refusal.
    h.key(kbTab), h.key(kbTab), h.key(kbTab);
    h.retype("");  // field 5 emptied
    h.key(kbTab);
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.check([&] {
        // No second box follows the answered one, although two fields are invalid.
        EXPECT_EQ(h.boxText(), "");
        EXPECT_EQ(h.backend.cursor().y, fieldRow(5));
        EXPECT_TRUE(h.editor->ScreenOpen());
        EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(2)), kLeft + 28, 12)), "300");
    });
    h.runLoop();
    EXPECT_EQ(boxes, std::vector<std::string>{"Value not in the range 0 to 255"});
    // The refusal covers the whole screen: nothing at all is recorded.
    EXPECT_TRUE(h.session.Changes.AtEnd());
}

TEST(CharScreen, TwoChangedFieldsGiveTwoNoticesWhileVisibleAndTwoEntriesInOrder) {
    EditorHarness h;
    h.openFirstScreen();
    std::vector<std::string> boxes;
    std::vector<bool> windowBehind;
    h.key(kbShiftTab);  // from field 1 back to the last button ...
    h.key(kbTab);       // ... and on to field 1 again
    h.key(kbTab), h.key(kbTab);
    h.retype("42");  // field 3
    for (int i = 0; i < 7; ++i) h.key(kbTab);
    h.retype("9");  // field 10
    h.key(kbAltF3);
    for (int i = 0; i < 2; ++i) {
        // Looks at the title row while a notice is up, before it is answered: the window has to
        // stay until both notices are gone.
        h.check([&] { windowBehind.push_back(h.row(kTop).find("ALDRIC") != std::string::npos); });
        h.answerBox(&boxes);
    }
    h.check([&] {
        EXPECT_EQ(h.screen().find("ALDRIC"), std::string::npos);
        EXPECT_FALSE(h.editor->ScreenOpen());
    });
    h.runLoop();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Making Change", "Making Change"}));
    EXPECT_EQ(windowBehind, (std::vector<bool>{true, true}));
    const auto list = changes(h);
    ASSERT_EQ(list.size(), 2u);
    // Both offsets fit 1000 + 184 + 12 * (k - 1): 208 into the block for field 3 and 292 for field
    // 10.
    EXPECT_EQ(list[0].Offset, 1000 + 184 + 24);
    EXPECT_EQ(list[0].Value, 42);
    EXPECT_EQ(list[1].Offset, 1000 + 292);
    EXPECT_EQ(list[1].Value, 9);
    EXPECT_EQ(h.session.PartyText[1].Items[2], "42");
}

TEST(CharScreen, ClosingWithoutChangesShowsNothing) {
    EditorHarness h;
    h.openFirstScreen();
    h.key(kbAltF3);
    h.check([&] {
        EXPECT_EQ(h.boxTitle(), "");
        EXPECT_EQ(h.screen().find("ALDRIC"), std::string::npos);
        EXPECT_FALSE(h.editor->ScreenOpen());
    });
    h.runLoop();
    EXPECT_TRUE(h.session.Changes.AtEnd());
}

// A change is told by the text, not the number: "007" against "7" brings the notice and an entry,
// though the byte is 7 either way, and the zeros stay in the committed text.
TEST(CharScreen, LeadingZerosCountAsAChangeToTheSameByte) {
    EditorHarness h;
    h.session.PartyText[1].Items[0] = "7";
    h.openFirstScreen();
    std::vector<std::string> boxes;
    h.retype("007");
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.runLoop();
    EXPECT_EQ(boxes, std::vector<std::string>{"Making Change"});
    const auto list = changes(h);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Value, 7);
    EXPECT_EQ(h.session.PartyText[1].Items[0], "007");
}

TEST(CharScreen, ReopenedScreenShowsTheTextsCommittedLast) {
    EditorHarness h;
    h.openFirstScreen();
    h.retype("+77");
    h.key(kbAltF3);
    h.answerBox();
    // Opened from inside a check so that it happens after the close in the script; called
    // directly, it would run before the keys above were played.
    h.check([&] { screens::OpenCharScreen(*h.editor, h.session, 1, 1); });
    h.key(kbF12);  // an idle key: the screen is drawn again
    h.check([&] { EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(1)), kLeft + 28, 12)), "+77"); });
    h.runLoop();
}

TEST(CharScreen, EmptyStoredNameGivesAnUntitledWindow) {
    EditorHarness h;
    h.session.PartyText[1].Name.clear();
    h.openFirstScreen();
    h.check([&] {
        const std::string top = test::Trim(test::Cells(h.row(kTop), kLeft + 6, 60));
        EXPECT_EQ(top.find_first_not_of("═"), std::string::npos) << top;
    });
    h.runLoop();
}

// The 25 comes from the session and is not touched, yet the close checks it like a typed value.
// The 20 typed instead differs from the stored text, so it counts as a change.
TEST(CharScreen, OutOfRangeLoadedValueMustBeCorrectedBeforeClosing) {
    EditorHarness h;
    h.session.PartyText[1].Attributes[0] = "25";
    screens::OpenCharScreen(*h.editor, h.session, 1, 2);
    std::vector<std::string> boxes;
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.check([&] { EXPECT_TRUE(h.editor->ScreenOpen()); });
    h.retype("20");
    h.key(kbAltF3);
    h.answerBox(&boxes);
    h.check([&] { EXPECT_FALSE(h.editor->ScreenOpen()); });
    h.runLoop();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Value not in the range 0 to 20", "Making Change"}));
}

TEST(CharScreen, RefusedKeysLeaveTheFieldAsItWas) {
    EditorHarness h;
    h.openFirstScreen();
    h.retype("12345678");
    h.type("9a -");  // a ninth character, a letter, a blank, a minus
    h.check([&] {
        EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(1)), kLeft + 28, 12)), "12345678");
    });
    // Here the x is refused in a field with room left, while a leading plus is accepted.
    h.retype("x+7");
    h.check([&] { EXPECT_EQ(test::Trim(test::Cells(h.row(fieldRow(1)), kLeft + 28, 12)), "+7"); });
    h.runLoop();
}

// A view that calls a function when it is destroyed, with its window.
struct TeardownProbe : TView {
    // An empty rectangle keeps the probe from covering anything in the window it is inserted into.
    explicit TeardownProbe(std::function<void()> fn)
        : TView(TRect(0, 0, 0, 0)), fn_(std::move(fn)) {}
    // The function is still alive here, because members are destroyed after the destructor's body
    // has run.
    ~TeardownProbe() override { fn_(); }
    std::function<void()> fn_;
};

// The script ends with 99 typed and the screen still open. The probe then goes into that window
// and reports from inside its destruction, when an attempt to commit the edit would show in the
// session, which the harness holds apart from the editor.
TEST(CharScreen, TeardownWithAnEditedScreenOpenRecordsAndShowsNothing) {
    EditorHarness h;
    h.openFirstScreen();
    h.retype("99");
    h.runLoop();
    // What the editor holds while its screen goes, as the application is destroyed.
    bool seen = false, recorded = true;
    std::string committed;
    const savegame::TSession& session = h.session;
    h.editor->CharScreen()->insert(std::make_unique<TeardownProbe>([&] {
        seen = true;
        recorded = session.Changes.Count() != 0;
        committed = session.PartyText[1].Items[0];
    }));
    // A box now would ask the used-up script for a key, inside a destructor.
    h.editor.reset();
    // Without this, a probe that was not destroyed would leave the two results below at their
    // starting values.
    ASSERT_TRUE(seen);
    EXPECT_FALSE(recorded);
    EXPECT_EQ(committed, EditorHarness::sampleText(1, 1, 1));
}

}  // namespace

namespace {

// Up and Down, and the wheel over the fields, go round the fields of screen 5
// (six of them) and never onto a button; the wheel elsewhere does nothing.
TEST(CharScreen, UpDownAndTheWheelMoveRoundTheFieldsOnly) {
    EditorHarness h;
    screens::OpenCharScreen(*h.editor, h.session, 2, 5);
    const TPoint overField3{kLeft + 30, fieldRow(3)};
    const TPoint overLabel5{kLeft + 4, fieldRow(5)};
    const TPoint overButtons{kLeft + 4, kTop + 14};
    struct Step {
        TEvent event;
        int focused;
    };
    // Starts on field 1: Up wraps to 6, Down wraps back to 1 and goes on to 2. The wheel then
    // moves one field from wherever the focus is, not to the field under the pointer: up over
    // label 5 goes from 3 to 2.
    const Step steps[] = {
        {TEvent::key(kbUp), 6},
        {TEvent::key(kbDown), 1},
        {TEvent::key(kbDown), 2},
        {TEvent::wheel(overField3, mwDown), 3},
        {TEvent::wheel(overLabel5, mwUp), 2},
        {TEvent::wheel(overButtons, mwDown), 2},
    };
    for (const Step& s : steps) {
        h.backend.push(s.event);
        h.check([&h, focused = s.focused] { EXPECT_EQ(focusedField(h), focused); });
    }
    h.key(kbDown);
    h.type("9");  // the field reached has its text selected
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->field(3)->text(), "9");
        EXPECT_EQ(h.editor->CharScreen()->frameNote(), "0 to 100");
    });
    h.runLoop();
}

// 300 on screen 1 is refused when the screen is left; the field then has
// its text selected again, so the digit typed next replaces it.
TEST(CharScreen, AFieldRefusedByTheRangeBoxHasItsTextSelectedAgain) {
    EditorHarness h;
    h.openFirstScreen();
    h.retype("300");
    h.key(kbF3);
    h.answerBox();  // Value not in the range 0 to 255
    // Were the 300 not selected, this digit would be added to it instead of leaving "1" alone.
    h.type("1");
    h.check([&] { EXPECT_EQ(h.editor->CharScreen()->field(1)->text(), "1"); });
    h.runLoop();
}

}  // namespace
