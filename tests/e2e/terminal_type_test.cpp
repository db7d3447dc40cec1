// A clean session ends well under each common terminal type: status 0 and
// nothing on standard error. In the sanitizer build this also holds the leak
// check to what ncurses leaves allocated for its own use (tests/lsan.supp).
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

class TTerminalTypeTest : public TEditorTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(TTerminalTypeTest, CleanSessionEndsWithStatusZeroAndOnlyTheEndLineOnStderr) {
    MakeSaveGame("party.dbs", 1000, 1);
    ASSERT_TRUE(StartEditor(EStderr::File, "TERM=" + std::string(GetParam())));
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Keys({"Escape"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0) << Stderr();
    EXPECT_EQ(Stderr(), kNoChangesLine);
    EXPECT_FALSE(Exists("new.dbs"));
}

std::string TermName(const ::testing::TestParamInfo<const char*>& info) {
    std::string name = info.param;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

// linux: the console's type.
INSTANTIATE_TEST_SUITE_P(Terminals, TTerminalTypeTest,
                         ::testing::Values("xterm-256color", "linux", "vt100", "screen-256color"),
                         TermName);

}  // namespace
}  // namespace e2e
