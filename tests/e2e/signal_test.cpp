// A signal that ends the editor leaves the terminal as it found it.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>

#include "tests/e2e/editor_session.h"
#include "tests/support/sanitizer.h"

namespace e2e {
namespace {

struct TSignalCase {
    int signal;
    const char* name;
};

void PrintTo(const TSignalCase& c, std::ostream* out) { *out << c.name; }

class TSignalTest : public TEditorTest, public ::testing::WithParamInterface<TSignalCase> {};

TEST_P(TSignalTest, EndsTheEditorAndRestoresTheTerminal) {
    MakeSaveGame("party.dbs", 1000, 21);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));
    // The editor has taken the terminal: the check below is not vacuous.
    ASSERT_EQ(tmux_.Format("#{alternate_on}"), "1");
    EXPECT_NE(tmux_.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_all_flag}"
                           "#{mouse_standard_flag}#{mouse_sgr_flag}"),
              "00000")
        << "no mouse reporting while the editor runs";

    const pid_t pid = EditorPid();
    ASSERT_GT(pid, 0);
    ASSERT_EQ(kill(pid, GetParam().signal), 0);
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    const int sig = GetParam().signal;
    EXPECT_EQ(status, test_support::SanitizerEndsOn(sig) ? 1 : 128 + sig)
        << "not ended by " << GetParam().name;
    ExpectTerminalRestored();
    EXPECT_FALSE(Exists("new.dbs"));
    // The first line on stderr says so (a sanitizer may report after it).
    EXPECT_EQ(Stderr().rfind("partyedit: interrupted; new.dbs was not written\n", 0), 0u)
        << Stderr();
}

// A closed terminal window hangs up only the session leader (the wrapper,
// which survives it); the editor finds its terminal gone and must end too.
TEST_F(TEditorTest, TerminalGoneEndsTheEditor) {
    MakeSaveGame("party.dbs", 1000, 22);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));
    const pid_t pid = EditorPid();
    ASSERT_GT(pid, 0);
    tmux_.KillServer();
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 128 + SIGHUP);
    EXPECT_NE(kill(pid, 0), 0) << "the editor still runs";
    EXPECT_FALSE(Exists("new.dbs"));
}

INSTANTIATE_TEST_SUITE_P(
    Signals, TSignalTest,
    ::testing::Values(TSignalCase{SIGTERM, "SIGTERM"}, TSignalCase{SIGHUP, "SIGHUP"},
                      TSignalCase{SIGINT, "SIGINT"}, TSignalCase{SIGQUIT, "SIGQUIT"},
                      TSignalCase{SIGPIPE, "SIGPIPE"}, TSignalCase{SIGUSR1, "SIGUSR1"},
                      TSignalCase{SIGUSR2, "SIGUSR2"}, TSignalCase{SIGALRM, "SIGALRM"},
                      TSignalCase{SIGSEGV, "SIGSEGV"}, TSignalCase{SIGBUS, "SIGBUS"},
                      TSignalCase{SIGFPE, "SIGFPE"}, TSignalCase{SIGILL, "SIGILL"},
                      TSignalCase{SIGABRT, "SIGABRT"}),
    [](const ::testing::TestParamInfo<TSignalCase>& param) {
        return std::string(param.param.name);
    });

}  // namespace
}  // namespace e2e
