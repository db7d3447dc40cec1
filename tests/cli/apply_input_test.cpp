// apply's input on its way in: read with a bound, decoded, parsed with
// bounds; every fault a one-line refusal, every read failure "cannot be read".
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "tests/cli/saved_games.h"
#include "tests/support/pty.h"

namespace cli_test {

using test::TRunResult;

namespace {

TRunResult ApplyFile(const TSavedGames& games, const std::string& bytes) {
    games.Write("edited.json", Bytes(bytes));
    return Partyedit(games, {"apply", "party.dbs", "MIRELDA", "edited.json", "-o", "out.dbs"});
}

const std::string kStrength = R"({"characters": [{"values": {"Attributes": {"Strength": )";

TEST(ApplyInput, UpToTheBoundIsRead) {
    TSavedGames games;
    const std::string document = kStrength + "18}}}]}";
    const TRunResult run =
        ApplyFile(games, document + std::string(kApplyInputBound - document.size(), '\n'));
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_TRUE(run.out.ends_with("wrote out.dbs: 1 change, verified\n")) << run.out;
}

// Reading stops as soon as the bound is passed: an endless input ends too.
TEST(ApplyInput, EndlessStandardInputIsRefusedAtTheBound) {
    TSavedGames games;
    const TRunResult run = PartyeditBy(games, "apply party.dbs MIRELDA -", "< /dev/zero");
    EXPECT_EQ(run.status, 65);
    EXPECT_EQ(run.err,
              "partyedit: standard input: larger than 4 MiB, more than a party's document\n");
}

// The encodings Windows' editors and PowerShell write, read on every platform.
TEST(ApplyInput, ReadsUtf8WithOrWithoutMarkAndUtf16WithMark) {
    TSavedGames games;
    nlohmann::ordered_json edited = ShowJson(games, "party.dbs");
    edited["characters"][1]["values"]["Attributes"]["Strength"] = 19;
    // Beyond ASCII, and beyond the 16-bit plane: decoded, these stay valid JSON.
    edited["file"] = "Café 日本 😀.dbs";
    const std::string text = edited.dump(2);
    const std::vector<std::pair<const char*, std::string>> encodings = {
        {"UTF-8", text},
        {"UTF-8 with mark", "\xEF\xBB\xBF" + text},
        {"UTF-16LE", Utf16(text, false)},
        {"UTF-16BE", Utf16(text, true)},
    };
    for (const auto& [encoding, bytes] : encodings) {
        const TRunResult run = ApplyFile(games, bytes);
        EXPECT_EQ(run.status, 0) << encoding << ": " << run.err;
        EXPECT_EQ(run.out,
                  "TOBRAN Strength: 6 -> 19 (offset 1952)\nwrote out.dbs: 1 change, verified\n")
            << encoding;
        EXPECT_EQ(ReadFileBytes(games.Dir() / "out.dbs"), games.Patched({{1952, 19}})) << encoding;
    }
}

struct TUnreadable {
    const char* name;
    std::string args;
    std::string redirections;
    std::string message;  // after "partyedit: "
};

const std::vector<TUnreadable> kUnreadable = {
    {"FileADirectory", "apply party.dbs MIRELDA sub", "", "sub: cannot be read: Is a directory"},
    {"FileFailsToRead", "apply party.dbs MIRELDA /proc/self/mem", "",
     "/proc/self/mem: cannot be read: Hardware failure"},
    {"StandardInputClosed", "apply party.dbs MIRELDA -", "<&-",
     "standard input: cannot be read: Bad file descriptor"},
    {"StandardInputADirectory", "apply party.dbs MIRELDA", "< sub",
     "standard input: cannot be read: Is a directory"},
    {"SavedGameMissing", "apply nonexist.dbs MIRELDA", "</dev/null",
     "nonexist.dbs: No such file or directory"},
    // The name escaped once, as show escapes it.
    {"NameWithABackslash", "apply party.dbs MIRELDA 'a\\b.json'", "",
     "a\\\\b.json: cannot be read: No such file or directory"},
    {"NameNotUtf8", "apply party.dbs MIRELDA \"$(printf '\\351.json')\"", "",
     "\\xe9.json: cannot be read: No such file or directory"},
};

class ApplyInputUnreadable : public ::testing::TestWithParam<TUnreadable> {};

TEST_P(ApplyInputUnreadable, SaysCannotBeReadWithExit66) {
    const TUnreadable& c = GetParam();
    TSavedGames games;
    const TRunResult run = PartyeditBy(games, c.args, c.redirections);
    EXPECT_EQ(run.status, 66) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "partyedit: " + c.message + "\n");
}

INSTANTIATE_TEST_SUITE_P(Cli, ApplyInputUnreadable, ::testing::ValuesIn(kUnreadable),
                         [](const ::testing::TestParamInfo<TUnreadable>& param) {
                             return std::string(param.param.name);
                         });

// With a terminal on standard input, a missing saved game is said at once
// instead of after the user ends what they type.
TEST(ApplyInput, MissingSavedGameIsReportedBeforeATerminalIsWaitedFor) {
    TSavedGames games;
    const std::string dir = games.Dir().string();
    test::TPty pty(
        80, 24,
        [&] {
            if (::chdir(dir.c_str()) != 0) _exit(127);
            ::execl(PARTYEDIT_BINARY, PARTYEDIT_BINARY, "apply", "nonexist.dbs", "MIRELDA",
                    static_cast<char*>(nullptr));
            _exit(127);
        },
        /*withStderr=*/true);
    ASSERT_TRUE(pty.started());
    std::string shown;
    int got = 0;
    while ((got = pty.pump(10'000, shown)) > 0) {
    }
    // 0: nothing more came in ten seconds, while the program still runs.
    ASSERT_EQ(got, -1) << "still waiting, showing: " << shown;
    int status = 0;
    ASSERT_TRUE(pty.ended(&status, nullptr, true));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 66) << status;
    EXPECT_NE(shown.find("nonexist.dbs: No such file or directory"), std::string::npos) << shown;
}

}  // namespace
}  // namespace cli_test
