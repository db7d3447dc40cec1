/*
 * Runs the editor in a tmux pane and judges it by the screen and by files left in the session's
 * folder. StartEditor writes a wrapper script that records the terminal settings, the PID and,
 * last of all, the exit status in rc.txt. The dialog helpers wait for a text before they send
 * keys, so that no key arrives ahead of its window. WaitForExit waits for rc.txt, and the checks
 * on stderr and the terminal settings count on it having returned.
 */
#include "tests/e2e/editor_session.h"

#include <cstdlib>
#include <fstream>

namespace e2e {

namespace {

// A single quote cannot stand inside a single-quoted shell word, so each one closes the word, adds
// an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string Quote(std::string_view text) {
    std::string out = "'";
    for (const char c : text) {
        if (c == '\'')
            out += "'\\''";
        else
            out += c;
    }
    return out + "'";
}

std::string QuotedWords(const std::vector<std::string>& words) {
    std::string out;
    for (const std::string& word : words) out += " " + Quote(word);
    return out;
}

std::string Trim(std::string text) {
    const auto first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return text.substr(first, last - first + 1);
}

}  // namespace

// A value in the upper half drops to a third, a lower one goes past the middle of the room above
// it. With max 255, 200 gives 66 and 10 gives 10 + 122 + 1 = 133.
unsigned OtherValue(unsigned original, unsigned max) {
    return original >= max / 2 ? original / 3 : original + (max - original) / 2 + 1;
}

void TEditorTest::SetUp() {
    std::string why;
    if (!TTmuxSession::Available(why)) GTEST_SKIP() << why;
    // With an empty folder name, the paths built from it would be relative to the test's own
    // working directory.
    ASSERT_FALSE(tmux_.Dir().empty());
}

std::vector<unsigned char> TEditorTest::MakeSaveGame(const std::string& file, std::size_t partyBase,
                                                     unsigned seed) {
    // At() counts from this base, so after several calls it fits the saved game made last.
    partyBase_ = partyBase;
    const std::filesystem::path path = tmux_.Dir() / file;
    const test::TRunResult run =
        RunProgram({MAKE_SAVEGAME, path.string(), "--size", "6000", "--offset",
                    std::to_string(partyBase), "--seed", std::to_string(seed)});
    EXPECT_EQ(run.status, 0) << "make_savegame failed: " << run.err;
    EXPECT_EQ(run.out, "MIRELDA\n");
    const std::vector<unsigned char> bytes = ReadBytes(path);
    EXPECT_EQ(bytes.size(), 6000u);
    return bytes;
}

::testing::AssertionResult TEditorTest::StartEditor(EStderr stderrTo, std::string_view env,
                                                    int width, int height) {
    // The editor runs in the foreground of the pane (so it reads the terminal as
    // a user's program would); the inner shell records its PID and execs it.
    // The wrapper catches HUP/INT/TERM so that it survives to record the
    // settings after; caught signals are reset to their default for the editor.
    const bool toFile = stderrTo == EStderr::File;
    // exec keeps the process, so the PID the inner shell writes becomes the editor's; $0 and $@
    // carry the program and its arguments past the inner quotes. rc.txt comes last and by rename,
    // so whoever sees it finds the whole number in it and after.txt already written.
    const std::string script =
        "trap : HUP INT TERM\n"
        "stty -g > before.txt\n"
        "sh -c 'echo $$ > pid.txt; exec \"$0\" \"$@\"" +
        std::string(toFile ? " 2> err.txt" : "") + "' " + Quote(PARTYEDIT_BINARY) +
        QuotedWords(args_) +
        "\n"
        "rc=$?\n"
        "stty -g > after.txt\n"
        "echo $rc > rc.tmp\n"
        "mv rc.tmp rc.txt\n";
    {
        std::ofstream out(tmux_.Dir() / "run.sh");
        out << script;
        if (!out) return ::testing::AssertionFailure() << "cannot write run.sh";
    }
    // env takes assignments from left to right, so those passed in win over the defaults before
    // them.
    return tmux_.Start(
        "exec env -u NO_COLOR -u COLUMNS -u LINES TERM=xterm-256color LANG=C.UTF-8 "
        "LC_ALL=C.UTF-8 ESCDELAY=25 " +
            std::string(env) + " /bin/sh ./run.sh",
        width, height);
}

::testing::AssertionResult TEditorTest::StartEditorWith(const std::vector<std::string>& args) {
    args_ = args;
    return StartEditor();
}

::testing::AssertionResult TEditorTest::ReachNameDialog(std::string_view file) {
    if (auto r = Answer("Press Alt-X When Done"); !r) return r;
    if (auto r = tmux_.WaitFor(
            [](const TScreen& s) { return s.Contains("Saved Game") && s.Contains("*.dbs"); },
            "the file dialog");
        !r)
        return r;
    tmux_.Type(file);
    tmux_.Keys({"Enter"});
    return tmux_.WaitForText(kNameDialog);
}

::testing::AssertionResult TEditorTest::OpenParty(std::string_view file, std::string_view name,
                                                  std::string_view title) {
    if (auto r = ReachNameDialog(file); !r) return r;
    tmux_.Type(name);
    tmux_.Keys({"M-d"});
    return tmux_.WaitFor(
        [title](const TScreen& s) {
            return s.Row(kTitleRow).find(" " + std::string(title) + " ") != std::string::npos &&
                   s.Row(kFirstFieldRow).find("1. Item: ") != std::string::npos &&
                   !s.Contains(kNameDialog);
        },
        "the character screen of " + std::string(title));
}

::testing::AssertionResult TEditorTest::Answer(std::string_view text) {
    if (auto r = tmux_.WaitForText(text); !r) return r;
    tmux_.Keys({"Enter"});
    return ::testing::AssertionSuccess();
}

std::string TEditorTest::Field(const TScreen& screen, int k) {
    // Field 3 is on row 5 + 3 - 1 = 7. Cells holding 17 and then blanks give "17"; a text without
    // a blank in these 8 cells is returned whole.
    std::string text = screen.Cells(kFirstFieldRow + k - 1, kFieldColumn, 8);
    const auto end = text.find(' ');
    return end == std::string::npos ? text : text.substr(0, end);
}

::testing::AssertionResult TEditorTest::WaitForField(int k, std::string_view value) {
    return tmux_.WaitFor([k, value](const TScreen& s) { return Field(s, k) == value; },
                         "field " + std::to_string(k) + " to show " + std::string(value));
}

::testing::AssertionResult TEditorTest::WaitForExit(int& status) {
    const auto rcFile = tmux_.Dir() / "rc.txt";
    if (auto r = tmux_.WaitForFile(rcFile); !r) return r << "(the editor did not end)";
    // When the wait fails, status keeps the caller's value, hence the -1 the tests start with.
    // atoi stops at the newline, which Trim leaves in place.
    status = std::atoi(Trim(ReadText(rcFile)).c_str());
    return ::testing::AssertionSuccess();
}

pid_t TEditorTest::EditorPid() const {
    // atol gives 0 for text without a number. Check for that before signalling: kill with PID 0
    // reaches the caller's whole process group.
    return static_cast<pid_t>(std::atol(ReadText(tmux_.Dir() / "pid.txt").c_str()));
}

void TEditorTest::QuitWithoutChanges() {
    tmux_.Keys({"M-x"});
    ASSERT_TRUE(Answer("Checking for Changes"));
    ASSERT_TRUE(Answer("No Were Changes Made"));
    ExpectEndedWithoutWriting();
}

void TEditorTest::FinishWithChanges(std::size_t values) {
    // Alt-X is not sent here: the caller presses it and answers any notice that comes before this
    // one.
    ASSERT_TRUE(Answer("Checking for Changes"));
    ASSERT_TRUE(Answer("Changes will appear in NEW.DBS"));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stderr(), WroteLine(values));
}

void TEditorTest::ExpectEndedWithoutWriting() {
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stderr(), kNoChangesLine);
    EXPECT_FALSE(Exists("new.dbs"));
    ExpectTerminalRestored();
}

std::string TEditorTest::WroteLine(std::size_t values) const {
    // canonical resolves links and needs an existing path, so it gets the folder alone and new.dbs
    // is added after.
    return "partyedit: wrote " + (std::filesystem::canonical(tmux_.Dir()) / "new.dbs").string() +
           " (" + std::to_string(values) + (values == 1 ? " value" : " values") +
           " changed, verified)\n";
}

void TEditorTest::ExpectTerminalRestored() const {
    const std::string before = ReadText(tmux_.Dir() / "before.txt");
    // Two empty readings would compare equal and prove nothing.
    EXPECT_FALSE(before.empty());
    EXPECT_EQ(ReadText(tmux_.Dir() / "after.txt"), before) << "stty -g differs after the editor";
    // tmux itself answers these, so its server must still be running: do not call this after
    // KillServer.
    EXPECT_EQ(tmux_.Format("#{alternate_on}"), "0") << "still on the alternate screen";
    EXPECT_EQ(tmux_.Format("#{mouse_any_flag}#{mouse_button_flag}#{mouse_all_flag}"
                           "#{mouse_standard_flag}#{mouse_sgr_flag}"),
              "00000")
        << "mouse reporting left on";
    EXPECT_EQ(tmux_.Format("#{keypad_cursor_flag}#{keypad_flag}"), "00") << "keypad mode left on";
}

}  // namespace e2e
