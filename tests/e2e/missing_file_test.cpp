// A saved game that cannot be opened ends the editor with a runtime error:
// a name that does not exist, or a FIFO named like a saved game (refused at
// once, not waited on).
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ostream>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

struct TUnopenableCase {
    const char* name;
    bool fifo;  // made as a FIFO; otherwise absent
    int code;
};

void PrintTo(const TUnopenableCase& c, std::ostream* out) { *out << c.name; }

class TUnopenableTest : public TEditorTest,
                        public ::testing::WithParamInterface<TUnopenableCase> {};

TEST_P(TUnopenableTest, EndsWithTheRuntimeErrorAfterRestoringTheTerminal) {
    const TUnopenableCase& c = GetParam();
    MakeSaveGame("party.dbs", 1000, 5);
    const std::string file = std::string(c.name) + ".dbs";
    if (c.fifo) {
        ASSERT_EQ(::mkfifo((tmux_.Dir() / file).c_str(), 0644), 0);
    }
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(Answer("Press Alt-X When Done"));
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    tmux_.Type(file);
    tmux_.Keys({"Enter"});
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, c.code);
    const std::string err = Stderr();
    const std::string expected = "Runtime error " + std::to_string(c.code) + " at ";
    EXPECT_NE(err.find(expected), std::string::npos) << "stderr: \"" << err << "\"";
    // Printed after the terminal was restored: no escape sequences in it.
    EXPECT_EQ(err.find('\x1b'), std::string::npos) << "stderr: \"" << err << "\"";
    EXPECT_FALSE(Exists("new.dbs"));
    ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Files, TUnopenableTest,
                         ::testing::Values(TUnopenableCase{"absent", false, 2},
                                           TUnopenableCase{"fifo", true, 5}),
                         [](const auto& test) { return std::string(test.param.name); });

}  // namespace
}  // namespace e2e
