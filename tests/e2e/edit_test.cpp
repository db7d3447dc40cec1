// Editing values and writing them to new.dbs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// The desktop alone: every row between the bars is background pattern.
bool DesktopEmpty(const TScreen& s) {
    // Row 0 and kStatusRow are the bars, so the loop covers the rows between them.
    for (int row = 1; row < kStatusRow; ++row) {
        const std::string text = s.Row(row);
        // The pattern character takes three bytes in UTF-8, so the index moves by its encoded
        // length and not by one. A row of 80 such cells has 240 bytes.
        for (std::size_t i = 0; i < text.size(); i += std::string("░").size())
            if (text.compare(i, std::string("░").size(), "░") != 0) return false;
        // For an empty row the loop above checks nothing, so it has to be rejected here; otherwise
        // a screen not yet drawn would pass as the desktop.
        if (text.empty()) return false;
    }
    return true;
}

// Offsets where A and B differ (B may be longer or shorter).
std::vector<std::size_t> Differences(const std::vector<unsigned char>& a,
                                     const std::vector<unsigned char>& b) {
    // The offsets come out in ascending order: {1, 2, 3} and {1, 9, 4} give {1, 2}. Bytes past the
    // end of the shorter vector are not compared, which is why the tests check the sizes first.
    std::vector<std::size_t> at;
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
        if (a[i] != b[i]) at.push_back(i);
    return at;
}

// Waiting for the field to show the value keeps the next key from overtaking the digits just
// typed.
class TEditTest : public TEditorTest {
  protected:
    // Types VALUE over the selected text of field K and waits until it shows.
    ::testing::AssertionResult Enter(int k, unsigned value) {
        tmux_.Type(std::to_string(value));
        return WaitForField(k, std::to_string(value));
    }
};

// Closing the window commits the edit in memory, but the file must not appear until Alt-X. After
// that, the output may differ from the input at the edited offset alone, and the input file must
// be unchanged.
TEST_F(TEditTest, AltF3CommitsTheEditClosesTheWindowAndAltXWritesIt) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1500, 11);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));
    const std::size_t offset = At(1, kItemOffset);
    const unsigned value = OtherValue(input[offset], 255);
    ASSERT_TRUE(Enter(1, value));

    tmux_.Keys({"M-F3"});
    // The box appears on closing, so the later Alt-X goes straight on to the report without asking
    // about this edit again.
    ASSERT_TRUE(Answer("Making Change"));
    ASSERT_TRUE(tmux_.WaitFor(DesktopEmpty, "the empty desktop"));
    EXPECT_FALSE(tmux_.Capture().Contains("MIRELDA"));
    EXPECT_FALSE(Exists("new.dbs")) << "written before Alt-X";

    tmux_.Keys({"M-x"});
    FinishWithChanges(1);
    const std::vector<unsigned char> output = ReadBytes(tmux_.Dir() / "new.dbs");
    ASSERT_EQ(output.size(), input.size());
    EXPECT_EQ(Differences(input, output), std::vector<std::size_t>{offset});
    EXPECT_EQ(output[offset], value);
    EXPECT_EQ(ReadBytes(tmux_.Dir() / "party.dbs"), input) << "the input was changed";
    ExpectTerminalRestored();
}

// Here the field is still open at Alt-X. The commit box has to come up by itself, before the check
// for changes, or the report would miss the edit.
TEST_F(TEditTest, EditLeftOpenAtAltXIsCommittedBeforeTheReport) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1000, 12);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "MIRELDA", "MIRELDA"));
    const std::size_t offset = At(1, kItemOffset);
    const unsigned value = OtherValue(input[offset], 255);
    ASSERT_TRUE(Enter(1, value));

    tmux_.Keys({"M-x"});
    ASSERT_TRUE(tmux_.WaitForText("Making Change"));
    // The box is still unanswered here, so the next step must not have begun.
    EXPECT_FALSE(tmux_.Capture().Contains("Checking for Changes"));
    tmux_.Keys({"Enter"});
    FinishWithChanges(1);
    const std::vector<unsigned char> output = ReadBytes(tmux_.Dir() / "new.dbs");
    ASSERT_EQ(output.size(), input.size());
    EXPECT_EQ(Differences(input, output), std::vector<std::size_t>{offset});
    EXPECT_EQ(output[offset], value);
}

// Screens and characters: an edit on each stop, all of them written.
TEST_F(TEditTest, WalkThroughScreensAndCharactersWritesEveryEdit) {
    const std::vector<unsigned char> input = MakeSaveGame("party.dbs", 1111, 13);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(OpenParty("party.dbs", "mirelda", "MIRELDA"));

    // Waits until title, first label and first value all fit and the commit box is gone. Expecting
    // the loaded value of the new screen, and not the one just typed, shows that the field was
    // filled again after the move. The inner lambda copies what it needs because it is run
    // repeatedly while waiting.
    auto onScreen = [this](std::string_view title, std::string_view firstLabel, unsigned shown) {
        const std::string value = std::to_string(shown);
        return tmux_.WaitFor(
            [=](const TScreen& s) {
                return s.Row(kTitleRow).find(" " + std::string(title) + " ") != std::string::npos &&
                       s.Row(kFirstFieldRow).find(firstLabel) != std::string::npos &&
                       Field(s, 1) == value && !s.Contains("Making Change");
            },
            std::string(title) + " with \"" + std::string(firstLabel) + "\" showing " + value);
    };

    // Character 1, items.
    const std::size_t item1 = At(1, kItemOffset);
    const unsigned item1Value = OtherValue(input[item1], 255);
    ASSERT_TRUE(Enter(1, item1Value));
    // Character 1, attributes.
    tmux_.Keys({"F5"});
    ASSERT_TRUE(Answer("Making Change"));
    const std::size_t attr1 = At(1, kAttributeOffset);
    ASSERT_TRUE(onScreen("MIRELDA", "1. Strength", input[attr1]));
    const unsigned attr1Value = OtherValue(input[attr1], 20);
    ASSERT_TRUE(Enter(1, attr1Value));
    // Character 2, attributes.
    tmux_.Keys({"F3"});
    ASSERT_TRUE(Answer("Making Change"));
    const std::size_t attr2 = At(2, kAttributeOffset);
    ASSERT_TRUE(onScreen("TOBRAN", "1. Strength", input[attr2]));
    const unsigned attr2Value = OtherValue(input[attr2], 20);
    ASSERT_TRUE(Enter(1, attr2Value));
    // Character 2, items.
    tmux_.Keys({"F6"});
    ASSERT_TRUE(Answer("Making Change"));
    const std::size_t item2 = At(2, kItemOffset);
    ASSERT_TRUE(onScreen("TOBRAN", "1. Item: ", input[item2]));
    const unsigned item2Value = OtherValue(input[item2], 255);
    ASSERT_TRUE(Enter(1, item2Value));

    tmux_.Keys({"M-x"});
    ASSERT_TRUE(tmux_.WaitForText("Making Change"));
    tmux_.Keys({"Enter"});
    // Three edits were committed by moving on and the fourth by Alt-X; the four offsets are
    // distinct, so four changes are reported.
    FinishWithChanges(4);
    const std::vector<unsigned char> output = ReadBytes(tmux_.Dir() / "new.dbs");
    ASSERT_EQ(output.size(), input.size());
    // The expected list is in file order, as Differences() returns it, and not in the order of
    // editing, where attr2 came before item2.
    EXPECT_EQ(Differences(input, output), (std::vector<std::size_t>{item1, attr1, item2, attr2}));
    EXPECT_EQ(output[item1], item1Value);
    EXPECT_EQ(output[attr1], attr1Value);
    EXPECT_EQ(output[attr2], attr2Value);
    EXPECT_EQ(output[item2], item2Value);
}

}  // namespace
}  // namespace e2e
