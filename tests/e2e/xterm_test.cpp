// The editor in a stock xterm (default resources: Alt is not sent as an ESC
// prefix unless the program asks for it).
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/e2e/editor_session.h"
#include "tests/e2e/xterm_session.h"
#include "tests/support/temp_dir.h"

namespace e2e {
namespace {

class TXtermTest : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override {
        std::string why;
        if (!TXtermSession::Available(why)) GTEST_SKIP() << why;
        temp_ = std::make_unique<testing_support::TTempDir>("partyedit-xterm");
        dir_ = temp_->Path();
        xterm_ = std::make_unique<TXtermSession>(dir_);
    }
    void TearDown() override {
        xterm_.reset();
        temp_.reset();
    }

    // The generated saved game, party at kBase, first character MIRELDA.
    std::vector<unsigned char> MakeSaveGame() {
        const test::TRunResult run =
            RunProgram({MAKE_SAVEGAME, (dir_ / "party.dbs").string(), "--size", "6000", "--offset",
                        std::to_string(kBase), "--seed", "31"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "MIRELDA\n");
        return ReadBytes(dir_ / "party.dbs");
    }

    // The editor under a shell that records its exit status in rc.txt.
    ::testing::AssertionResult StartEditor() {
        std::ofstream(dir_ / "run.sh") << "\"$1\" 2> err.txt\n"
                                          "echo $? > rc.tmp\n"
                                          "mv rc.tmp rc.txt\n";
        return xterm_->Start("exec /bin/sh ./run.sh " PARTYEDIT_BINARY, GetParam());
    }

    // Waits for TEXT after the last thing waited for.
    ::testing::AssertionResult Next(std::string_view text) {
        std::size_t at = 0;
        auto r = xterm_->WaitForLog(text, seen_, &at);
        if (r) seen_ = at + text.size();
        return r;
    }

    // The editor started, through the start notice and the file dialog to the
    // name dialog, the name confirmed with Alt-D.
    ::testing::AssertionResult OpenParty() {
        if (auto r = StartEditor(); !r) return r;
        if (auto r = Next("Press Alt-X When Done"); !r) return r;
        xterm_->Key("Return");
        if (auto r = Next("Saved Game"); !r) return r;
        xterm_->Type("party.dbs");
        xterm_->Key("Return");
        if (auto r = Next("Enter First Character's Name"); !r) return r;
        xterm_->Type("mirelda");
        xterm_->Key("alt+d");
        return ::testing::AssertionSuccess();
    }

    ::testing::AssertionResult WaitForExit(int& status) {
        const auto deadline = std::chrono::steady_clock::now() + kWaitTimeout;
        while (!std::filesystem::exists(dir_ / "rc.txt")) {
            if (std::chrono::steady_clock::now() >= deadline)
                return ::testing::AssertionFailure() << "the editor did not end";
            std::this_thread::sleep_for(kPollInterval);
        }
        status = std::atoi(ReadText(dir_ / "rc.txt").c_str());
        return ::testing::AssertionSuccess();
    }

    static constexpr std::size_t kBase = 1200;
    std::unique_ptr<testing_support::TTempDir> temp_;
    std::filesystem::path dir_;
    std::unique_ptr<TXtermSession> xterm_;
    std::size_t seen_ = 0;
};

// Alt-D and Alt-X work in a default xterm: the editor asks for Alt as an ESC
// prefix and never for eight-bit meta mode.
TEST_P(TXtermTest, AltKeysFinishAnEditInADefaultXterm) {
    const std::vector<unsigned char> input = MakeSaveGame();
    ASSERT_TRUE(OpenParty());
    ASSERT_TRUE(Next("MIRELDA"));
    const std::size_t offset = kBase + kItemOffset;
    const unsigned value = OtherValue(input[offset], 255);
    xterm_->Type(std::to_string(value));
    ASSERT_TRUE(Next(std::to_string(value)));
    xterm_->Key("alt+x");
    ASSERT_TRUE(Next("Making Change"));
    xterm_->Key("Return");
    ASSERT_TRUE(Next("Checking for Changes"));
    xterm_->Key("Return");
    ASSERT_TRUE(Next("NEW.DBS"));  // "Changes will appear in NEW.DBS", drawn over the last box
    xterm_->Key("Return");
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0) << ReadText(dir_ / "err.txt");

    std::vector<unsigned char> expected = input;
    expected[offset] = static_cast<unsigned char>(value);
    EXPECT_EQ(ReadBytes(dir_ / "new.dbs"), expected);
    const std::string log = xterm_->Log();
    EXPECT_EQ(log.find("\x1b[?1034h"), std::string::npos) << "eight-bit meta mode asked for";
    EXPECT_NE(log.find("\x1b[?1036h"), std::string::npos);
    EXPECT_GT(log.rfind("\x1b[?1036r"), log.rfind("\x1b[?1036h"));
}

// A real mouse drag in xterm reaches the editor as motion: the window moves,
// so its title is drawn again.
TEST_P(TXtermTest, DraggingTheTitleWithTheMouseMovesTheWindow) {
    MakeSaveGame();
    ASSERT_TRUE(OpenParty());
    ASSERT_TRUE(Next(" MIRELDA "));
    ASSERT_TRUE(Next("Item"));
    // Motion reporting reached xterm before the first drag, not on the way out.
    EXPECT_NE(xterm_->Log().find("\x1b[?1002h"), std::string::npos);
    // The title " MIRELDA " of the 80-column screen starts in column 35 of row 2.
    xterm_->Drag(37, 2, 33, 3);
    ASSERT_TRUE(Next(" MIRELDA ")) << "the window was not drawn again after the drag";
    xterm_->Key("alt+x");
    ASSERT_TRUE(Next("Checking for Changes"));
    xterm_->Key("Return");
    ASSERT_TRUE(Next("No Were Changes Made"));
    xterm_->Key("Return");
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0) << ReadText(dir_ / "err.txt");
}

// xterm in UTF-8 and, under LANG=C, in its eight-bit mode.
INSTANTIATE_TEST_SUITE_P(Locales, TXtermTest, ::testing::Values("C.UTF-8", "C"),
                         [](const ::testing::TestParamInfo<const char*>& param) {
                             return std::string(param.param[1] == '\0' ? "C" : "Utf8");
                         });

}  // namespace
}  // namespace e2e
