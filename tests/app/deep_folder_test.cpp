// POSIX: the editor in a working folder deeper than PATH_MAX. Where a folder
// above it may not be read the folder has no absolute name to be had: the
// end line names new.dbs as it stands, and says it was written.
#include "tests/support/deep_folder.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "tests/app/one_edit_flow.h"
#include "tests/support/editor_harness.h"
#include "tests/support/temp_dir.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

constexpr std::size_t kBase = 1000;

class DeepFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        deep_ = testing_support::EnterDeepFolder(dir_.Path().string(), 25);
        const std::vector<std::uint8_t> game = EditorHarness::sampleGame(
            8192, kBase, [](std::size_t i) { return static_cast<std::uint8_t>((i * 37) % 64); },
            [](int, int, int k) { return static_cast<std::uint8_t>(k); });
        std::ofstream("party.dbs", std::ios::binary)
            .write(reinterpret_cast<const char*>(game.data()),
                   static_cast<std::streamsize>(game.size()));
    }
    void TearDown() override {
        ::chmod(dir_.Path().c_str(), 0755);
        ::chdir("/");
    }

    // Opens party.dbs (given, or typed in the file dialog), changes one value
    // and writes new.dbs; 0 when the end line is LINE and the run was not
    // interrupted.
    static int EditAndWrite(bool given, const std::string& line) {
        EditorHarness h;
        if (!test::RunOneEdit(h, "party.dbs", given)) return 2;
        EXPECT_EQ(h.editor->EndLine(), line);
        const bool ok = h.editor->EndLine() == line && !h.editor->Interrupted() &&
                        std::ifstream("new.dbs").good();
        return ok ? 0 : 1;
    }

    testing_support::TTempDir dir_;
    testing_support::TWorkingDir back_{"/"};
    std::string deep_;
};

TEST_F(DeepFolder, TheFileDialogListsWhatIsThereAndOpensATypedName) {
    EXPECT_EQ(
        EditAndWrite(false, "partyedit: wrote " + deep_ + "/new.dbs (1 value changed, verified)"),
        0);
}

TEST_F(DeepFolder, WithoutANameForTheFolderTheFileDialogListsAndOpensWhatIsThere) {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0311), 0);
    EXPECT_TRUE(testing_support::RunBoundByPermissions([] {
        return EditAndWrite(false, "partyedit: wrote new.dbs (1 value changed, verified)");
    }));
}

TEST_F(DeepFolder, WithoutANameForTheFolderTheEndLineNamesNewDbsAsItStands) {
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0311), 0);
    EXPECT_TRUE(testing_support::RunBoundByPermissions(
        [] { return EditAndWrite(true, "partyedit: wrote new.dbs (1 value changed, verified)"); }));
}

}  // namespace
