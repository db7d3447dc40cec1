// F2 in the real editor: two edits on two screens, one set back, the copy
// written with the other; and Ctrl-C typed at the terminal.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// Leaving the item screen with F5 records the first edit, while the second is still in an open
// field when F2 is pressed. The list therefore has to show both kinds of edit at once, and
// reverting the recorded one must not disturb the open one.
TEST_F(TEditorTest, ChangesListShowsTwoEditsOneIsRevertedAndTheCopyHoldsTheOther) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1000, 31);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "MIRELDA", "MIRELDA"));
    const std::size_t item1 = At(1, kItemOffset);
    const std::size_t strength = At(1, kAttributeOffset);
    const std::string itemValue = std::to_string(OtherValue(input[item1], 255));
    const std::string strengthValue = std::to_string(OtherValue(input[strength], 20));

    tmux_.Type(itemValue);
    ASSERT_TRUE(WaitForField(1, itemValue));
    tmux_.Keys({"F5"});
    ASSERT_TRUE(Answer("Making Change"));
    // Typing before the new screen is up could send the digits to the wrong field.
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) {
            return s.Row(kFirstFieldRow).find("1. Strength") != std::string::npos;
        },
        "the attributes screen"));
    tmux_.Type(strengthValue);
    ASSERT_TRUE(WaitForField(1, strengthValue));

    // One line each, in the order of the copy; the open screen's edit is not yet recorded.
    const std::string itemLine = std::to_string(input[item1]) + " \u2192 " + itemValue;
    // Each line is recognised by its loaded value, an arrow and the new value, so a line with the
    // right field but wrong numbers is not found.
    const std::string strengthLine = std::to_string(input[strength]) + " \u2192 " + strengthValue;
    tmux_.Keys({"F2"});
    ASSERT_TRUE(tmux_.WaitForText(itemLine));
    const TScreen list = tmux_.Capture();
    const int itemRow = list.FindRow(itemLine);
    const int strengthRow = list.FindRow(strengthLine);
    ASSERT_GT(itemRow, 0) << list.Text();
    // Adjacent rows show that nothing is listed between the two edits and that the item comes
    // first.
    EXPECT_EQ(strengthRow, itemRow + 1) << list.Text();
    EXPECT_NE(list.Row(itemRow).find("1. Item:"), std::string::npos) << list.Text();
    EXPECT_NE(list.Row(itemRow).find(std::to_string(item1)), std::string::npos) << list.Text();
    EXPECT_EQ(list.Row(itemRow).find("not yet recorded"), std::string::npos) << list.Text();
    EXPECT_NE(list.Row(strengthRow).find("not yet recorded"), std::string::npos) << list.Text();

    tmux_.Keys({"DC"});  // Del on the first line: item 1 back to the loaded value
    ASSERT_TRUE(tmux_.WaitFor([&](const TScreen& s) { return !s.Contains(itemLine); },
                              "the item's line gone"));
    EXPECT_TRUE(tmux_.Capture().Contains(strengthLine));
    tmux_.Keys({"Escape"});
    // The window must be gone before Alt-X is sent, so that the key reaches the editor and not the
    // list.
    ASSERT_TRUE(tmux_.WaitFor([](const TScreen& s) { return !s.Contains("Revert All"); },
                              "the changes window closed"));

    tmux_.Keys({"M-x"});
    // Strength is still uncommitted at this point, so Alt-X first asks about it; after that one
    // change is left to write.
    ASSERT_TRUE(Answer("Making Change"));
    FinishWithChanges(1);
    std::vector<unsigned char> expected = input;
    // Starting from the input, the whole-file comparison also proves that item 1 has its loaded
    // value again.
    expected[strength] = static_cast<unsigned char>(std::stoi(strengthValue));
    EXPECT_EQ(ReadBytes(tmux_.Dir() / "new.dbs"), expected);
    ExpectTerminalRestored();
}

// 130 is 128 + 2, the usual status for an end by SIGINT. The key is typed through tmux while the
// name dialog is open, before a party has been chosen.
TEST_F(TEditorTest, CtrlCTypedWithoutChangesEndsAtOnceWithStatus130) {
    MakeSaveGame("party.dbs", 1000, 32);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(ReachNameDialog("party.dbs"));
    tmux_.Keys({"C-c"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 130);
    EXPECT_EQ(Stderr(), "partyedit: interrupted; new.dbs was not written\n");
    EXPECT_FALSE(Exists("new.dbs"));
    ExpectTerminalRestored();
}

}  // namespace
}  // namespace e2e
