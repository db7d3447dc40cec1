// A critical disk error while the saved game is read asks Retry or Cancel:
// Retry reads again and the editing goes on, Cancel ends with the error.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/file_ops.h"
#include "savegame/party_table.h"
#include "tests/support/editor_harness.h"
#include "tests/support/temp_dir.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// The real calls, except that the first read of the file fails with EIO.
class TFirstReadFails : public rt::TSystemFileOps {
  public:
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override {
        if (!failed_) {
            failed_ = true;
            return -EIO;
        }
        return TSystemFileOps::Pread(fd, buf, count, offset);
    }

  private:
    bool failed_ = false;
};

class ReadRetryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::vector<std::uint8_t> bytes(5000, 0);
        bytes[1000] = 'A';
        bytes[1001] = 'B';
        dir_.WriteFile("game.dbs", bytes);
    }
    // Chooses game.dbs and types the first name; the search reads the file.
    void ChooseAndSearch(EditorHarness& h) {
        h.session.SaveFile.SetFileOps(ops_);
        h.type("game.dbs");
        h.key(kbEnter);
        h.type("ab");
        h.key(kbAltD);
        h.expectCriticalError("Hardware failure reading");
    }

    testing_support::TTempDir dir_;
    testing_support::TWorkingDir inDir_{dir_.Path()};
    TFirstReadFails ops_;
};

TEST_F(ReadRetryTest, RetryReadsAgainAndTheFirstScreenOpens) {
    EditorHarness h;
    ChooseAndSearch(h);
    h.key(kbCtrlC);  // waits for the prompt to be answered
    h.check([&] { EXPECT_NE(h.screen().find("Critical Error"), std::string::npos); });
    h.key(kbAltR);
    h.check([&] {
        EXPECT_NE(h.row(2).find(" AB "), std::string::npos) << h.screen();
        EXPECT_NE(h.screen().find("1. Item: "), std::string::npos) << h.screen();
    });
    h.key(kbAltX);
    std::vector<std::string> boxes;
    h.answerBox(&boxes);
    h.answerBox(&boxes);
    EXPECT_TRUE(h.runFlow()) << "the run did not end:\n" << h.screen();
    EXPECT_EQ(boxes, (std::vector<std::string>{"Checking for Changes", "No Were Changes Made"}));
}

using ReadRetryDeathTest = ReadRetryTest;

TEST_F(ReadRetryDeathTest, CancelEndsWithTheErrorOfTheRead) {
    EXPECT_EXIT(
        {
            EditorHarness h;
            ChooseAndSearch(h);
            h.key(kbEsc);
            h.runFlow(EditorHarness::Leftover::allowed);
        },
        ::testing::ExitedWithCode(162), "Runtime error 162 at reading .*game\\.dbs\\.");
}

}  // namespace
