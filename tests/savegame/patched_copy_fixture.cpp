/*
 * Supplies the tests of the patched copy with files to copy, an independently computed result to
 * compare with, and file operations that misbehave on demand. Copy opens a source, records the
 * changes and runs WritePatchedCopyTo through the operations it is given. These build on the
 * system's operations and fail at a chosen step, move fewer bytes than asked, or imitate a file
 * system that shares blocks, reporting their errors as negative error numbers. The fixture works
 * inside its own directory, and TearDown undoes the changes to process and session.
 */
#include "tests/savegame/patched_copy_fixture.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "runtime/io_error.h"

namespace savegame_test {

namespace fs = std::filesystem;
using rt::TSystemFileOps;
using savegame::TCopyStep;

// The same size and seed give the same bytes, so a test can rebuild its input instead of keeping
// it.
TBytes PatternBytes(std::size_t size, unsigned seed) {
    TBytes bytes(size);
    // The added 1 makes seed 0 start from 1: the shifts and xors below would turn a state of 0
    // into 0 for ever.
    std::uint32_t x = seed * 2654435761u + 1;
    for (unsigned char& b : bytes) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b = static_cast<unsigned char>(x >> 24);
    }
    return bytes;
}

void WriteFileBytes(const std::string& path, const TBytes& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // A failed ASSERT returns from this helper alone; the calling test is marked as failed but
    // runs on.
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

// A file that cannot be opened gives no bytes, just as an empty one does.
TBytes ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return TBytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Builds the expected result the slow, plain way. The first change in the list wins for a repeated
// offset, so {5, 1} before {5, 2} writes 1, and offsets outside the bytes change nothing.
TBytes PatchByteByByte(TBytes bytes, const std::vector<savegame::TChange>& changes) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        for (const savegame::TChange& change : changes) {
            if (change.Offset == static_cast<std::int64_t>(i)) {
                bytes[i] = change.Value;
                break;
            }
        }
    }
    return bytes;
}

// Gives bare file names, in whatever order the directory yields them.
std::vector<std::string> TempLeftovers(const std::string& dir) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(".new.dbs.")) names.push_back(name);
    }
    return names;
}

// The working directory belongs to the whole process, so the old one is kept for TearDown to
// restore.
void PatchedCopyTest::SetUp() {
    home_ = fs::current_path();
    fs::current_path(dir.Path());
}

void PatchedCopyTest::TearDown() {
    // The test's file operations and prompt answers end with it.
    session.SaveFile.SetFileOps(rt::SystemFileOps());
    rt::SetSystemErrorHandler({});
    // Copy closes the file itself; this is for tests that opened it in another way or stopped
    // early.
    if (session.SaveFile.IsOpen()) session.SaveFile.Close();
    fs::current_path(home_);
    // The working directory has been moved away by now, and MNT_DETACH takes the disk out of the
    // tree even if something on it is still in use.
    if (!mounted_.empty()) ::umount2(mounted_.c_str(), MNT_DETACH);
}

void PatchedCopyTest::RecordChanges(const std::vector<savegame::TChange>& changes) {
    // The list puts a repeated offset in front of the earlier records.
    session.Changes.Done();
    session.Changes.Init();
    // Inserting from the back leaves the first change of a repeated offset in front, the same one
    // that wins in PatchByteByByte.
    for (auto change = changes.rbegin(); change != changes.rend(); ++change) {
        session.Changes.Insert(*change);
    }
}

// OPS is put in after the source is open and taken out before it is closed, so a planned failure
// or a count is spent on the copy and not on this method's own handling of the source.
savegame::TCopyOutcome PatchedCopyTest::Copy(const std::vector<savegame::TChange>& changes,
                                             rt::TFileOps& ops, const std::string& target,
                                             const rt::TProgress& progress,
                                             const std::string& source) {
    OpenSaveFile(source);
    UseFileOps(ops);
    RecordChanges(changes);
    const savegame::TCopyOutcome outcome = savegame::WritePatchedCopyTo(session, target, progress);
    session.SaveFile.SetFileOps(rt::SystemFileOps());
    session.SaveFile.Close();
    return outcome;
}

// Returns false with the reason in WHY when the mount is refused, and leaves WHY alone on success.
// The disk holds 64 KiB, so a modest copy fills it.
bool PatchedCopyTest::MountSmallDisk(const std::string& name, std::string& why) {
    const std::string path = dir.PathOf(name);
    fs::create_directory(path);
    if (::mount("tmpfs", path.c_str(), "tmpfs", 0, "size=64k") != 0) {
        why = "cannot mount a tmpfs (" + std::string(std::strerror(errno)) +
              "); the disk-full test needs root";
        return false;
    }
    // Set only once the mount stands, as TearDown unmounts whatever is named here. It holds a
    // single path, so a test can have one such disk.
    mounted_ = path;
    return true;
}

bool PatchedCopyTest::MountSharingDisk(const std::string& name, std::string& why) {
    const std::string image = dir.PathOf(name + ".img");
    const std::string path = dir.PathOf(name);
    fs::create_directory(path);
    std::ofstream(image, std::ios::binary).close();
    // Sets the length without writing 128 MiB of data.
    fs::resize_file(image, std::uintmax_t{128} << 20);
    // The test directory's name holds no quote.
    const auto run = [](const std::string& command) {
        // Any status but 0 counts as failure, including the one the shell returns for a command it
        // cannot find.
        return std::system((command + " >/dev/null 2>&1").c_str()) == 0;
    };
    if (!run("mkfs.btrfs -q '" + image + "'")) {
        why = "no mkfs.btrfs (btrfs-progs) to make a file system that shares blocks";
        return false;
    }
    if (!run("mount -o loop '" + image + "' '" + path + "'")) {
        why = "cannot mount a btrfs image; the shared-blocks test needs root and loop devices";
        return false;
    }
    mounted_ = path;
    return true;
}

// Lets passes_ calls of the chosen step through, then fails times_ of them, then lets the rest
// through. With passes_ 2 and times_ 1 the third call fails and the fourth works. Calls for other
// steps use up nothing.
bool FailingOps::Fails(TCopyStep step) {
    if (step != step_ || times_ == 0) return false;
    if (passes_ > 0) {
        --passes_;
        return false;
    }
    --times_;
    ++failures_;
    return true;
}

int FailingOps::Open(const std::string& path, int flags, mode_t mode) {
    const bool creating = (flags & O_CREAT) != 0;
    // Fails before the real open, so no file is created. Opens without O_CREAT, such as that of a
    // source, are never failed.
    if (creating && Fails(TCopyStep::CreateTemp)) return -error_;
    const int fd = TSystemFileOps::Open(path, flags, mode);
    if (creating) tempFd_ = fd;
    return fd;
}

ssize_t FailingOps::Pread(int fd, void* buf, std::size_t count, std::int64_t offset) {
    if (Fails(TCopyStep::Read)) return -error_;
    return TSystemFileOps::Pread(fd, buf, count, offset);
}

ssize_t FailingOps::Write(int fd, const void* buf, std::size_t count) {
    if (Fails(TCopyStep::Write)) return -error_;
    return TSystemFileOps::Write(fd, buf, count);
}

// Looks whether the next read or write is due to fail without using up the failure. ShareRange
// refuses in that case, as sharing would move the data past Pread and Write, and the failure stays
// due for them.
bool FailingOps::DataFaultDue() const {
    return (step_ == TCopyStep::Read || step_ == TCopyStep::Write) && times_ > 0 && passes_ == 0;
}

ssize_t FailingOps::ShareRange(int in, std::int64_t offset, int out, std::size_t count) {
    if (DataFaultDue()) return -error_;
    return TSystemFileOps::ShareRange(in, offset, out, count);
}

int FailingOps::Fsync(int fd) {
    // The descriptor is compared first, so syncing another file does not use up a pass or a
    // failure.
    if (fd == tempFd_ && Fails(TCopyStep::SyncFile)) return -error_;
    return TSystemFileOps::Fsync(fd);
}

int FailingOps::Close(int fd) {
    // Like a close that reports a late write error: the descriptor is gone all the same.
    const int result = TSystemFileOps::Close(fd);
    if (fd == tempFd_ && Fails(TCopyStep::CloseFile)) return -error_;
    return result;
}

int FailingOps::Rename(const std::string& from, const std::string& to) {
    if (Fails(TCopyStep::Rename)) return -error_;
    return TSystemFileOps::Rename(from, to);
}

int FailingOps::SyncDir(const std::string& dir) {
    if (Fails(TCopyStep::SyncDir)) return -error_;
    return TSystemFileOps::SyncDir(dir);
}

// Gives at most read_ bytes a call, so the caller has to loop: 100 bytes at 7 a call take 15
// calls. A read_ of 0 would look like the end of the file.
ssize_t ChoppyOps::Pread(int fd, void* buf, std::size_t count, std::int64_t offset) {
    return TSystemFileOps::Pread(fd, buf, std::min(count, read_), offset);
}

ssize_t ChoppyOps::Write(int fd, const void* buf, std::size_t count) {
    return TSystemFileOps::Write(fd, buf, std::min(count, write_));
}

ssize_t ChoppyOps::ShareRange(int in, std::int64_t offset, int out, std::size_t count) {
    // A share_ of 0 means no limit and the real call; otherwise sharing is imitated, so short
    // shares occur on any file system.
    if (share_ == 0) return TSystemFileOps::ShareRange(in, offset, out, count);
    return ShareAsTheFileSystemWould(in, offset, out, std::min(count, share_));
}

// Copies up to 65536 bytes from OFFSET to the current position of OUT and returns the number
// written, 0 at the end of IN, or a negative error. The caller must go on from the returned count.
// It uses its own TSystemFileOps, so these bytes do not enter the written count of SharingOps.
ssize_t ShareAsTheFileSystemWould(int in, std::int64_t offset, int out, std::size_t count) {
    TSystemFileOps posix;
    std::vector<unsigned char> piece(std::min<std::size_t>(count, 65536));
    const ssize_t got = posix.Pread(in, piece.data(), piece.size(), offset);
    if (got <= 0) return got;
    return posix.Write(out, piece.data(), static_cast<std::size_t>(got));
}

ssize_t SharingOps::Write(int fd, const void* buf, std::size_t count) {
    const ssize_t n = TSystemFileOps::Write(fd, buf, count);
    if (n > 0) written += n;
    return n;
}

// The first passes_ calls share and all later ones are refused. With passes_ 1, a range of 100000
// bytes from 0 shares 65536, and a next call at 65536 is refused and recorded in refusedAt, which
// keeps the latest refusal.
ssize_t SharingOps::ShareRange(int in, std::int64_t offset, int out, std::size_t count) {
    if (passes_ == 0) {
        ++refusals;
        refusedAt = offset;
        return -error_;
    }
    --passes_;
    const ssize_t n = ShareAsTheFileSystemWould(in, offset, out, count);
    if (n > 0) shared += n;
    return n;
}

}  // namespace savegame_test
