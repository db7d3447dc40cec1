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

  private:
    std::filesystem::path home_;
    std::string mounted_;
};

// The real operations, except that the call of STEP fails with ERROR after
// PASSES successful calls, TIMES times in a row. The kernel's copy meets the
// same fault the reads or writes are about to meet (a full or failing disk
// stays so): while a Read or Write failure is due, CopyRange fails with its
// error, without counting as that failure.
class FailingOps : public rt::TSystemFileOps {
  public:
    FailingOps(savegame::TCopyStep step, int error, int passes = 0, int times = 1)
        : step_(step), error_(error), passes_(passes), times_(times) {}

    int failures() const { return failures_; }

    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t CopyRange(int in, std::int64_t offset, int out, std::size_t count) override;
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

// The real operations, moving at most READ bytes per read, WRITE per write
// and COPY per kernel copy (all when 0).
class ChoppyOps : public rt::TSystemFileOps {
  public:
    ChoppyOps(std::size_t read, std::size_t write, std::size_t copy = 0)
        : read_(read), write_(write), copy_(copy) {}
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t CopyRange(int in, std::int64_t offset, int out, std::size_t count) override;

  private:
    std::size_t read_;
    std::size_t write_;
    std::size_t copy_;
};

// The real operations, except that the kernel's copy is one of its own (the
// system's may be missing from this build) which gives up with ERROR after
// PASSES calls that copied something, and that asking for early writeback
// fails (it is only a hint); counts the bytes each way went.
class KernelCopyOps : public rt::TSystemFileOps {
  public:
    KernelCopyOps(int error, int passes) : error_(error), passes_(passes) {}
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t CopyRange(int in, std::int64_t offset, int out, std::size_t count) override;
    int StartWriteback(int, std::int64_t, std::int64_t) override {
        ++writebacks;
        return -EIO;
    }

    std::int64_t written = 0;  // through Write
    std::int64_t copied = 0;   // through CopyRange
    int writebacks = 0;        // early writebacks asked for

  private:
    int error_;
    int passes_;
};

}  // namespace savegame_test
