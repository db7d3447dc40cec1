/*
 * Moves the editor between six characters and six screens by keys and commands, and checks where
 * it arrives, what it records and which commands stay enabled. Input and checks are queued on the
 * harness and played in order by runLoop; many tests then look at the final state. A parameterised
 * suite tries the four commands from each position, while single tests cover edits, refused moves,
 * a closed screen and the bounds. Two probe views, inserted among the real ones, report a
 * destroyed screen and the commands delivered. The enabled commands are static state of TView,
 * shared by whatever views exist.
 */
#include "app/navigation.h"

#include <gtest/gtest.h>

#include "savegame/change_list.h"
#include "screens/char_screen.h"
#include "screens/screen_host.h"
#include "tests/support/case_name.h"
#include "tests/support/editor_harness.h"
#include "tui/controls/button.h"
#include "tui/controls/desktop.h"
#include "tui/core/keys.h"

using namespace tui;
using screens::cmNextChar;
using screens::cmNextScr;
using screens::cmPrevChar;
using screens::cmPrevScr;
using test::EditorHarness;

namespace {

// The enabled navigation commands that belong to a position.
void expectInvariant(int c, int s) {
    // At (1, 1) just the two Next commands are enabled, at (6, 6) just the two Prev ones.
    EXPECT_EQ(TView::commandEnabled(cmPrevChar), c > 1) << c << "," << s;
    EXPECT_EQ(TView::commandEnabled(cmNextChar), c < 6) << c << "," << s;
    EXPECT_EQ(TView::commandEnabled(cmPrevScr), s > 1) << c << "," << s;
    EXPECT_EQ(TView::commandEnabled(cmNextScr), s < 6) << c << "," << s;
}

// Walks from (1, 1) to a position with the real commands.
void walkTo(EditorHarness& h, int c, int s) {
    // Pushes c - 1 and s - 1 commands, so (3, 4) takes two and three. They are merely queued: a
    // check of the arrival has to be queued after them.
    for (int i = 1; i < c; ++i) h.backend.pushCommand(cmNextChar);
    for (int i = 1; i < s; ++i) h.backend.pushCommand(cmNextScr);
}

// A view that marks its destruction: put into a screen, it tells whether the screen was closed.
struct DestructionProbe : TView {
    explicit DestructionProbe(bool* gone) : TView(TRect(0, 0, 0, 0)), gone_(gone) {}
    ~DestructionProbe() override { *gone_ = true; }
    // Belongs to the test and must outlive the view, whose destructor writes through it.
    bool* gone_;
};

// A view on the desktop that notes every command the focused window is given.
struct CommandProbe : TView {
    explicit CommandProbe(std::vector<std::uint16_t>* seen)
        : TView(TRect(0, 0, 0, 0)), seen_(seen) {
        // Lets the probe see commands ahead of the focused view; without it, an unfocused view
        // would not be offered them. handleEvent leaves the event uncleared, so it still reaches
        // the window.
        options |= ofPreProcess;
    }
    void handleEvent(TEvent& event) override {
        if (event.what == evCommand) seen_->push_back(event.message.command);
    }
    std::vector<std::uint16_t>* seen_;
};

struct Move {
    int c, s;
    std::uint16_t command;
};

// Gives names such as "Char3Screen4PrevChar". The index relies on the four command numbers being
// consecutive in the order of the array; another order would give wrong names or read outside it.
std::string NameOf(const Move& m) {
    const char* names[] = {"NextChar", "PrevChar", "NextScr", "PrevScr"};
    return "Char" + std::to_string(m.c) + "Screen" + std::to_string(m.s) +
           names[m.command - cmNextChar];
}

class EveryPositionAndCommand : public ::testing::TestWithParam<Move> {};

TEST_P(EveryPositionAndCommand, MovesOneStepAndKeepsTheEnabledSetInStep) {
    const Move m = GetParam();
    EditorHarness h;
    h.openFirstScreen();
    walkTo(h, m.c, m.s);
    // Proves that the walk arrived, so a later failure belongs to the one command under test.
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->CharNo, m.c);
        EXPECT_EQ(h.editor->CharScreen()->ScreenNo, m.s);
        expectInvariant(m.c, m.s);
    });
    h.backend.pushCommand(m.command);
    h.runLoop();
    // The expected position is clamped: Next Char on character 6 gives min(7, 6) = 6, so a command
    // at a bound ends where it began.
    int c = m.c, s = m.s;
    if (m.command == cmNextChar) c = std::min(c + 1, 6);
    if (m.command == cmPrevChar) c = std::max(c - 1, 1);
    if (m.command == cmNextScr) s = std::min(s + 1, 6);
    if (m.command == cmPrevScr) s = std::max(s - 1, 1);
    EXPECT_EQ(h.editor->CharScreen()->CharNo, c);
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, s);
    expectInvariant(c, s);
    ASSERT_TRUE(h.editor->ScreenOpen());
    EXPECT_EQ(h.editor->CharScreen()->CharNo, c);
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, s);
    // A single child shows that the old screen was taken off the desktop and not left beneath the
    // new one.
    EXPECT_EQ(h.editor->deskTop->children().size(), 1u);
}

// Lists 6 x 6 x 4 = 144 moves, of which 24 push against a bound, six for each command.
std::vector<Move> allMoves() {
    std::vector<Move> out;
    for (int c = 1; c <= 6; ++c)
        for (int s = 1; s <= 6; ++s)
            for (std::uint16_t cmd : {cmNextChar, cmPrevChar, cmNextScr, cmPrevScr})
                out.push_back({c, s, cmd});
    return out;
}

INSTANTIATE_TEST_SUITE_P(Table, EveryPositionAndCommand, ::testing::ValuesIn(allMoves()),
                         test::CaseName());

TEST(Navigation, F3FiveTimesReachesTheLastCharacterAndGreysItsWays) {
    EditorHarness h;
    h.openFirstScreen();
    for (int i = 0; i < 5; ++i) h.key(kbF3);
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->CharNo, 6);
        EXPECT_NE(h.row(2).find(" FENELLA "), std::string::npos);
        // The button and the status item are drawn greyed.
        auto* next = dynamic_cast<TButton*>(h.editor->CharScreen()->firstThat([](TView& v) {
            auto* b = dynamic_cast<TButton*>(&v);
            return b && b->command() == cmNextChar;
        }));
        // On failure this leaves just the lambda, before the null pointer is used; the queued
        // input still runs.
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->state & sfDisabled);
        EXPECT_EQ(h.backend.screen().at(1, 24).color, TColor::StatusDisabled);  // "F3 NxtChar"
        EXPECT_EQ(h.backend.screen().at(13, 24).color, TColor::StatusHot);      // "F4" enabled
    });
    h.key(kbF3);  // disabled now: F3 gives nothing
    h.runLoop();
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 6);
}

TEST(Navigation, CharacterMoveKeepsTheScreenAndScreenMoveKeepsTheCharacter) {
    EditorHarness h;
    h.openFirstScreen();
    // From (3, 4), F3 leads to (4, 4) and F6 to (4, 3), the screen that has the "10. Hands" field.
    walkTo(h, 3, 4);
    h.key(kbF3);
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->CharNo, 4);
        EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 4);
    });
    h.key(kbF6);
    h.check([&] { EXPECT_NE(h.screen().find("10. Hands"), std::string::npos); });
    h.runLoop();
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 4);
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 3);
}

TEST(Navigation, CommandAtABoundRecordsTheEditsAndReopensTheSameScreen) {
    EditorHarness h;
    h.openFirstScreen();
    std::vector<std::string> boxes;
    h.retype("99");
    h.backend.pushCommand(cmPrevChar);  // as from a disabled default button elsewhere
    h.answerBox(&boxes);
    h.runLoop();
    // Exactly one notice: the screen was closed, which recorded the 99, and opened again at the
    // same position.
    EXPECT_EQ(boxes, std::vector<std::string>{"Making Change"});
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 1);
    ASSERT_TRUE(h.editor->ScreenOpen());
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 1);
    expectInvariant(1, 1);
}

TEST(Navigation, EnterOnTheFirstCharactersScreenPressesNothing) {
    // Declared before the harness and so destroyed after it: a probe that dies with the harness
    // still has a flag to write to.
    bool closed = false;
    EditorHarness h;
    h.openFirstScreen();
    h.editor->CharScreen()->insert(std::make_unique<DestructionProbe>(&closed));
    h.retype("99");  // an edit that closing the screen would record, with its notice
    h.key(kbEnter);
    h.check([&] {
        EXPECT_FALSE(h.boxShown()) << h.boxText();
        EXPECT_TRUE(h.session.Changes.AtEnd());
        EXPECT_FALSE(closed) << "the screen was closed";
        // The typed value is still in its field, though nothing was recorded.
        EXPECT_NE(h.row(3 + 2).find("99"), std::string::npos) << h.screen();
    });
    h.runLoop();
    EXPECT_FALSE(closed);
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 1);
}

TEST(Navigation, EnterOnLaterCharactersPressesPrevChar) {
    EditorHarness h;
    h.openFirstScreen();
    // Two F3 lead to character 3; Enter in the field then presses the marked Prev Char, back to 2.
    h.key(kbF3);
    h.key(kbF3);
    h.key(kbEnter);
    h.runLoop();
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 2);
}

TEST(Navigation, AChangedValueIsRecordedBeforeTheNextScreenShows) {
    EditorHarness h;
    h.openFirstScreen();
    // Starts as true so that the test fails if the check below does not run.
    bool newScreenShown = true;
    h.retype("5");
    h.key(kbF5);
    h.check([&] {
        // Looked at while the notice is up: the new screen may be drawn only after the box is
        // answered.
        newScreenShown = h.screen().find("1. Strength") != std::string::npos;
        EXPECT_EQ(h.boxText(), "Making Change");
    });
    h.key(kbEnter);
    h.check([&] { EXPECT_NE(h.screen().find("1. Strength"), std::string::npos); });
    h.runLoop();
    EXPECT_FALSE(newScreenShown);
    EXPECT_EQ(h.session.Changes.Count(), 1u);
}

TEST(Navigation, AnInvalidScreenBlocksTheMoveAndKeepsItsEdits) {
    EditorHarness h;
    h.openFirstScreen();
    std::vector<std::string> boxes;
    h.retype("12");
    h.key(kbTab);
    h.retype("256");
    h.key(kbF3);
    h.answerBox(&boxes);
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->CharNo, 1);
        EXPECT_EQ(h.backend.cursor().y, 2 + 2 + 2);  // field 2 has the focus
    });
    // Replaces the refused 256. The 12 in field 1 survived the blocked move, so the second F3
    // records both values, with a notice for each.
    h.retype("0");
    h.key(kbF3);
    h.answerBox(&boxes);
    h.answerBox(&boxes);
    h.runLoop();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Value not in the range 0 to 255", "Making Change",
                                               "Making Change"}));
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 2);
    EXPECT_EQ(h.session.Changes.Count(), 2u);
}

TEST(Navigation, AfterClosingTheScreenTheNextCommandOpensWithoutClosing) {
    EditorHarness h;
    h.openFirstScreen();
    h.key(kbAltF3);
    h.check([&] { EXPECT_FALSE(h.editor->ScreenOpen()); });
    h.key(kbF3);
    h.runLoop();
    // Must come before the uses of CharScreen(), which is null while no screen is open. The move
    // counts from the position shown last, (1, 1).
    ASSERT_TRUE(h.editor->ScreenOpen());
    EXPECT_EQ(h.editor->CharScreen()->CharNo, 2);
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 1);
}

TEST(Navigation, F5FallsThroughToZoomAndF6ToNextWindowAtTheBounds) {
    // Declared before the harness, as the probe on its desktop keeps a pointer to it.
    std::vector<std::uint16_t> seen;
    EditorHarness h;
    h.openFirstScreen();
    h.editor->deskTop->insert(std::make_unique<CommandProbe>(&seen));
    h.key(kbF6);  // screen 1: cmPrevScr disabled, F6 gives cmNext, one window: stays
    h.check([&] {
        EXPECT_EQ(seen, std::vector<std::uint16_t>{cmNext});
        EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 1);
        EXPECT_TRUE(h.editor->ScreenOpen());
    });
    for (int i = 0; i < 5; ++i) h.key(kbF5);
    h.check([&] {
        EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 6);
        // The five F5 moves were noted as commands too; they are dropped so that the next check
        // sees the sixth F5 alone.
        seen.clear();
    });
    h.key(kbF5);  // screen 6: cmZoom is disabled for a dialog: nothing
    h.check([&] {
        EXPECT_TRUE(seen.empty());
        TView::enableCommand(cmZoom);  // as where a window can zoom
    });
    h.key(kbF5);
    h.check([&] {
        EXPECT_EQ(seen, std::vector<std::uint16_t>{cmZoom});
        // The enabled set is static and outlives this editor, so the change has to be undone for
        // the tests that follow.
        TView::disableCommand(cmZoom);
    });
    h.runLoop();
    EXPECT_EQ(h.editor->CharScreen()->ScreenNo, 6);
    EXPECT_TRUE(h.editor->ScreenOpen());
    EXPECT_FALSE(TView::commandEnabled(cmZoom));
}

}  // namespace
