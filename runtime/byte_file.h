#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/aligned_buffer.h"

namespace rt {

// A file of bytes with the classic operations. Every operation is checked:
// a failure ends the program through RunError(code, "<operation> <name>"),
// e.g. "reading /saves/game.dat". Operations on a file that is not open
// fail with 103, reading a file opened by Rewrite with 104, writing one
// opened by Reset with 105.
//
// Reading goes through a block cache of kBlockSize bytes, so a byte at a
// time costs a memory access, not a system call. Writes are buffered the
// same way and reach the disk on Close; the destructor of a file still open
// only releases the descriptor and drops buffered writes, so Close is the
// one place write errors are reported.
//
// Offsets are 32-bit signed: Reset fails with 5 on a file longer than
// kMaxSize bytes, and writing past kMaxSize fails with 101.
class TByteFile {
  public:
    static constexpr std::size_t kBlockSize = std::size_t{1} << 20;
    // The window of a search: small enough to stay in the processor's cache.
    static constexpr std::size_t kSearchBlock = std::size_t{96} << 10;
    static constexpr std::int64_t kMaxSize = std::numeric_limits<std::int32_t>::max();

    TByteFile() = default;
    ~TByteFile();
    TByteFile(const TByteFile&) = delete;
    TByteFile& operator=(const TByteFile&) = delete;
    TByteFile(TByteFile&& other) noexcept;
    TByteFile& operator=(TByteFile&& other) noexcept;

    // Names the file for the next Reset or Rewrite; closes it first if open.
    void Assign(std::string name);
    const std::string& Name() const { return name_; }

    // Opens an existing regular file for reading at position 0.
    void Reset();
    // Creates or empties the file and opens it for writing (mode 0666 less umask).
    void Rewrite();
    // Flushes buffered writes and releases the file.
    void Close();
    bool IsOpen() const { return mode_ != Mode::Closed; }

    // The byte at the position, which then advances; at or past the end: 100.
    std::uint8_t Read();
    void Write(std::uint8_t value);
    // Copies up to dest.size() bytes from the position on and advances past
    // them; stops at the end of the file without error. Returns the count.
    std::size_t BlockRead(std::span<std::uint8_t> dest);
    void BlockWrite(std::span<const std::uint8_t> source);

    // Any position from 0 on is accepted, even past the end; negative: 201.
    void Seek(std::int32_t pos);
    std::int32_t FilePos() const;
    std::int32_t FileSize() const;
    bool Eof() const;

    // The offset of the first occurrence of needle that starts at or after
    // pos and lies wholly inside the file, or -1. Leaves the position alone.
    // An empty needle is found at pos when pos is inside or at the end.
    std::int64_t FindFrom(std::int32_t pos, std::string_view needle);

  private:
    enum class Mode { Closed, Input, Output };

    [[noreturn]] void Fail(int code, std::string_view operation) const;
    [[noreturn]] void FailFromErrno(int fallback, std::string_view operation) const;
    void RequireOpen(std::string_view operation) const;
    void RequireInput(std::string_view operation) const;
    void RequireOutput(std::string_view operation) const;
    void Open(int flags, std::string_view operation);
    void CloseDescriptor();
    // Fills the cache with up to `length` bytes from `start` on.
    void LoadBlock(std::int64_t start, std::size_t length);
    void FlushOutput();
    bool CacheHolds(std::int64_t pos) const;

    std::string name_;
    bool assigned_ = false;
    int fd_ = -1;
    Mode mode_ = Mode::Closed;
    std::int64_t size_ = 0;
    std::int64_t pos_ = 0;
    // Input: the cached bytes of the file from bufferStart_ on.
    // Output: the bytes written from bufferStart_ on, not yet on disk.
    TAlignedBuffer buffer_;
    std::int64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

}  // namespace rt
