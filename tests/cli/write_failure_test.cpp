// set on a full disk: one line naming the output, exit 74, and the earlier
// copy left as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// A tmpfs of one page under DIR/disk, unmounted when the object goes.
class TSmallDisk {
  public:
    explicit TSmallDisk(const std::filesystem::path& dir) : path_(dir / "disk") {
        std::filesystem::create_directory(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=4k") == 0) {
            mounted_ = true;
        } else {
            why_ = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) + "); needs root";
        }
    }
    ~TSmallDisk() {
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    TSmallDisk(const TSmallDisk&) = delete;
    TSmallDisk& operator=(const TSmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    const std::string& why() const { return why_; }

  private:
    std::filesystem::path path_;
    bool mounted_ = false;
    std::string why_;
};

TEST(SetOnAFullDisk, ReportsTheOutputAndKeepsTheEarlierCopy) {
    TSavedGames games;
    TSmallDisk disk(games.Dir());
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const TBytes earlier(3000, 0x5A);
    games.Write("disk/new.dbs", earlier);

    // The 6000-byte copy does not fit beside the earlier one.
    const TRunResult run = RunProgram(
        {PARTYEDIT_BINARY, "set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "disk/new.dbs"},
        games.Dir());
    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.out, "MIRELDA Strength: 5 -> 18 (offset 1368)\n");
    EXPECT_EQ(run.err, "partyedit: Disk is full writing disk/new.dbs\n");
    EXPECT_EQ(ReadFileBytes(games.Dir() / "disk/new.dbs"), earlier);
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(games.Dir() / "disk")) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a temporary file was left on the disk";
}

}  // namespace
}  // namespace cli_test
