// set where the output cannot be written: one line naming the output, exit
// 74, and what was there left as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <string>

#include "cli/cli_error.h"
#include "cli/saved_game.h"
#include "cli/write_copy.h"
#include "runtime/file_ops.h"
#include "tests/cli/saved_games.h"
#include "tests/support/run_program.h"
#include "tests/support/tampering_ops.h"

namespace cli_test {

using test::RunProgram;
using test::TRunResult;

namespace {

// A tmpfs of one page under DIR/disk, unmounted when the object goes.
class TSmallDisk {
  public:
    // A mount that fails does not throw: it leaves mounted_ false and the reason in why_, so that
    // a test without the needed rights can skip. The plain directory exists in either case, so
    // mounted() must be asked before anything is written there.
    explicit TSmallDisk(const std::filesystem::path& dir) : path_(dir / "disk") {
        std::filesystem::create_directory(path_);
        if (::mount("tmpfs", path_.c_str(), "tmpfs", 0, "size=4k") == 0) {
            mounted_ = true;
        } else {
            why_ = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) + "); needs root";
        }
    }
    ~TSmallDisk() {
        // MNT_DETACH takes the mount out of the tree even if something still has a file open on
        // it, where a plain unmount would fail as busy.
        if (mounted_) ::umount2(path_.c_str(), MNT_DETACH);
    }
    // A copy would unmount the same path a second time.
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
    // Declared after games and so destroyed before it: the tmpfs is unmounted while the directory
    // that holds it still exists.
    TSmallDisk disk(games.Dir());
    if (!disk.mounted()) GTEST_SKIP() << disk.why();
    const TBytes earlier(3000, 0x5A);
    games.Write("disk/new.dbs", earlier);

    // The 6000-byte copy does not fit beside the earlier one.
    const TRunResult run = RunProgram(
        {PARTYEDIT_BINARY, "set", "party.dbs", "MIRELDA", "1.Strength=18", "-o", "disk/new.dbs"},
        games.Dir());
    EXPECT_EQ(run.status, 74);
    // The change is reported on standard output even though the write then fails, so this line
    // alone does not mean that a copy was made.
    EXPECT_EQ(run.out, "MIRELDA Strength: 5 -> 18 (offset 1368)\n");
    EXPECT_EQ(run.err, "partyedit: Disk is full writing disk/new.dbs\n");
    EXPECT_EQ(ReadFileBytes(games.Dir() / "disk/new.dbs"), earlier);
    // Counts the entries on the small disk itself; the one expected is the earlier copy.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(games.Dir() / "disk")) {
        ++files;
    }
    EXPECT_EQ(files, 1u) << "a temporary file was left on the disk";
}

// Ends with -o, so the output's name has to be the next argument added.
const std::vector<std::string> kSetStrength = {PARTYEDIT_BINARY, "set",           "party.dbs",
                                               "MIRELDA",        "1.Strength=18", "-o"};

std::vector<std::string> SetStrengthTo(const std::string& output) {
    std::vector<std::string> argv = kSetStrength;
    argv.push_back(output);
    return argv;
}

TEST(SetOntoAFileThatIsNotRegular, RefusesItAndLeavesItAsItIs) {
    // The lambdas capture nothing, which is what lets them convert to a plain function pointer.
    const struct {
        const char* name;
        bool (*make)(const char* path);
    } cases[] = {
        {"a link to /dev/null", [](const char* path) { return ::symlink("/dev/null", path) == 0; }},
        {"a device node (as root)",
         [](const char* path) {
             return ::mknod(path, S_IFCHR | 0666, ::makedev(1, 7)) == 0;  // /dev/full's
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSavedGames games;
        const std::filesystem::path out = games.Dir() / "out.dbs";
        // A case that cannot be set up, such as mknod without root, is passed over without failing
        // the test.
        if (!c.make(out.c_str())) continue;
        struct stat before {};
        // lstat looks at the link itself; stat would follow it to /dev/null and miss that the link
        // had been replaced.
        ASSERT_EQ(::lstat(out.c_str(), &before), 0);

        const TRunResult run = RunProgram(SetStrengthTo("out.dbs"), games.Dir());

        EXPECT_EQ(run.status, 74);
        EXPECT_EQ(run.err, "partyedit: out.dbs is not a regular file; it was left as it is\n");
        struct stat after {};
        ASSERT_EQ(::lstat(out.c_str(), &after), 0);
        // The same inode shows that no new file was renamed over the name, and the mode and device
        // number that the node is of the same kind as before.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_rdev, before.st_rdev);
    }
}

TEST(SetOntoItsOwnStandardOutput, RefusesItAndLeavesTheLinkAlone) {
    // /dev/stdout is such a link: with standard output sent to a file it
    // names a regular file, but replacing it would take the link away for
    // every program.
    TSavedGames games;
    const std::filesystem::path out = games.Dir() / "out.dbs";
    // /proc/self is resolved by the process that opens it, so for set this link leads to its own
    // standard output, here stdout.txt.
    ASSERT_EQ(::symlink("/proc/self/fd/1", out.c_str()), 0);
    std::string command = "exec";
    // Single quotes keep each argument whole in the shell, provided that none contains a single
    // quote itself.
    for (const std::string& arg : SetStrengthTo("out.dbs")) command += " '" + arg + "'";
    command += " > stdout.txt";

    const TRunResult run = RunProgram({"/bin/sh", "-c", command}, games.Dir());

    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.err, "partyedit: out.dbs is not a regular file; it was left as it is\n");
    EXPECT_TRUE(std::filesystem::is_symlink(std::filesystem::symlink_status(out)));
    EXPECT_EQ(std::filesystem::read_symlink(out), "/proc/self/fd/1");
}

TEST(SetUnderAFileSizeLimit, ReportsTheOutputAndKeepsTheEarlierCopy) {
    // ulimit -f (in blocks of 512 or 1024 bytes): the copy of 6000 bytes is
    // stopped at 2 or 4 KiB, and SIGXFSZ must not end the program.
    TSavedGames games;
    // 1500 bytes are below either limit, and the test writes them itself, before the shell sets
    // one.
    const TBytes earlier(1500, 0x5A);
    games.Write("new.dbs", earlier);
    // The && keeps set from running without a limit if ulimit fails, and exec makes the status
    // that of set.
    std::string command = "ulimit -f 4 && exec";
    for (const std::string& arg : SetStrengthTo("new.dbs")) command += " '" + arg + "'";

    const TRunResult run = RunProgram({"/bin/sh", "-c", command}, games.Dir());

    EXPECT_EQ(run.status, 74);
    EXPECT_EQ(run.err, "partyedit: File too large writing new.dbs\n");
    EXPECT_EQ(ReadFileBytes(games.Dir() / "new.dbs"), earlier);
    // The one entry more than at the start is new.dbs, which this test wrote.
    EXPECT_EQ(games.Contents().size(), games.Initial().size() + 1) << "a temporary file was left";
}

// What the command's writer threw when it wrote party.dbs, with one change,
// to OUTPUT through OPS: its exit code and message (0 and "": nothing).
struct TFailedCopy {
    int code = 0;
    std::string message;
};

// Calls the writer inside the test process, since ops cannot be handed to a separate program. The
// party is loaded before ops is put in place, so tampering can only begin after the load.
TFailedCopy WriteThrough(const TSavedGames& games, rt::TFileOps& ops, const std::string& output) {
    cli::TParty party = cli::ReadParty((games.Dir() / "party.dbs").string(), "MIRELDA");
    party.session.SaveFile.SetFileOps(ops);
    // 1952 is 1000 + 584 + 368, TOBRAN's Strength, which goes from 6 to 18. It is a different byte
    // from those the tests below tamper with.
    party.session.Changes.Insert({1952, 18});
    TFailedCopy failed;
    try {
        cli::WriteCopy(party.session, output);
    } catch (const cli::TCliError& error) {
        failed = {error.code(), error.what()};
    }
    party.session.SaveFile.Close();
    return failed;
}

TEST(SetWhileTheSavedGameChanges, WritesNothing) {
    TSavedGames games;
    const std::string output = (games.Dir() / "out.dbs").string();
    // While the copy is synced, a value of the party is written into the saved game in place.
    const std::string game = (games.Dir() / "party.dbs").string();
    // The callback ignores the copy's path and writes to the game instead. Offset 1368 held 5 when
    // the party was loaded, so 99 is a real difference, and not at the byte being edited.
    testing_support::TTamperingOps ops(
        [&](const std::string&) { testing_support::PutByte(game, 1368, 99); });

    const TFailedCopy failed = WriteThrough(games, ops, output);

    EXPECT_EQ(failed.code, 74);
    EXPECT_EQ(failed.message,
              "The saved game changed on disk since it was loaded; " + output + " was not written");
    EXPECT_FALSE(std::filesystem::exists(output));
    // Compares only the number of entries, because the bytes of party.dbs were changed on purpose.
    EXPECT_EQ(games.Contents().size(), games.Initial().size()) << "a temporary file was left";
}

TEST(SetWhoseCopyReadsBackWrong, ExitsWithTheWriteErrorAndKeepsTheEarlierCopy) {
    TSavedGames games;
    const TBytes earlier(1500, 0x5A);
    games.Write("out.dbs", earlier);
    const std::string output = (games.Dir() / "out.dbs").string();
    // Byte 10 lies far before the party at 1000, so a check of the party's block alone would not
    // notice the damage to the copy.
    testing_support::TTamperingOps ops(
        [](const std::string& copy) { testing_support::FlipByte(copy, 10); });

    const TFailedCopy failed = WriteThrough(games, ops, output);

    // Makes sure that the copy was really altered, so that the failure is not put down to a step
    // that never ran.
    EXPECT_TRUE(ops.tampered());
    EXPECT_EQ(failed.code, 74);
    EXPECT_EQ(failed.message,
              "The written copy did not match the saved game; " + output + " was not written");
    // The earlier copy must survive because the check of the new one comes before it takes the
    // output's name.
    EXPECT_EQ(ReadFileBytes(output), earlier);
    EXPECT_EQ(games.Contents().size(), games.Initial().size() + 1) << "a temporary file was left";
}

}  // namespace
}  // namespace cli_test
