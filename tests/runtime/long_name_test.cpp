// POSIX: names longer than the system takes in one call, in a working folder
// deeper than PATH_MAX, and a folder above it that may not be read.
#include <gtest/gtest.h>
#include <limits.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "runtime/file_ops.h"
#include "runtime/file_system.h"
#include "tests/support/deep_folder.h"
#include "tests/support/temp_dir.h"

namespace {

// SetUp leaves the process inside a chain of folders whose full name is longer than PATH_MAX, so
// the tests can reach the same file by a short relative name or by one the kernel refuses.
class LongName : public ::testing::Test {
  protected:
    void SetUp() override {
        deep_ = testing_support::EnterDeepFolder(dir_.Path().string(), 25);
        // Opened by its relative name, because the full one would fail with ENAMETOOLONG.
        std::ofstream("party.dbs") << "0123456789";
    }
    void TearDown() override {
        // Out, and the folders made removable again, before the temporary folder goes.
        ::chmod(dir_.Path().c_str(), 0755);
        ::chdir("/");
    }

    testing_support::TTempDir dir_;
    // Members are destroyed in reverse order, so this one goes while dir_ still exists.
    testing_support::TWorkingDir back_{"/"};
    std::string deep_;
};

TEST_F(LongName, AFolderDeeperThanTheSystemNamesIsListedLookedAtAndOpened) {
    // Without this length the calls below would succeed by plain system calls and prove nothing.
    ASSERT_GT(deep_.size(), std::size_t{PATH_MAX});
    std::string here;
    ASSERT_EQ(rt::CurrentDirectory(here), 0);
    EXPECT_EQ(here, deep_);
    const std::string game = deep_ + "/party.dbs";

    std::vector<std::string> names;
    EXPECT_EQ(rt::ListDirectory(deep_, names), 0);
    EXPECT_EQ(names, std::vector<std::string>{"party.dbs"});
    struct stat info {};
    EXPECT_EQ(rt::StatName(game, info), 0);
    EXPECT_EQ(info.st_size, 10);
    EXPECT_TRUE(rt::EntryExists(game));
    std::string bytes;
    EXPECT_EQ(rt::ReadWholeFile(game, 100, bytes), 0);
    EXPECT_EQ(bytes, "0123456789");

    rt::TFileOps& ops = rt::SystemFileOps();
    const int fd = ops.Open(game, O_RDONLY | O_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    ops.Close(fd);
    EXPECT_EQ(ops.Stat(game, info), 0);
    // Both names are over the limit, so neither can go to the system in one piece.
    EXPECT_EQ(ops.Rename(game, deep_ + "/moved.dbs"), 0);
    EXPECT_EQ(ops.Unlink(deep_ + "/moved.dbs"), 0);
    EXPECT_FALSE(rt::EntryExists(game));
}

TEST_F(LongName, AboveAFolderThatMayNotBeReadTheWorkingFolderHasNoNameYetItsFilesAreThere) {
    // Mode 0311 keeps search but takes away read: the folders below can still be passed through,
    // but the entries here cannot be listed to find a name.
    ASSERT_EQ(::chmod(dir_.Path().c_str(), 0311), 0);
    // Root is not held back by permission bits, hence the helper. The lambda returns 0 only if
    // both names fail, absolute stays empty and the relative listing still finds the one file.
    EXPECT_TRUE(testing_support::RunBoundByPermissions([] {
        std::string here;
        std::string absolute;
        std::vector<std::string> names;
        const bool named = rt::CurrentDirectory(here) == 0;
        const bool made = rt::AbsoluteName("new.dbs", absolute) == 0;
        const bool listed = rt::ListDirectory(".", names) == 0 && names.size() == 1;
        return !named && !made && absolute.empty() && listed ? 0 : 1;
    }));
}

}  // namespace
