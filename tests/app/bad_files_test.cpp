// Saved games that hold no usable party: each has a clear outcome and nothing is written.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "tests/support/case_name.h"
#include "tests/support/editor_harness.h"
#include "tests/support/temp_dir.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// Makes a file of zero bytes with the name written at the given position and cut off at the end of
// the file. For example, "AB" at 4999 in a file of 5000 bytes leaves just the "A".
std::vector<std::uint8_t> withName(std::size_t size, std::size_t at, const std::string& name) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (std::size_t i = 0; i < name.size() && at + i < size; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(name[i]);
    return bytes;
}

struct BadFile {
    const char* what;
    std::vector<std::uint8_t> bytes;
};

std::string NameOf(const BadFile& f) { return f.what; }

class BadSavedGame : public ::testing::TestWithParam<BadFile> {
  protected:
    // The order matters: inDir_ is built from the path of dir_, and members are destroyed in
    // reverse, so inDir_ goes while the directory object still exists.
    testing_support::TTempDir dir_;
    testing_support::TWorkingDir inDir_{dir_.Path()};
};

TEST_P(BadSavedGame, SaysNoPartyIsFoundAndWritesNothing) {
    dir_.WriteFile("bad.dbs", GetParam().bytes);
    EditorHarness h;
    std::vector<std::string> boxes;
    h.type("bad.dbs");
    h.key(kbEnter);
    // Typed in lower case; the message expected below names it in upper case.
    h.type("ab");
    h.key(kbAltD);
    h.answerBox(&boxes);
    // Once the box is dismissed the name prompt must be showing again, so another name could be
    // tried.
    h.check([&] { EXPECT_NE(h.screen().find("Enter First Character's Name"), std::string::npos); });
    h.key(kbEsc);
    EXPECT_TRUE(h.runFlow()) << "the run did not end:\n" << h.screen();
    EXPECT_EQ(boxes, std::vector<std::string>{"No Party Found For AB"}) << GetParam().what;
    EXPECT_FALSE(std::filesystem::exists("new.dbs"));
}

// The rows probe the search at its limits: no bytes at all, a first letter without the second, and
// a full match too close to the end. The party that runs past the end has its name at 1672, which
// leaves 3328 bytes from there to the end of the file.
std::vector<BadFile> badFiles() {
    std::vector<std::uint8_t> letters(5000, 'Q');
    std::vector<std::uint8_t> longName = withName(5000, 0, std::string(300, 'A'));
    return {
        {"empty", {}},
        {"one byte", {'A'}},
        {"all zero", std::vector<std::uint8_t>(5000, 0)},
        {"all letters", letters},
        {"the name in the last bytes", withName(5000, 4998, "AB")},
        {"half the name at the end", withName(5000, 4999, "AB")},
        {"a party running past the end", withName(5000, 5000 - 3328, "AB")},
        {"a name of 300 letters without the one typed", longName},
    };
}

INSTANTIATE_TEST_SUITE_P(Table, BadSavedGame, ::testing::ValuesIn(badFiles()), test::CaseName());

// Uses the fixture for its temporary directory alone; GetParam has no value in a TEST_F.
TEST_F(BadSavedGame, ADirectoryIsEnteredNotOpened) {
    std::filesystem::create_directory("saves.dbs");
    EditorHarness h;
    h.type("saves.dbs");
    h.key(kbEnter);
    h.check([&] {
        EXPECT_NE(h.screen().find("Saved Game"), std::string::npos);
        EXPECT_NE(h.screen().find("saves.dbs/*.dbs"), std::string::npos) << h.screen();
    });
    h.key(kbEsc);
    EXPECT_TRUE(h.runFlow()) << "the run did not end:\n" << h.screen();
    EXPECT_FALSE(h.editor->FileOpened());
    EXPECT_FALSE(std::filesystem::exists("new.dbs"));
}

// googletest runs suites whose names end in DeathTest ahead of the others.
TEST(BadSavedGameDeathTest, FileWithoutReadPermissionEndsWithError5) {
    if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
    testing_support::TTempDir dir;
    const std::string path = dir.WriteFile("locked.dbs", std::vector<std::uint8_t>(5000, 0));
    ::chmod(path.c_str(), 0);
    // The statement runs in a child process, so the exit with code 5 does not end the test
    // program; the message is matched against the child's standard error.
    EXPECT_EXIT(
        {
            EditorHarness h;
            h.type(path);
            h.key(kbEnter);
            h.editor->run();
        },
        ::testing::ExitedWithCode(5), "Runtime error 5 at");
}

}  // namespace
