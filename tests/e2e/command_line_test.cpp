// The command line in a real terminal: a saved game given to the editor, and
// --help printed to the terminal without taking the screen.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// The first thing after the welcome box must be the name dialog. The screen is captured once that
// dialog shows, so a file dialog still there would be seen. The name is typed in lower case, yet
// the title must show MIRELDA.
TEST_F(TEditorTest, SavedGameOnTheCommandLineSkipsTheFileDialog) {
    const std::vector<unsigned char> original = MakeSaveGame("party.dbs", 1000, 7);
    ASSERT_TRUE(StartEditorWith({"party.dbs"}));
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText(kNameDialog));
    const TScreen screen = tmux_.Capture();
    EXPECT_FALSE(screen.Contains("Saved Game")) << screen.Text();
    tmux_.Type("mirelda");
    tmux_.Keys({"M-d"});
    ASSERT_TRUE(tmux_.WaitFor(
        [](const TScreen& s) { return s.Row(kTitleRow).find(" MIRELDA ") != std::string::npos; },
        "the character screen of MIRELDA"));
    QuitWithoutChanges();
}

TEST_F(TEditorTest, HelpInATerminalPrintsAndExitsWithoutTakingTheScreen) {
    ASSERT_TRUE(StartEditorWith({"--help"}));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stderr(), "");
    // Standard error is empty, so the help text is looked for on the terminal's screen, where it
    // must still stand after the program has ended.
    ASSERT_TRUE(tmux_.WaitForText("Environment:"));
    ExpectTerminalRestored();
}

TEST_F(TEditorTest, MissingSavedGameIsReportedBeforeTheScreenIsTaken) {
    ASSERT_TRUE(StartEditorWith({"absent.dbs"}));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    // 66 is EX_NOINPUT of sysexits.h. The absent welcome text shows that the file was checked
    // before the editor drew its screen.
    EXPECT_EQ(status, 66);
    EXPECT_EQ(Stderr(), "partyedit: absent.dbs: No such file or directory\n");
    const TScreen screen = tmux_.Capture();
    EXPECT_FALSE(screen.Contains("Press Alt-X When Done")) << screen.Text();
    ExpectTerminalRestored();
}

}  // namespace
}  // namespace e2e
