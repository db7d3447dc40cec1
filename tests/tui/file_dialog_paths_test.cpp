// The file dialog with the system's own paths: its separator, absolute names
// (with a drive on Windows), "..", the drives listed, *.dbs in any case.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tests/support/temp_dir.h"
#include "tests/tui/file_dialog_fixture.h"
#include "tui/controls/file_dialog.h"
#include "tui/controls/history.h"
#include "tui/core/keys.h"

namespace test {
namespace {

constexpr char kSeparator = static_cast<char>(fs::path::preferred_separator);

class FileDialogPathsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::create_directory(dir_.Path() / "sub");
        fs::current_path(dir_.Path() / "sub");
        root_ = fs::current_path().parent_path();
        std::ofstream(root_ / "top.dbs") << "t";
        std::ofstream(root_ / "SAVE.DBS") << "s";
        std::ofstream(root_ / "notes.txt") << "n";
        files.drives_ = {std::string("Q:") + kSeparator};
        clearHistory();
    }
    void TearDown() override { fs::current_path(previous_); }

    // The name the dialog gives for TYPED, or "" when it did not end with Open.
    std::string chosen(const std::string& typed) {
        TDataRecord rec{"*.dbs"};
        h.backend.pushText(typed);
        h.backend.pushKey(kbEnter);
        auto d = std::make_unique<TFileDialog>(files, "*.dbs", "Saved Game", "~F~ile name",
                                               fdOpenButton, 1);
        if (h.app.executeDialog(std::move(d), &rec) != cmFileOpen) return {};
        return rec.empty() ? std::string() : rec[0];
    }

    TDiskFiles files;
    HeadlessApp h;
    testing_support::TTempDir dir_{"fdpaths"};
    fs::path root_;
    fs::path previous_;
};

TEST_F(FileDialogPathsTest, TypedPathsWithTheSystemsSeparatorAreOpened) {
    const std::string top = (root_ / "top.dbs").string();
    // "..\top.dbs" on Windows, "../top.dbs" elsewhere.
    EXPECT_EQ(chosen(std::string("..") + kSeparator + "top.dbs"), top);
    // The whole path, with its drive on Windows ("C:\Users\...\top.dbs").
    EXPECT_EQ(chosen(top), top);
}

TEST_F(FileDialogPathsTest, TheListShowsFoldersWithTheSeparatorTheFilesInAnyCaseAndTheDrives) {
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> listed;
    h.backend.pushText(std::string("..") + kSeparator);
    h.backend.pushKey(kbEnter);
    h.backend.then([&] { listed = shownList(h.backend); });
    h.backend.pushKey(kbEsc);
    auto d =
        std::make_unique<TFileDialog>(files, "*.dbs", "Saved Game", "~F~ile name", fdOpenButton, 1);
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmCancel);
    std::vector<std::string> expected{std::string("..") + kSeparator,
                                      std::string("sub") + kSeparator, "SAVE.DBS", "top.dbs"};
    // The drives' roots, "C:\" and so on, after them (none on POSIX).
    for (const std::string& drive : files.drives()) expected.push_back(drive);
    expected.resize(std::min<std::size_t>(expected.size(), 20));  // two columns of ten
    EXPECT_EQ(listed, expected);
}

// A drive has no time of its own: its entry shows none (not the start of
// 1970); a name longer than the list's column is cut with a marker.
TEST_F(FileDialogPathsTest, ADriveShowsNoDateAndALongNameIsCutWithAMarker) {
    std::ofstream(dir_.Path() / "sub" / "a-very-long-name-of-a-saved-game.dbs") << "x";
    TDataRecord rec{"*.dbs"};
    std::vector<std::string> listed;
    std::string driveInfo;
    h.backend.pushKey(kbTab);
    h.backend.pushKey(kbDown);
    h.backend.pushKey(kbDown);
    h.backend.then([&] {
        listed = shownList(h.backend);
        driveInfo = cells(h.backend, kInfoRow + 1, kDlgX + 1, 60);
    });
    h.backend.pushKey(kbEsc);
    auto d =
        std::make_unique<TFileDialog>(files, "*.dbs", "Saved Game", "~F~ile name", fdOpenButton, 1);
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmCancel);
    const std::string drive = std::string("Q:") + kSeparator;
    EXPECT_EQ(listed, (std::vector<std::string>{std::string("..") + kSeparator,
                                                "a-very-long-name-o\u2026", drive}));
    EXPECT_TRUE(driveInfo.starts_with(drive)) << driveInfo;
    EXPECT_TRUE(driveInfo.ends_with(" Directory")) << driveInfo;  // and no date after it
}

}  // namespace
}  // namespace test
