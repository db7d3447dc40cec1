// Where the focus goes and how the fields and buttons show it, in a real
// terminal: clicks into fields, changed values, the button Enter presses,
// Left and Right along the buttons.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// An SGR mouse press and release (xterm mode 1006) on cell (COL, ROW), counted from 0.
std::string Click(int col, int row) {
    const std::string at = std::to_string(col + 1) + ";" + std::to_string(row + 1);
    return "\x1b[<0;" + at + "M\x1b[<0;" + at + "m";
}

// A blank cell of field K, right of its text.
int FieldRow(int k) { return kFirstFieldRow + k - 1; }
constexpr int kFieldBlank = kFieldColumn + 7;
constexpr int kButtonRow = 16;

// Clicked into, a field's text is replaced by what is typed; clicked again,
// the cursor goes where the click was. A changed value keeps a look of its
// own, with the focus and without.
TEST_F(TEditorTest, AClickIntoAFieldSelectsItsTextAndAChangedValueLooksChanged) {
    MakeSaveGame("party.dbs", 1000, 61);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    // A field's text shows its face; a blank of it, its background.
    const auto text = [&](int k) { return tmux_.StyleAt(kFieldColumn, FieldRow(k)); };
    const auto background = [&](int k) {
        const std::string style = tmux_.StyleAt(kFieldBlank, FieldRow(k));
        return style.substr(style.find('/'));
    };
    const std::string normal = text(3);
    const std::string focused = background(1);
    ASSERT_FALSE(normal.empty()) << tmux_.Capture().Text();
    ASSERT_NE(background(3), focused);

    tmux_.Type(Click(kFieldColumn + 1, FieldRow(3)));
    tmux_.Type("7");
    ASSERT_TRUE(WaitForField(3, "7"));
    const std::string changedFocused = background(3);
    EXPECT_NE(changedFocused, focused);

    tmux_.Type(Click(kFieldColumn, FieldRow(3)));  // before the 7
    tmux_.Type("1");
    ASSERT_TRUE(WaitForField(3, "17"));

    tmux_.Keys({"Down"});
    ASSERT_TRUE(tmux_.WaitFor([&](const TScreen&) { return background(4) == focused; },
                              "the focus on field 4"));
    EXPECT_NE(text(3), normal);
    EXPECT_NE(background(3), changedFocused);
    EXPECT_EQ(text(5), normal);

    tmux_.Keys({"M-x"});
    ASSERT_TRUE(Answer("Making Change"));
    FinishWithChanges(1);
}

// Prev Char, the default button, looks like the others while another button
// has the focus; Left and Right go round the enabled buttons, and Enter
// presses the one reached.
TEST_F(TEditorTest, TheFocusedButtonTakesEnterAndLeftAndRightGoRoundTheButtons) {
    MakeSaveGame("party.dbs", 1000, 62);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(ReachNameDialog("party.dbs"));
    tmux_.Type("tobran");
    tmux_.Keys({"M-d"});
    ASSERT_TRUE(Answer("TOBRAN is the 2nd character"));
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) { return s.Row(kTitleRow).find(" TOBRAN ") != std::string::npos; },
        "TOBRAN's screen"));
    const TScreen screen = tmux_.Capture();
    const int prevChar = screen.FindColumn(kButtonRow, "rev Char");
    const int nextChar = screen.FindColumn(kButtonRow, "ext Char");
    ASSERT_GE(prevChar, 0) << screen.Text();
    ASSERT_GE(nextChar, 0) << screen.Text();
    const std::string defaultFace = tmux_.StyleAt(prevChar, kButtonRow);
    const std::string normalFace = tmux_.StyleAt(nextChar, kButtonRow);
    ASSERT_NE(defaultFace, normalFace);

    tmux_.Keys({"BTab"});  // onto Next Scr: Prev Scr is off on the first screen
    ASSERT_TRUE(tmux_.WaitFor(
        [&](const TScreen&) { return tmux_.StyleAt(prevChar, kButtonRow) == normalFace; },
        "Prev Char in the common face"));
    tmux_.Keys({"Right", "Right", "Left"});  // round to Next Char, Prev Char, back to Next Char
    ASSERT_TRUE(tmux_.WaitFor(
        [&](const TScreen&) {
            return tmux_.StyleAt(prevChar, kButtonRow) == normalFace &&
                   tmux_.StyleAt(nextChar, kButtonRow) != normalFace;
        },
        "the focus on Next Char"));
    tmux_.Keys({"Enter"});
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) { return s.Row(kTitleRow).find(" KESSANDRA ") != std::string::npos; },
        "KESSANDRA's screen"));
    QuitWithoutChanges();
}

}  // namespace
}  // namespace e2e
