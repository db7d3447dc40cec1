// The saved game changes on disk between loading and Alt-X: no new.dbs is
// made from other data than the one that was edited.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;

class TChangedOnDiskTest : public TEditorTest {
  protected:
    // Loads the party of party.dbs, edits item 1 of the first character, runs
    // CHANGE on the files and ends with Alt-X up to the copy. Returns the
    // input and sets offset_ and value_ to the edit.
    std::vector<unsigned char> EditThen(const std::function<void()>& change) {
        std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1000, 21);
        EXPECT_TRUE(StartEditor());
        EXPECT_TRUE(OpenParty("party.dbs", "MIRELDA", "MIRELDA"));
        offset_ = At(1, kItemOffset);
        value_ = OtherValue(input[offset_], 255);
        tmux_.Type(std::to_string(value_));
        EXPECT_TRUE(WaitForField(1, std::to_string(value_)));
        change();
        tmux_.Keys({"M-x"});
        EXPECT_TRUE(Answer("Making Change"));
        EXPECT_TRUE(Answer("Checking for Changes"));
        EXPECT_TRUE(Answer("Changes will appear in NEW.DBS"));
        return input;
    }

    fs::path Path(const std::string& file) const { return tmux_.Dir() / file; }

    std::size_t offset_ = 0;
    unsigned value_ = 0;
};

class TTruncatedTest : public TChangedOnDiskTest,
                       public ::testing::WithParamInterface<std::uintmax_t> {};

TEST_P(TTruncatedTest, SavedGameCutShortIsRefusedWithABoxAndError100) {
    EditThen([&] { fs::resize_file(Path("party.dbs"), GetParam()); });
    ASSERT_TRUE(Answer("The saved game changed on disk"));
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 100);
    EXPECT_EQ(Stderr(), "Runtime error 100 at " + Path("party.dbs").string() + ".\n");
    EXPECT_FALSE(Exists("new.dbs"));
    ExpectTerminalRestored();
}

INSTANTIATE_TEST_SUITE_P(Sizes, TTruncatedTest, ::testing::Values(1100, 0),
                         [](const auto& test) { return "To" + std::to_string(test.param); });

TEST_F(TChangedOnDiskTest, SavedGameReplacedByMvIsCopiedAsLoaded) {
    // The copy comes from the file that was loaded, not from the game now under its name.
    std::vector<unsigned char> other;
    const std::vector<unsigned char> input = EditThen([&] {
        other = MakeSaveGame("other.dbs", 1000, 77);
        fs::rename(Path("other.dbs"), Path("party.dbs"));
    });
    int status = -1;
    ASSERT_TRUE(WaitForExit(status));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Stderr(), WroteLine(1));
    std::vector<unsigned char> expected = input;
    expected[offset_] = static_cast<unsigned char>(value_);
    EXPECT_EQ(ReadBytes(Path("new.dbs")), expected);
    EXPECT_EQ(ReadBytes(Path("party.dbs")), other);
}

}  // namespace
}  // namespace e2e
