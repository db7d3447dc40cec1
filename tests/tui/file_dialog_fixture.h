// The file dialog on a headless terminal, in a scratch working directory.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/disk_files.h"
#include "tests/support/headless_app.h"
#include "tests/support/temp_dir.h"
#include "tui/controls/file_dialog.h"
#include "tui/controls/history.h"
#include "tui/core/text.h"

namespace test {

namespace fs = std::filesystem;

// The 62x20 dialog centred on the 80x23 desktop (rows 1..23).
constexpr int kDlgX = 9;
constexpr int kDlgY = 2;
constexpr int kLineRow = kDlgY + 3;
constexpr int kLineText = kDlgX + 4;  // first character of the name line
constexpr int kListX = kDlgX + 3;     // the list: 43 wide, 10 rows, two columns
constexpr int kListY = kDlgY + 6;
constexpr int kListColumn = 21;
constexpr int kInfoRow = kDlgY + 17;
constexpr TPoint kCancelButton{kDlgX + 50, kDlgY + 6};
constexpr TPoint kCloseIcon{kDlgX + 3, kDlgY};

inline std::string trim(const std::u32string& s) {
    const auto a = s.find_first_not_of(U' ');
    if (a == std::u32string::npos) return {};
    return encodeUtf8(s.substr(a, s.find_last_not_of(U' ') - a + 1));
}

inline std::string cells(const THeadlessBackend& b, int y, int x, int width) {
    return trim(
        decodeUtf8(b.row(y)).substr(static_cast<std::size_t>(x), static_cast<std::size_t>(width)));
}

// The list's entries as shown, down the first column and then the second.
inline std::vector<std::string> shownList(const THeadlessBackend& b) {
    std::vector<std::string> out;
    for (int col = 0; col < 2; ++col)
        for (int y = kListY; y < kListY + 10; ++y) {
            const std::string t = cells(b, y, kListX + col * kListColumn + 1, kListColumn - 2);
            if (!t.empty()) out.push_back(t);
        }
    return out;
}

inline std::string lineText(const THeadlessBackend& b) { return cells(b, kLineRow, kLineText, 39); }

// A directory as the list and the line show it: "sub/", on Windows "sub\\".
inline std::string dirShown(const std::string& name) {
    return name + static_cast<char>(fs::path::preferred_separator);
}

// A scratch directory, the working directory while the test runs.
class FileDialogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previous_ = fs::current_path();
        fs::current_path(dir_.Path());
        root_ = fs::current_path();  // as the process sees it
        write("a.dbs", "hello");
        write("B.DBS", "0123456789");
        write("c.txt", "x");
        write(".hidden.dbs", "x");
        fs::create_directory("sub");
        write("sub/d.dbs", "dd");
        fs::create_directory("zdir");
        // A dangling link, where the system makes links (not under wine).
        std::error_code noLink;
        fs::create_symlink("missing-target", "broken.dbs", noLink);
        clearHistory();
    }
    void TearDown() override { fs::current_path(previous_); }
    static void write(const std::string& name, const std::string& content) {
        std::ofstream(name) << content;
    }

    // Runs the editor's dialog on rec; the script must end it.
    std::uint16_t run(TDataRecord& rec) {
        auto d = std::make_unique<TFileDialog>(files, "*.dbs", "Saved Game", "~F~ile name",
                                               fdOpenButton, 1);
        return h.app.executeDialog(std::move(d), &rec);
    }
    std::string inRoot(const std::string& rel) const {
        return TDiskFiles::nameOf((root_ / TDiskFiles::pathOf(rel)).lexically_normal());
    }

    TDiskFiles files;
    HeadlessApp h;
    testing_support::TTempDir dir_{"fdtest"};
    fs::path root_;
    fs::path previous_;
};

}  // namespace test
