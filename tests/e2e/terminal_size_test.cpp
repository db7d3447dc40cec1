// Terminals smaller than the editor's windows: one line says so, the editor
// waits, and everything is as it was once the terminal is large enough.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

::testing::AssertionResult WaitForScreen(const TTmuxSession& tmux, const std::string& text) {
    // Text() puts the row number before each row, so equality covers the number of rows and every
    // row's place and characters, not just the presence of some text.
    return tmux.WaitFor([&](const TScreen& s) { return s.Text() == text; }, "the screen before");
}

TEST_F(TEditorTest, TooSmallSaysSoIgnoresKeysAndTheScreenComesBackWhole) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1000, 3);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    const std::size_t offset = At(1, kItemOffset);
    const std::string value = std::to_string(OtherValue(input[offset], 255));
    tmux_.Type(value);
    ASSERT_TRUE(WaitForField(1, value));
    const std::string before = tmux_.Capture().Text();

    tmux_.Resize(50, 15);
    ASSERT_TRUE(tmux_.WaitForText("Terminal too small: 50x15, needs 80x24"));
    EXPECT_FALSE(tmux_.Capture().Contains("MIRELDA"));
    tmux_.Type("9");
    tmux_.Keys({"F5"});
    tmux_.Resize(1, 1);
    // One column holds the first figure of the needed size.
    ASSERT_TRUE(tmux_.WaitFor([](const TScreen& s) { return s.Row(0) == "8"; }, "1x1"));
    tmux_.Resize(80, 25);
    ASSERT_TRUE(WaitForScreen(tmux_, before)) << tmux_.Capture().Text();

    // The edit is still there and is written.
    tmux_.Keys({"F5"});
    ASSERT_TRUE(Answer("Making Change"));
    ASSERT_TRUE(tmux_.WaitForText("1. Strength"));
    tmux_.Keys({"M-x"});
    FinishWithChanges(1);
    std::vector<unsigned char> expected = input;
    expected[offset] = static_cast<unsigned char>(std::stoi(value));
    EXPECT_EQ(ReadBytes(tmux_.Dir() / "new.dbs"), expected);
}

TEST_F(TEditorTest, StartedInATinyPaneTheStartNoticeShowsWholeOnceItGrows) {
    MakeSaveGame("party.dbs", 1000, 1);
    ASSERT_TRUE(StartEditor(EStderr::File, "", 40, 10));
    ASSERT_TRUE(tmux_.WaitForText("Terminal too small: 40x10, needs 80x24"));
    tmux_.Resize(80, 25);
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));
    const TScreen notice = tmux_.Capture();
    const int top = notice.FindRow("Information");
    ASSERT_GE(top, 1) << notice.Text();
    EXPECT_NE(notice.Row(top).find("╔"), std::string::npos) << notice.Text();
    EXPECT_NE(notice.Row(top + 8).find("╝"), std::string::npos) << notice.Text();
    EXPECT_NE(notice.Row(top + 6).find("OK"), std::string::npos) << notice.Text();

    // Open through shrinking to 1x1 and back: the same box.
    tmux_.Resize(1, 1);
    // One column holds the first figure of the needed size.
    ASSERT_TRUE(tmux_.WaitFor([](const TScreen& s) { return s.Row(0) == "8"; }, "1x1"));
    tmux_.Resize(80, 25);
    ASSERT_TRUE(WaitForScreen(tmux_, notice.Text())) << tmux_.Capture().Text();
    tmux_.Keys({"Enter"});
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace e2e
