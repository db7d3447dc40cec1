// The system side of the file seam as every platform has it: names in UTF-8,
// a saved game shared while it is open, a rename over an existing file, and
// the system's error codes in the one table of errors.
#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>

#include "partyedit/platform.h"
#include "runtime/file_ops.h"
#include "runtime/io_error.h"
#include "runtime/run_error.h"
#include "tests/support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

// The bytes of a file, read without the seam.
std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

fs::path Utf8Path(const std::string& utf8) {
    return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

TEST(FileSeam, NamesAreUtf8AndARenameReplacesTheTarget) {
    testing_support::TTempDir dir;
    rt::TFileOps& ops = rt::SystemFileOps();
    const std::string from = dir.PathOf("\xc3\xa4 tmp.dbs");            // "ä tmp.dbs"
    const std::string to = dir.PathOf("S\xc3\xa4ve \xe2\x82\xac.dbs");  // "Säve €.dbs"
    std::ofstream(Utf8Path(to), std::ios::binary) << "old";

    const int fd = ops.Open(from, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ops.Write(fd, "new", 3), 3);
    EXPECT_EQ(ops.Fsync(fd), 0);
    EXPECT_EQ(ops.Close(fd), 0);
    EXPECT_EQ(ops.Open(from, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666), -EEXIST);

    EXPECT_EQ(ops.Rename(from, to), 0);
    EXPECT_FALSE(fs::exists(Utf8Path(from)));
    EXPECT_EQ(Contents(Utf8Path(to)), "new");
    struct stat info {};
    ASSERT_EQ(ops.Stat(to, info), 0);
    EXPECT_TRUE(S_ISREG(info.st_mode));
    EXPECT_EQ(info.st_size, 3);
    EXPECT_EQ(ops.Unlink(to), 0);
    EXPECT_EQ(ops.Stat(to, info), -ENOENT);
}

TEST(FileSeam, AnOpenSavedGameCanStillBeWrittenByAnotherProgram) {
    testing_support::TTempDir dir;
    rt::TFileOps& ops = rt::SystemFileOps();
    const std::string path = dir.PathOf("game.dbs");
    std::ofstream(Utf8Path(path), std::ios::binary) << "abc";
    const int fd = ops.Open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0);
    ASSERT_GE(fd, 0);
    {
        std::ofstream game(Utf8Path(path), std::ios::binary | std::ios::app);
        game << "d";
        EXPECT_TRUE(game.good());
    }
    char bytes[8] = {};
    EXPECT_EQ(ops.Pread(fd, bytes, sizeof bytes, 0), 4);
    EXPECT_EQ(std::string(bytes, 4), "abcd");
    EXPECT_EQ(ops.Pread(fd, bytes, sizeof bytes, 4), 0);  // the end
    EXPECT_EQ(ops.Close(fd), 0);
}

// Blocks shared where this build can share them (FICLONERANGE) and the file
// system keeps one block for two files (btrfs, XFS); elsewhere the seam says
// it will not and leaves the copy as it was, and the writer copies through
// its buffer. The stretch starts on a block's edge and ends at the file's end.
TEST(FileSeam, ARangeSharesTheBlocksWhereTheFileSystemCanAndIsRefusedElsewhere) {
    testing_support::TTempDir dir;
    rt::TFileOps& ops = rt::SystemFileOps();
    const std::string from = dir.PathOf("game.dbs");
    const std::string to = dir.PathOf("new.dbs");
    const std::string game = std::string(4096, 'a') + std::string(4096, 'b') + "tail";
    std::ofstream(Utf8Path(from), std::ios::binary) << game;
    const int in = ops.Open(from, O_RDONLY | O_CLOEXEC, 0);
    const int out = ops.Open(to, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(in, 0);
    ASSERT_GE(out, 0);
    const std::string first(4096, 'x');
    ASSERT_EQ(ops.Write(out, first.data(), first.size()), 4096);
    const ssize_t shared = ops.ShareRange(in, 4096, out, game.size() - 4096);
    EXPECT_EQ(ops.Write(out, "!", 1), 1);  // after the shared bytes, if any
    EXPECT_EQ(ops.Close(out), 0);
    EXPECT_EQ(ops.Close(in), 0);
    if (shared >= 0) {
        EXPECT_EQ(shared, static_cast<ssize_t>(game.size() - 4096));
        EXPECT_EQ(Contents(Utf8Path(to)), first + game.substr(4096) + "!");
    } else {
        EXPECT_TRUE(shared == -EOPNOTSUPP || shared == -EXDEV || shared == -EINVAL ||
                    shared == -ENOSYS || shared == -ENOTTY)
            << "errno " << -shared;
        EXPECT_EQ(Contents(Utf8Path(to)), first + "!");
    }
    if (!PARTYEDIT_HAVE_FICLONERANGE) {
        EXPECT_EQ(shared, -ENOSYS);
    }
}

// Room set aside where this build can (fallocate) leaves the file's size and
// bytes as they were; it is a hint, refused where the system has none.
TEST(FileSeam, RoomSetAsideLeavesTheSizeAsItWas) {
    testing_support::TTempDir dir;
    rt::TFileOps& ops = rt::SystemFileOps();
    const std::string path = dir.PathOf("new.dbs");
    const int fd = ops.Open(path, O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ops.Write(fd, "abc", 3), 3);
    const int reserved = ops.Reserve(fd, 3, 1 << 20);
    ASSERT_EQ(ops.Write(fd, "def", 3), 3);
    struct stat info {};
    ASSERT_EQ(ops.Fstat(fd, info), 0);
    EXPECT_EQ(ops.Close(fd), 0);
    EXPECT_EQ(info.st_size, 6);
    EXPECT_EQ(Contents(Utf8Path(path)), "abcdef");
    if (PARTYEDIT_HAVE_FALLOCATE) {
        // Where the file system has no such thing, it says so.
        EXPECT_TRUE(reserved == 0 || reserved == -EOPNOTSUPP) << "errno " << -reserved;
#ifndef _WIN32
        if (reserved == 0) {
            EXPECT_GE(info.st_blocks * 512, 3 + (1 << 20));
        }
#endif
    } else {
        EXPECT_EQ(reserved, -ENOSYS);
    }
}

// A read-only target is replaced as on POSIX, where the folder decides, and
// the copy keeps the mark (on Windows the read-only attribute).
TEST(FileSeam, AReadOnlyTargetIsReplacedAndTheCopyKeepsTheMark) {
    testing_support::TTempDir dir;
    rt::TFileOps& ops = rt::SystemFileOps();
    const std::string target = dir.PathOf("new \xc3\xa9.dbs");
    const std::string temp = dir.PathOf(".new \xc3\xa9.dbs.tmp");
    std::ofstream(Utf8Path(target), std::ios::binary) << "old";
    fs::permissions(Utf8Path(target),
                    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat like {};
    ASSERT_EQ(ops.Stat(target, like), 0);
    ASSERT_EQ(like.st_mode & S_IWUSR, 0U);

    const int fd = ops.Open(temp, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    ASSERT_GE(fd, 0);
    EXPECT_EQ(ops.Write(fd, "new", 3), 3);
    EXPECT_EQ(ops.TakeModeAndOwner(fd, like), 0);
    EXPECT_EQ(ops.Fsync(fd), 0);
    EXPECT_EQ(ops.Close(fd), 0);
    EXPECT_EQ(ops.Rename(temp, target), 0);

    EXPECT_EQ(Contents(Utf8Path(target)), "new");
    struct stat info {};
    ASSERT_EQ(ops.Stat(target, info), 0);
    EXPECT_EQ(info.st_mode & S_IWUSR, 0U);
    fs::permissions(Utf8Path(target), fs::perms::owner_write, fs::perm_options::add);
}

TEST(FileSeam, AMissingFileIsError2) {
    testing_support::TTempDir dir;
    const int result = rt::SystemFileOps().Open(dir.PathOf("none.dbs"), O_RDONLY, 0);
    EXPECT_EQ(result, -ENOENT);
    EXPECT_EQ(rt::ErrorCodeFromErrno(-result), rt::kFileNotFound);
}

// The Win32 error codes (GetLastError) mean what their errno values mean.
TEST(SystemErrors, Win32CodesTakeTheirPlaceInTheTableOfErrors) {
    const struct {
        unsigned long win32;
        int err;
        int code;
        bool critical;
    } cases[] = {
        {2, ENOENT, rt::kFileNotFound, false},       // FILE_NOT_FOUND
        {3, ENOTDIR, rt::kPathNotFound, false},      // PATH_NOT_FOUND
        {5, EACCES, rt::kFileAccessDenied, false},   // ACCESS_DENIED
        {32, ETXTBSY, rt::kFileAccessDenied, true},  // SHARING_VIOLATION
        {33, ETXTBSY, rt::kFileAccessDenied, true},  // LOCK_VIOLATION
        {112, ENOSPC, rt::kDiskWriteError, true},    // DISK_FULL
        {39, ENOSPC, rt::kDiskWriteError, true},     // HANDLE_DISK_FULL
        {19, EROFS, rt::kDiskWriteProtected, true},  // WRITE_PROTECT
        {21, ENXIO, rt::kDriveNotReady, true},       // NOT_READY
        {23, EIO, rt::kHardwareFailure, true},       // CRC
        {1117, EIO, rt::kHardwareFailure, true},     // IO_DEVICE
        {80, EEXIST, rt::kFileAccessDenied, false},  // FILE_EXISTS
    };
    for (const auto& c : cases) {
        const int err = rt::ErrnoFromSystemError(c.win32);
        EXPECT_EQ(err, c.err) << c.win32;
        EXPECT_EQ(rt::ErrorCodeFromErrno(err), c.code) << c.win32;
        EXPECT_EQ(rt::IsCriticalDiskError(err), c.critical) << c.win32;
    }
    EXPECT_EQ(rt::DescribeErrno(rt::ErrnoFromSystemError(112)), "Disk is full");
    EXPECT_EQ(rt::DescribeErrno(rt::ErrnoFromSystemError(19)), "Disk is write-protected");
    EXPECT_EQ(rt::DescribeErrno(rt::ErrnoFromSystemError(21)), "Drive not ready");
    // A code the table does not know takes the caller's fallback.
    EXPECT_EQ(rt::ErrorCodeFromErrno(rt::ErrnoFromSystemError(9999), rt::kDiskWriteError),
              rt::kDiskWriteError);
}

}  // namespace
