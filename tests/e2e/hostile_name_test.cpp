// A file name made of terminal commands reaches the terminal only escaped.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

TEST_F(TEditorTest, ARuntimeErrorNamingAHostileFileShowsTheNameEscapedAndLeavesTheTerminalAlone) {
    // Sets the window title to X and clears the screen when written raw. A
    // device behind it makes opening it fail with run-time error 5.
    const std::string hostile = "\x1b]0;X\x07\x1b[2J.dbs";
    std::filesystem::create_symlink("/dev/null", tmux_.Dir() / hostile);
    ASSERT_TRUE(StartEditor(EStderr::Terminal));
    const std::string title = tmux_.Format("#{pane_title}");
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Keys({"Tab", "Down", "Enter"});  // past "../" to the one file
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 5);
    // tmux's notice of the ended pane scrolls the screen up a line: the
    // message may be in the history by then.
    const std::string shown =
        "Runtime error 5 at opening " + (tmux_.Dir() / "").string() + "\\x1b]0;X\\x07\\x1b[2J.dbs.";
    EXPECT_TRUE(tmux_.WaitFor(
        [&](const TScreen&) { return tmux_.CaptureWithHistory().Contains(shown); }, shown));
    EXPECT_EQ(tmux_.Format("#{pane_title}"), title) << "the window title was changed";
    ExpectTerminalRestored();
}

TEST_F(TEditorTest, ASavedGameWhoseNameIsNotUtf8IsOpenedByItsOwnBytes) {
    MakeSaveGame("caf\xe9.dbs", 1000, 5);  // a Latin-1 name
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("caf\\xe9.dbs"));  // listed escaped
    tmux_.Keys({"Tab", "Down", "Enter"});
    EXPECT_TRUE(tmux_.WaitForText(kNameDialog)) << Stderr();
}

TEST(HostileTerm, AnUnknownTerminalTypeIsQuotedEscaped) {
    std::string why;
    if (!TTmuxSession::Available(why)) GTEST_SKIP() << why;
    TTmuxSession tmux;
    ASSERT_TRUE(tmux.Start("TERM=\"$(printf 'x\\033]0;X\\007')\" '" PARTYEDIT_BINARY
                           "' 2> err.txt; echo $? > rc.txt"));
    ASSERT_TRUE(tmux.WaitForFile(tmux.Dir() / "rc.txt"));
    EXPECT_EQ(ReadText(tmux.Dir() / "err.txt"),
              "partyedit: unknown terminal type \"x\\x1b]0;X\\x07\"\n");
}

}  // namespace
}  // namespace e2e
