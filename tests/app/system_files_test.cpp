// The file dialog's view of the file system through the one door, in a
// folder of accented and CJK names with spaces: listed, looked at and opened
// as they are named, on every system (on Windows through UTF-16).
#include "app/system_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/app/one_edit_flow.h"
#include "tests/support/editor_harness.h"
#include "tests/support/temp_dir.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

const std::string kFolder = "Caf\xc3\xa9 \xe6\x97\xa5\xe6\x9c\xac";  // "Café 日本"
const std::string kGame = "sauv\xc3\xa9 \xc3\xb8.dbs";               // "sauvé ø.dbs"

std::filesystem::path Utf8Path(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Name(const std::filesystem::path& path) {
    const std::u8string name = path.u8string();
    return {name.begin(), name.end()};
}

class SystemFiles : public ::testing::Test {
  protected:
    static const std::filesystem::path& Made(const std::filesystem::path& folder) {
        std::filesystem::create_directory(folder);
        return folder;
    }
    void SetUp() override {
        const std::vector<std::uint8_t> game = EditorHarness::sampleGame(
            8192, 1000, [](std::size_t i) { return static_cast<std::uint8_t>((i * 37) % 64); },
            [](int, int, int k) { return static_cast<std::uint8_t>(k); });
        std::ofstream(folder_ / Utf8Path(kGame), std::ios::binary)
            .write(reinterpret_cast<const char*>(game.data()),
                   static_cast<std::streamsize>(game.size()));
    }

    testing_support::TTempDir dir_;
    std::filesystem::path folder_ = dir_.Path() / Utf8Path(kFolder);
    testing_support::TWorkingDir inFolder_{Made(folder_)};
};

TEST_F(SystemFiles, ListLooksAtAndFindsNamesAsTheyAre) {
    const app::TSystemFiles files;
    const std::string here = files.currentDirectory();
    EXPECT_EQ(here, Utf8Name(std::filesystem::current_path()));
    std::vector<std::string> names;
    ASSERT_TRUE(files.list(here, names));
    EXPECT_EQ(names, std::vector<std::string>{kGame});
    TSearchRec rec;
    ASSERT_TRUE(files.inspect(Utf8Name(folder_ / Utf8Path(kGame)), rec));
    EXPECT_FALSE(rec.directory);
    EXPECT_EQ(rec.size, 8192u);
    EXPECT_GT(rec.time, 0);
    EXPECT_TRUE(files.exists(kGame));
    EXPECT_FALSE(files.exists(kGame + "x"));
    // Drives where the system has them: C:\ and the like on Windows.
    for (const std::string& drive : files.drives()) EXPECT_EQ(drive.substr(1), ":\\");
}

TEST_F(SystemFiles, TheEditorsFileDialogListsAndOpensTheSavedGame) {
    EditorHarness h;
    ASSERT_TRUE(test::RunOneEdit(h, kGame, false));
    EXPECT_TRUE(std::filesystem::exists("new.dbs"));
    EXPECT_NE(h.editor->EndLine().find(kFolder), std::string::npos) << h.editor->EndLine();
    EXPECT_FALSE(h.editor->Interrupted());
}

}  // namespace
