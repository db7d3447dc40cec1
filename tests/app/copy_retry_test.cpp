// A copy that does not read back as the saved game with the changes is not
// used: the editor asks Retry or Cancel as for a write error; Retry writes
// again, Cancel ends with run-time error 101 and new.dbs as it was.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/editor_harness.h"
#include "tests/support/tampering_ops.h"
#include "tests/support/temp_dir.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

constexpr std::size_t kBase = 1000;
constexpr std::size_t kFirstItem = kBase + 184;
const std::vector<std::uint8_t> kEarlier(1500, 0x5A);

std::vector<std::uint8_t> ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class CopyRetryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_.WriteFile("party.dbs", game_);
        dir_.WriteFile("new.dbs", kEarlier);
    }
    // Opens ALDRIC's party, sets item 1 to 77 and ends with Alt-X: the copy's
    // first sync has a byte of it flipped, and the prompt shows.
    void EditAndEnd(EditorHarness& h) {
        h.session.SaveFile.SetFileOps(ops_);
        h.type("party.dbs");
        h.key(kbEnter);
        h.changeFirstItemAndEnd("77");
        h.key(kbCtrlC);  // waits for the prompt to be answered
        h.expectCriticalError("did not match");
        h.check([&] { EXPECT_EQ(ReadAll("new.dbs"), kEarlier); });
    }

    std::vector<std::uint8_t> game_ = EditorHarness::sampleGame(
        8192, kBase, [](std::size_t i) { return static_cast<std::uint8_t>((i * 37) % 64); },
        [](int, int, int) { return std::uint8_t{3}; });
    testing_support::TTempDir dir_;
    testing_support::TWorkingDir inDir_{dir_.Path()};
    testing_support::TTamperingOps ops_{
        [](const std::string& copy) { testing_support::FlipByte(copy, 10); }};
};

TEST_F(CopyRetryTest, RetryWritesTheCopyAgain) {
    EditorHarness h;
    EditAndEnd(h);
    h.key(kbAltR);
    EXPECT_TRUE(h.runFlow()) << "the run did not end:\n" << h.screen();
    EXPECT_TRUE(ops_.tampered());
    std::vector<std::uint8_t> expected = game_;
    expected[kFirstItem] = 77;
    EXPECT_EQ(ReadAll("new.dbs"), expected);
    EXPECT_TRUE(h.editor->EndLine().ends_with("(1 value changed, verified)"))
        << h.editor->EndLine();
}

using CopyRetryDeathTest = CopyRetryTest;

TEST_F(CopyRetryDeathTest, CancelEndsWithRunTimeError101) {
    EXPECT_EXIT(
        {
            EditorHarness h;
            EditAndEnd(h);
            h.key(kbEsc);
            h.runFlow(EditorHarness::Leftover::allowed);
        },
        ::testing::ExitedWithCode(101), "Runtime error 101 at new\\.dbs\\.");
    EXPECT_EQ(ReadAll("new.dbs"), kEarlier);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir_.Path())) {
        ++files;
    }
    EXPECT_EQ(files, 2u) << "a temporary file was left";
}

}  // namespace
