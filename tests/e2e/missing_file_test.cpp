// A file name that does not exist ends the editor with a runtime error.
#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

TEST_F(TEditorTest, MissingFileEndsWithRuntimeError2AfterRestoringTheTerminal) {
    MakeSaveGame("party.dbs", 1000, 5);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Type("absent.dbs");
    tmux_.Keys({"Enter"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 2);
    const std::string err = Stderr();
    EXPECT_NE(err.find("Runtime error 2 at "), std::string::npos) << "stderr: \"" << err << "\"";
    // Printed after the terminal was restored: no escape sequences in it.
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << "stderr: \"" << err << "\"";
    EXPECT_FALSE(Exists("new.dbs"));
    ExpectTerminalRestored();
}

}  // namespace
}  // namespace e2e
