#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "runtime/aligned_buffer.h"
#include "runtime/file_map.h"
#include "runtime/file_ops.h"
#include "runtime/progress.h"

namespace rt {

class TByteSearch;

// A file of bytes, opened for reading, with the classic operations. Every
// operation is checked: a failure ends the program through
// RunError(code, "<operation> <name>"), e.g. "reading /saves/game.dat";
// operations on a file that is not open fail with 103. A critical disk
// error first goes to the system-error prompt (AskRetry), and Retry repeats
// the failed call.
//
// Reading goes through a block cache of kBlockSize bytes, so a byte at a
// time costs a memory access, not a system call; small enough that reading
// a few bytes here and there (a party's names in a large file) does not read
// a great deal more. Every system call goes
// through a TFileOps (the system's unless SetFileOps says otherwise).
//
// Offsets are 32-bit signed: Reset refuses a file of kMaxSize bytes or more
// with 5.
class TByteFile {
  public:
    static constexpr std::size_t kBlockSize = std::size_t{64} << 10;
    static constexpr std::size_t kDirectRead = std::size_t{64} << 10;
    // The window of a search where the file cannot be mapped: small enough to
    // stay in the processor's cache.
    static constexpr std::size_t kSearchBlock = std::size_t{96} << 10;
    // The stretch of a mapped file searched between two progress reports;
    // smaller for the first kScanChunk bytes, so that a small file reports
    // early too. The pages scanned are dropped from the resident set again
    // once kReleaseStretch of them are behind the scan: a file adds little to
    // the peak, and one of a few hundred KiB costs no call for it.
    static constexpr std::size_t kScanChunk = std::size_t{4} << 20;
    static constexpr std::size_t kFirstScanChunk = std::size_t{128} << 10;
    static constexpr std::size_t kReleaseStretch = std::size_t{512} << 10;
    static constexpr std::int64_t kMaxSize = std::int64_t{1} << 31;

    TByteFile() = default;
    ~TByteFile();
    TByteFile(const TByteFile&) = delete;
    TByteFile& operator=(const TByteFile&) = delete;
    TByteFile(TByteFile&& other) noexcept;
    TByteFile& operator=(TByteFile&& other) noexcept;

    // Names the file for the next Reset; closes it first if open.
    void Assign(std::string name);
    const std::string& Name() const { return name_; }
    // The system calls to use from now on (also for a file already open:
    // its reads, its close, and a copy made from it).
    void SetFileOps(TFileOps& ops) { ops_ = &ops; }
    TFileOps& FileOps() const { return *ops_; }

    // Opens an existing regular file for reading at position 0. Anything
    // else (a directory, a device, a FIFO) is refused with 5 without
    // waiting for it.
    void Reset();
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    // The open descriptor, -1 when closed. Reads through it should use
    // offsets (pread): the file keeps no position of its own in it.
    int Descriptor() const { return fd_; }

    // The byte at the position, which then advances; at or past the end: 100.
    std::uint8_t Read();
    // Copies up to dest.size() bytes from the position on and advances past
    // them; stops at the end of the file without error. Returns the count.
    // For DEST of kDirectRead bytes or more, what the cache does not hold is
    // read straight into DEST.
    std::size_t BlockRead(std::span<std::uint8_t> dest);

    // Any position from 0 on is accepted, even past the end; negative: 201.
    void Seek(std::int32_t pos);
    std::int32_t FilePos() const;
    // The size the file had when it was opened.
    std::int32_t FileSize() const;
    bool Eof() const;

    // The size the file has on disk now.
    std::int64_t SizeOnDisk();
    // Forgets the cached bytes, so the next reads see the disk as it is now.
    void DropCache() { bufferLength_ = 0; }

    // The offset of the first occurrence of needle that starts at or after
    // pos and lies wholly inside the file, or -1. Leaves the position alone.
    // An empty needle is found at pos when pos is inside or at the end.
    // The file is searched through a mapping, made for the search, where one
    // is allowed (TFileOps::Map); a file shortened meanwhile fails with 100
    // like any read past its end. PROGRESS hears of the bytes passed.
    std::int64_t FindFrom(std::int32_t pos, std::string_view needle,
                          const TProgress& progress = {});

  private:
    [[noreturn]] void Fail(int code, std::string_view operation, std::string_view why = {}) const;
    // RESULT of OPERATION: returned when it is not negative; otherwise the
    // failure is reported, or retried (by calling CALL again) when the user
    // asks for it.
    template <typename Call>
    auto Checked(std::string_view operation, int fallback, Call call) const -> decltype(call());
    // After a failure with ERR: returns when the user asks for a Retry,
    // otherwise ends the program with ERR's run-time error.
    void FailOrRetry(int err, std::string_view operation, int fallback) const;
    void RequireOpen(std::string_view operation) const;
    void CloseDescriptor();
    // Fills the cache with up to `length` bytes from `start` on.
    void LoadBlock(std::int64_t start, std::size_t length);
    bool CacheHolds(std::int64_t pos) const;
    std::int64_t FindMapped(std::int64_t pos, const TByteSearch& search, const TProgress& progress);
    std::int64_t FindRead(std::int64_t pos, const TByteSearch& search, const TProgress& progress);

    std::string name_;
    bool assigned_ = false;
    TFileOps* ops_ = &SystemFileOps();
    int fd_ = -1;
    std::int64_t size_ = 0;
    std::int64_t pos_ = 0;
    // The cached bytes of the file from bufferStart_ on.
    TAlignedBuffer buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
    // The file's mapping while FindFrom searches it.
    TFileMap map_;
};

}  // namespace rt
