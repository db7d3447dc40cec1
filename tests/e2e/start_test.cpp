// Start of the editor: the notice, the bars, the file dialog; Esc there ends it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/e2e/editor_session.h"

namespace e2e {
namespace {

// The blank columns left and right of the text between the borders of a box
// row; false when ROW is not such a row.
bool Margins(const TScreen& screen, int row, int& left, int& right) {
    const int first = screen.FindColumn(row, "║");
    const int last = screen.FindColumn(row, "║", true);
    if (first < 0 || last <= first + 1) return false;
    const std::string inside = screen.Cells(row, first + 1, last - first - 1);
    const auto begin = inside.find_first_not_of(' ');
    if (begin == std::string::npos) return false;
    // Spaces are one byte and one column each.
    left = static_cast<int>(begin);
    right = static_cast<int>(inside.size() - 1 - inside.find_last_not_of(' '));
    return true;
}

TEST_F(TEditorTest, StartNoticeThenFileDialogEscEndsWithoutWriting) {
    MakeSaveGame("party.dbs", 1000, 1);
    ASSERT_TRUE(StartEditor());
    ASSERT_TRUE(tmux_.WaitForText("Press Alt-X When Done"));

    const TScreen start = tmux_.Capture();
    EXPECT_TRUE(start.Contains(" Information ")) << start.Text();
    EXPECT_EQ(start.Row(kStatusRow), kStatusLine) << start.Text();
    EXPECT_EQ(start.Row(0).find_first_not_of(' '), std::string::npos)
        << "the menu bar should be empty:\n"
        << start.Text();
    // The three lines of the notice are centred in its box.
    const int third = start.FindRow("Press Alt-X When Done");
    for (int row = third - 2; row <= third; ++row) {
        int left = 0;
        int right = 0;
        ASSERT_TRUE(Margins(start, row, left, right)) << "row " << row << ":\n" << start.Text();
        EXPECT_LE(std::abs(left - right), 1)
            << "row " << row << " is not centred: \"" << start.Row(row) << "\"";
    }
    const std::string secondLine = start.Row(third - 1);
    EXPECT_EQ(secondLine.find("\xEF\xBF\xBD"), std::string::npos)
        << "a replacement character in the notice: \"" << secondLine << "\"";

    tmux_.Keys({"Enter"});
    ASSERT_TRUE(tmux_.WaitForText("Saved Game"));
    const TScreen dialog = tmux_.Capture();
    EXPECT_FALSE(dialog.Contains("Press Alt-X When Done")) << dialog.Text();
    const int nameRow = dialog.FindRow("File name");
    ASSERT_GE(nameRow, 0) << dialog.Text();
    EXPECT_NE(dialog.Row(nameRow + 1).find("*.dbs"), std::string::npos) << dialog.Text();
    EXPECT_TRUE(dialog.Contains(" party.dbs ")) << "the directory's file is not listed:\n"
                                                << dialog.Text();
    EXPECT_EQ(dialog.Row(kStatusRow), kStatusLine);

    tmux_.Keys({"Escape"});
    ExpectEndedWithoutWriting();
}

}  // namespace
}  // namespace e2e
