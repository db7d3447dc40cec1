// Finding the party by the first character's name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// The party starts at byte 1234 and the name is typed in lower case while the title has capitals,
// so the search must get past the bytes before the party and ignore case. The items on the screen
// are then compared with the generated bytes.
TEST_F(TEditorTest, LowerCaseNameFindsPartyAndShowsItsItemsThenAltXWritesNothing) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1234, 7);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));

    const TScreen screen = tmux_.Capture();
    for (int k = 1; k <= 10; ++k) {
        const std::string label = std::to_string(k) + ". Item: ";
        EXPECT_NE(screen.Row(kFirstFieldRow + k - 1).find(label), std::string::npos)
            << label << "\n"
            << screen.Text();
        // The value is the first byte of the item's 12-byte entry: item 1 is at 1234 + 184 = 1418,
        // item 10 at 1418 + 9 * 12 = 1526.
        const unsigned value = input[At(1, kItemOffset + kItemStride * (k - 1))];
        EXPECT_EQ(Field(screen, k), std::to_string(value)) << "item " << k << "\n" << screen.Text();
    }
    for (const char* button : {"Next Char", "Prev Char", "Next Scr", "Prev Scr"})
        EXPECT_NE(screen.Row(16).find(button), std::string::npos) << button << "\n"
                                                                  << screen.Text();
    EXPECT_EQ(screen.Row(kStatusRow), kStatusLine);

    QuitWithoutChanges();
    // Read only after the editor has ended, so that a write on its way out would show too.
    EXPECT_EQ(ReadBytes(tmux_.Dir() / "party.dbs"), input) << "the input was changed";
}

TEST_F(TEditorTest, UnknownNameShowsNoticeThenAsksAgainAndEscEnds) {
    MakeSaveGame("party.dbs", 1000, 3);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(ReachNameDialog("party.dbs"));
    tmux_.Type("zorbax");
    tmux_.Keys({"M-d"});
    ASSERT_TRUE(tmux_.WaitForText("No Party Found For"));
    const TScreen notice = tmux_.Capture();
    // Either case will do: what counts is that the notice repeats the name typed.
    EXPECT_TRUE(notice.Contains("ZORBAX") || notice.Contains("zorbax")) << notice.Text();
    EXPECT_FALSE(notice.Contains(kNameDialog)) << "the name dialog should be gone:\n"
                                               << notice.Text();

    tmux_.Keys({"Enter"});
    // The notice must be gone as well, so that the Escape below goes to the dialog.
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) { return s.Contains(kNameDialog) && !s.Contains("No Party Found"); },
        "the name dialog again"));

    // Escape here ends the editor without the two notices that follow Alt-X, so the exit is
    // checked directly and not through QuitWithoutChanges.
    tmux_.Keys({"Escape"});
    ExpectEndedWithoutWriting();
}

TEST_F(TEditorTest, EmptyNameAsksToTypeItThenTheNameDialogComesAgain) {
    MakeSaveGame("party.dbs", 1000, 4);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(ReachNameDialog("party.dbs"));
    // Nothing was typed before this, so the dialog is accepted with an empty name.
    tmux_.Keys({"M-d"});
    ASSERT_TRUE(Answer("Please Type The Name"));
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) {
            return s.Contains(kNameDialog) && !s.Contains("Please Type The Name");
        },
        "the name dialog again"));
    // The dialog still works: the right name now opens the party.
    tmux_.Type("Mirelda");
    tmux_.Keys({"M-d"});
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) {
            // Typed as Mirelda, the name must show as MIRELDA; the blanks around it keep it from
            // matching inside a longer word.
            return s.Row(kTitleRow).find(" MIRELDA ") != std::string::npos &&
                   !s.Contains(kNameDialog);
        },
        "the character screen"));
}

// The second character's name, typed by mistake for the first's: said once,
// then that character's screen of the whole party, where Prev Char leads to
// the first.
TEST_F(TEditorTest, ALaterCharactersNameOpensItsOwnScreenOfThePartyAfterSayingSo) {
    MakeSaveGame("party.dbs", 1000, 5);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(ReachNameDialog("party.dbs"));
    tmux_.Type("tobran");
    tmux_.Keys({"M-d"});
    // WaitForText and not Answer, which would press Enter at once: the notice has to stay up until
    // its other text is checked.
    ASSERT_TRUE(tmux_.WaitForText("TOBRAN is the 2nd character"));
    EXPECT_TRUE(tmux_.Capture().Contains("MIRELDA's party")) << tmux_.Capture().Text();
    tmux_.Keys({"Enter"});
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) {
            return s.Row(kTitleRow).find(" TOBRAN ") != std::string::npos &&
                   !s.Contains("MIRELDA's party");
        },
        "TOBRAN's first screen"));
    tmux_.Keys({"F4"});
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) { return s.Row(kTitleRow).find(" MIRELDA ") != std::string::npos; },
        "MIRELDA's first screen"));
    // Going from one character to another must not count as a change, so Alt-X still leads through
    // the notices for an unchanged party.
    QuitWithoutChanges();
}

}  // namespace
}  // namespace e2e
