// How the editor looks in terminals other than the usual one: a locale
// without UTF-8, a terminal that cannot hide its cursor.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// The screen holds no "?" of its own on any of these.
void ExpectNoQuestionMark(const TScreen& screen, const char* what) {
    EXPECT_FALSE(screen.Contains("?")) << what << ":\n" << screen.Text();
}

TEST_F(TEditorTest, WithoutUtf8FramesPatternShadowsAndMarkersAreLineDrawingOrAscii) {
    MakeSaveGame("party.dbs", 1000, 1);
    ASSERT_TRUE(StartEditor(EStderr::File, "LANG=C LC_ALL=C"));
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));
    const TScreen notice = tmux_.Capture();
    ExpectNoQuestionMark(notice, "the start notice");
    // The marks of the default button are ASCII.
    EXPECT_TRUE(notice.Contains(">OK<")) << notice.Text();
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    const TScreen screen = tmux_.Capture();
    ExpectNoQuestionMark(screen, "the character screen");
    // The desktop's shade and the shadows are not "#"; the close icon is.
    EXPECT_NE(screen.Row(kTitleRow).find("MIRELDA"), std::string::npos) << screen.Text();
    const std::string title = screen.Row(kTitleRow);
    EXPECT_EQ(std::count(title.begin(), title.end(), '#'), 1) << screen.Text();
    EXPECT_NE(title.find("[#]"), std::string::npos) << screen.Text();
    EXPECT_EQ(screen.Row(1).find('#'), std::string::npos) << screen.Text();
    EXPECT_NE(screen.Row(1).find_first_not_of(' '), std::string::npos) << screen.Text();
    QuitWithoutChanges();
}

TEST_F(TEditorTest, ACursorThatCannotBeHiddenRestsOnTheFieldOrInTheCorner) {
    MakeSaveGame("party.dbs", 1000, 1);
    ASSERT_TRUE(StartEditor(EStderr::File, "TERM=xterm-mono"));
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));
    // Nothing takes typing: the cursor waits in the last cell.
    EXPECT_EQ(tmux_.Format("#{cursor_x},#{cursor_y}"), "79,24");
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    ASSERT_TRUE(tmux_.WaitFor(
        [&](const TScreen&) {
            return tmux_.Format("#{cursor_y}") == std::to_string(kFirstFieldRow);
        },
        "the cursor on the first field"));
    const int x = std::stoi(tmux_.Format("#{cursor_x}"));
    EXPECT_GE(x, kFieldColumn);
    EXPECT_LE(x, kFieldColumn + 10);
    tmux_.Keys({"M-x"});
    ASSERT_TRUE(tmux_.WaitForText("Checking for Changes"));
    EXPECT_EQ(tmux_.Format("#{cursor_x},#{cursor_y}"), "79,24");
    tmux_.Keys({"Enter"});
    ASSERT_TRUE(Answer("No Were Changes Made"));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
}

}  // namespace
}  // namespace e2e
