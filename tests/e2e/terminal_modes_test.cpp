// How the editor takes a real terminal: the mouse modes reach it while it
// runs (a window follows a drag of its title line), an unknown TERM that
// speaks xterm runs as xterm-256color, one that cannot address the cursor is
// refused before anything is drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// An SGR mouse report (xterm mode 1006) for cell (COL, ROW), counted from 0.
std::string Sgr(int button, int col, int row, bool release = false) {
    return "\x1b[<" + std::to_string(button) + ";" + std::to_string(col + 1) + ";" +
           std::to_string(row + 1) + (release ? "m" : "M");
}

TEST_F(TEditorTest, DraggingTheTitleMovesTheWindow) {
    MakeSaveGame("party.dbs", 1000, 41);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    // The terminal was asked for button-event motion and SGR reports while
    // the editor runs, not only on the way out.
    EXPECT_EQ(tmux_.Format("#{mouse_button_flag}#{mouse_sgr_flag}"), "11");

    const int col = tmux_.Capture().FindColumn(kTitleRow, " MIRELDA ");
    ASSERT_GE(col, 0);
    std::string drag = Sgr(0, col + 1, kTitleRow);  // press on the title
    for (int step = 1; step <= 4; ++step) drag += Sgr(32, col + 1 - step, kTitleRow + step / 4);
    drag += Sgr(0, col - 3, kTitleRow + 1, true);
    tmux_.Type(drag);
    ASSERT_TRUE(tmux_.WaitFor(
        [&](const TScreen& s) { return s.FindColumn(kTitleRow + 1, " MIRELDA ") == col - 4; },
        "the window moved 4 left and 1 down"));
    EXPECT_EQ(tmux_.Capture().FindColumn(kTitleRow, " MIRELDA "), -1);

    QuitWithoutChanges();
}

// The linux console sends Shift-Tab as ESC [ Z, which its terminfo lists
// only among the extended keys: it still moves the focus back.
TEST_F(TEditorTest, ShiftTabMovesTheFocusBackUnderTermLinux) {
    MakeSaveGame("party.dbs", 1000, 44);
    ASSERT_TRUE(StartEditor(EStderr::File, "TERM=linux"));
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    auto cursorOnRow = [&](int row) {
        return tmux_.WaitFor(
            [&](const TScreen&) { return tmux_.Format("#{cursor_y}") == std::to_string(row); },
            "the cursor on row " + std::to_string(row));
    };
    ASSERT_TRUE(cursorOnRow(kFirstFieldRow));
    tmux_.Keys({"Tab", "Tab"});
    ASSERT_TRUE(cursorOnRow(kFirstFieldRow + 2));
    tmux_.Type("\x1b[Z");
    ASSERT_TRUE(cursorOnRow(kFirstFieldRow + 1));
    QuitWithoutChanges();
}

TEST_F(TEditorTest, UnknownXtermLikeTermRunsAsXterm256WithOneLineOnStderr) {
    MakeSaveGame("party.dbs", 1000, 42);
    ASSERT_TRUE(StartEditor(EStderr::File, "TERM=xterm-partyedit-test"));
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stderr(),
              "partyedit: unknown terminal type \"xterm-partyedit-test\"; using xterm-256color\n" +
                  std::string(kNoChangesLine));
}

TEST_F(TEditorTest, TerminalThatCannotAddressTheCursorIsRefusedBeforeDrawing) {
    MakeSaveGame("party.dbs", 1000, 43);
    ASSERT_TRUE(StartEditor(EStderr::File, "TERM=dumb"));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(Stderr(), "partyedit: terminal type \"dumb\" cannot move the cursor\n");
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    const TScreen screen = tmux_.Capture();
    for (int row = 0; row < screen.Height(); ++row)
        if (screen.Row(row).rfind("Pane is dead", 0) != 0) {  // tmux's own line
            EXPECT_EQ(screen.Row(row), "") << "drawn on row " << row << ":\n" << screen.Text();
        }
    ExpectTerminalRestored();
}

#ifdef PARTYEDIT_CURSES_SONAME
// The editor opens curses when it starts; a library that is no library (an
// empty file found first on the search path) is said, before anything is drawn.
TEST_F(TEditorTest, CursesThatCannotBeOpenedIsSaidBeforeDrawing) {
    MakeSaveGame("party.dbs", 1000, 45);
    const std::filesystem::path libs = tmux_.Dir() / "libs";
    std::filesystem::create_directory(libs);
    std::ofstream(libs / PARTYEDIT_CURSES_SONAME).flush();
    ASSERT_TRUE(StartEditor(EStderr::File, "LD_LIBRARY_PATH=" + libs.string()));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 1);
    const std::string said = Stderr();
    EXPECT_EQ(said.rfind(std::string("partyedit: cannot load the terminal library ") +
                             PARTYEDIT_CURSES_SONAME + ": ",
                         0),
              0u)
        << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0");
    ExpectTerminalRestored();
}
#endif

}  // namespace
}  // namespace e2e
