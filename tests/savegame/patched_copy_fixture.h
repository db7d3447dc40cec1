#pragma once
// Helpers for the patched copy tests: a fresh working directory per test,
// byte files, the byte-at-a-time reference result, and file operations that
// fail on demand.

#include <gtest/gtest.h>

#include <cerrno>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/byte_file.h"
#include "runtime/file_ops.h"
#include "savegame/change_list.h"
#include "savegame/patched_copy.h"
#include "tests/savegame/save_file_fixture.h"

namespace savegame_test {

using TBytes = std::vector<unsigned char>;

// SIZE bytes of a fixed pseudo-random pattern chosen by SEED.
TBytes PatternBytes(std::size_t size, unsigned seed);
void WriteFileBytes(const std::string& path, const TBytes& bytes);
TBytes ReadFileBytes(const std::string& path);
// What a loop over every byte of the saved game would write; the first
// entry for an offset counts.
TBytes PatchByteByByte(TBytes bytes, const std::vector<savegame::TChange>& changes);
// Names in DIR that look like a temporary copy (".new.dbs.*").
std::vector<std::string> TempLeftovers(const std::string& dir);
// Each test runs in its fresh directory (the saved-game fixture's), which is
// gone afterwards.
class PatchedCopyTest : public testing_support::SaveGameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Records CHANGES in the session as the editor would, the cursor left at
    // the head; of several for one offset the first given counts.
    void RecordChanges(const std::vector<savegame::TChange>& changes);
    // Opens SOURCE afresh with OPS for its file operations and writes it
    // with CHANGES to TARGET by the writer.
    savegame::TCopyOutcome Copy(const std::vector<savegame::TChange>& changes,
                                rt::TFileOps& ops = rt::SystemFileOps(),
                                const std::string& target = "new.dbs",
                                const rt::TProgress& progress = {},
                                const std::string& source = "save.dbs");
    // The session's saved game goes through OPS from now on (until the test ends).
    void UseFileOps(rt::TFileOps& ops) { session.SaveFile.SetFileOps(ops); }

    // Mounts a 64 KiB tmpfs on the subdirectory NAME of the test directory.
    // Returns false with the reason when that is not permitted.
    bool MountSmallDisk(const std::string& name, std::string& why);
    // Mounts a btrfs image of 128 MiB, a file system that shares blocks
    // between files, on the subdirectory NAME of the test directory. Returns
    // false with the reason when that is not permitted or mkfs.btrfs is
    // missing.
    bool MountSharingDisk(const std::string& name, std::string& why);

  private:
    std::filesystem::path home_;
    std::string mounted_;
};

// The real operations, except that the call of STEP fails with ERROR after
// PASSES successful calls, TIMES times in a row. Sharing blocks meets the
// same fault the reads or writes are about to meet (a full or failing disk
// stays so): while a Read or Write failure is due, ShareRange fails with its
// error, without counting as that failure.
class FailingOps : public rt::TSystemFileOps {
  public:
    FailingOps(savegame::TCopyStep step, int error, int passes = 0, int times = 1)
        : step_(step), error_(error), passes_(passes), times_(times) {}

    int failures() const { return failures_; }

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int SyncDir(const std::string& dir) override;

  private:
    bool Fails(savegame::TCopyStep step);
    bool DataFaultDue() const;

    savegame::TCopyStep step_;
    int error_;
    int passes_;
    int times_;
    int failures_ = 0;
    int tempFd_ = -1;
};

// What sharing COUNT bytes of IN from OFFSET on gives the writer, on every
// build and file system: those bytes at OUT's position, which moves past
// them (read and written here, at most 64 KiB at a time).
ssize_t ShareAsTheFileSystemWould(int in, std::int64_t offset, int out, std::size_t count);

// The real operations, moving at most READ bytes per read, WRITE per write
// and SHARE per sharing of blocks (all when 0; sharing as
// ShareAsTheFileSystemWould, unless SHARE is 0).
class ChoppyOps : public rt::TSystemFileOps {
  public:
    ChoppyOps(std::size_t read, std::size_t write, std::size_t share = 0)
        : read_(read), write_(write), share_(share) {}
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override;

  private:
    std::size_t read_;
    std::size_t write_;
    std::size_t share_;
};

// The real operations, except that sharing blocks is done as
// ShareAsTheFileSystemWould (this build or file system may not share) and
// gives up with ERROR after PASSES calls that shared something, and that
// setting room aside and asking for early writeback fail (they are only
// hints); counts the bytes each way went and keeps the room asked for.
class SharingOps : public rt::TSystemFileOps {
  public:
    SharingOps(int error, int passes) : error_(error), passes_(passes) {}
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override;
    int Reserve(int, std::int64_t offset, std::int64_t count) override {
        reserved.push_back({offset, count});
        return -EIO;
    }
    int StartWriteback(int, std::int64_t, std::int64_t) override {
        ++writebacks;
        return -EIO;
    }

    struct TRoom {
        std::int64_t offset;
        std::int64_t count;
        bool operator==(const TRoom&) const = default;
    };
    std::int64_t written = 0;     // through Write
    std::int64_t shared = 0;      // through ShareRange
    std::vector<TRoom> reserved;  // the room asked for, in order
    int writebacks = 0;           // early writebacks asked for
    int refusals = 0;             // sharings refused
    std::int64_t refusedAt = -1;  // the offset of the last one refused

  private:
    int error_;
    int passes_;
};

}  // namespace savegame_test
