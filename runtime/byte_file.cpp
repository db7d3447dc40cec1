#include "runtime/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/run_error.h"

namespace rt {

namespace {

// Blocks are read from a multiple of this, so stepping back a little after
// a forward read still finds the byte cached.
constexpr std::int64_t kBlockAlignment = 4096;

}  // namespace

TByteFile::~TByteFile() { CloseDescriptor(); }

TByteFile::TByteFile(TByteFile&& other) noexcept
    : name_(std::move(other.name_)),
      assigned_(std::exchange(other.assigned_, false)),
      fd_(std::exchange(other.fd_, -1)),
      mode_(std::exchange(other.mode_, Mode::Closed)),
      size_(std::exchange(other.size_, 0)),
      pos_(std::exchange(other.pos_, 0)),
      buffer_(std::move(other.buffer_)),
      bufferStart_(std::exchange(other.bufferStart_, 0)),
      bufferLength_(std::exchange(other.bufferLength_, 0)) {}

TByteFile& TByteFile::operator=(TByteFile&& other) noexcept {
    if (this != &other) {
        CloseDescriptor();
        name_ = std::move(other.name_);
        assigned_ = std::exchange(other.assigned_, false);
        fd_ = std::exchange(other.fd_, -1);
        mode_ = std::exchange(other.mode_, Mode::Closed);
        size_ = std::exchange(other.size_, 0);
        pos_ = std::exchange(other.pos_, 0);
        buffer_ = std::move(other.buffer_);
        bufferStart_ = std::exchange(other.bufferStart_, 0);
        bufferLength_ = std::exchange(other.bufferLength_, 0);
    }
    return *this;
}

void TByteFile::Fail(int code, std::string_view operation) const {
    std::string place(operation);
    place += ' ';
    place += name_;
    RunError(code, place);
}

void TByteFile::FailFromErrno(int fallback, std::string_view operation) const {
    Fail(ErrorCodeFromErrno(errno, fallback), operation);
}

void TByteFile::RequireOpen(std::string_view operation) const {
    if (mode_ == Mode::Closed) {
        Fail(kFileNotOpen, operation);
    }
}

void TByteFile::RequireInput(std::string_view operation) const {
    RequireOpen(operation);
    if (mode_ != Mode::Input) {
        Fail(kFileNotOpenForInput, operation);
    }
}

void TByteFile::RequireOutput(std::string_view operation) const {
    RequireOpen(operation);
    if (mode_ != Mode::Output) {
        Fail(kFileNotOpenForOutput, operation);
    }
}

void TByteFile::CloseDescriptor() {
    if (fd_ >= 0) {
        ::close(fd_);
    }
    fd_ = -1;
    mode_ = Mode::Closed;
    bufferLength_ = 0;
}

void TByteFile::Assign(std::string name) {
    if (IsOpen()) {
        Close();
    }
    name_ = std::move(name);
    assigned_ = true;
}

void TByteFile::Open(int flags, std::string_view operation) {
    if (!assigned_) {
        Fail(kFileNotAssigned, operation);
    }
    if (IsOpen()) {
        Close();
    }
    int fd;
    do {
        fd = ::open(name_.c_str(), flags | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        FailFromErrno(kFileAccessDenied, operation);
    }
    fd_ = fd;
    pos_ = 0;
    size_ = 0;
    bufferStart_ = 0;
    bufferLength_ = 0;
    if (buffer_.size() < kBlockSize) {
        buffer_.resize(kBlockSize);
    }
}

void TByteFile::Reset() {
    Open(O_RDONLY, "opening");
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const int err = errno;
        CloseDescriptor();
        errno = err;
        FailFromErrno(kFileAccessDenied, "opening");
    }
    // Directories open fine for reading; only regular files are byte files.
    if (!S_ISREG(info.st_mode) || info.st_size > kMaxSize) {
        CloseDescriptor();
        Fail(kFileAccessDenied, "opening");
    }
    mode_ = Mode::Input;
    size_ = info.st_size;
}

void TByteFile::Rewrite() {
    Open(O_WRONLY | O_CREAT | O_TRUNC, "creating");
    mode_ = Mode::Output;
}

void TByteFile::Close() {
    RequireOpen("closing");
    if (mode_ == Mode::Output) {
        FlushOutput();
        const int result = ::close(fd_);
        fd_ = -1;
        if (result != 0 && errno != EINTR) {
            CloseDescriptor();
            FailFromErrno(kDiskWriteError, "closing");
        }
    }
    CloseDescriptor();
}

bool TByteFile::CacheHolds(std::int64_t pos) const {
    return pos >= bufferStart_ && pos < bufferStart_ + static_cast<std::int64_t>(bufferLength_);
}

void TByteFile::LoadBlock(std::int64_t start, std::size_t length) {
    if (buffer_.size() < length) {
        buffer_.resize(length);
    }
    bufferStart_ = start;
    bufferLength_ = 0;
    while (bufferLength_ < length) {
        const ssize_t n = ::pread(fd_, buffer_.data() + bufferLength_, length - bufferLength_,
                                  static_cast<off_t>(start) + static_cast<off_t>(bufferLength_));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            bufferLength_ = 0;
            FailFromErrno(kDiskReadError, "reading");
        }
        if (n == 0) {
            break;  // the file is shorter than it was when opened
        }
        bufferLength_ += static_cast<std::size_t>(n);
    }
}

std::uint8_t TByteFile::Read() {
    RequireInput("reading");
    if (pos_ >= size_) {
        Fail(kDiskReadError, "reading");
    }
    if (!CacheHolds(pos_)) {
        LoadBlock(pos_ - pos_ % kBlockAlignment, kBlockSize);
        if (!CacheHolds(pos_)) {
            Fail(kDiskReadError, "reading");
        }
    }
    const std::uint8_t value = buffer_[static_cast<std::size_t>(pos_ - bufferStart_)];
    ++pos_;
    return value;
}

std::size_t TByteFile::BlockRead(std::span<std::uint8_t> dest) {
    RequireInput("reading");
    std::size_t done = 0;
    while (done < dest.size() && pos_ < size_) {
        if (!CacheHolds(pos_)) {
            LoadBlock(pos_ - pos_ % kBlockAlignment, kBlockSize);
            if (!CacheHolds(pos_)) {
                break;
            }
        }
        const auto offset = static_cast<std::size_t>(pos_ - bufferStart_);
        const std::size_t count = std::min(dest.size() - done, bufferLength_ - offset);
        std::memcpy(dest.data() + done, buffer_.data() + offset, count);
        done += count;
        pos_ += static_cast<std::int64_t>(count);
    }
    return done;
}

void TByteFile::FlushOutput() {
    std::size_t done = 0;
    while (done < bufferLength_) {
        const ssize_t n = ::pwrite(fd_, buffer_.data() + done, bufferLength_ - done,
                                   static_cast<off_t>(bufferStart_) + static_cast<off_t>(done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            bufferLength_ = 0;
            FailFromErrno(kDiskWriteError, "writing");
        }
        if (n == 0) {
            bufferLength_ = 0;
            Fail(kDiskWriteError, "writing");
        }
        done += static_cast<std::size_t>(n);
    }
    bufferLength_ = 0;
}

void TByteFile::BlockWrite(std::span<const std::uint8_t> source) {
    RequireOutput("writing");
    if (pos_ + static_cast<std::int64_t>(source.size()) > kMaxSize) {
        Fail(kDiskWriteError, "writing");
    }
    std::size_t done = 0;
    while (done < source.size()) {
        const bool contiguous = pos_ == bufferStart_ + static_cast<std::int64_t>(bufferLength_);
        if (!contiguous || bufferLength_ == kBlockSize) {
            FlushOutput();
            bufferStart_ = pos_;
        }
        const std::size_t count = std::min(source.size() - done, kBlockSize - bufferLength_);
        std::memcpy(buffer_.data() + bufferLength_, source.data() + done, count);
        bufferLength_ += count;
        done += count;
        pos_ += static_cast<std::int64_t>(count);
        size_ = std::max(size_, pos_);
    }
}

void TByteFile::Write(std::uint8_t value) { BlockWrite(std::span<const std::uint8_t>(&value, 1)); }

void TByteFile::Seek(std::int32_t pos) {
    RequireOpen("seeking");
    if (pos < 0) {
        Fail(kRangeCheckError, "seeking");
    }
    pos_ = pos;
}

std::int32_t TByteFile::FilePos() const {
    RequireOpen("reading the position of");
    return static_cast<std::int32_t>(pos_);
}

std::int32_t TByteFile::FileSize() const {
    RequireOpen("reading the size of");
    return static_cast<std::int32_t>(size_);
}

bool TByteFile::Eof() const {
    RequireOpen("testing the end of");
    return pos_ >= size_;
}

std::int64_t TByteFile::FindFrom(std::int32_t pos, std::string_view needle) {
    RequireInput("searching");
    if (pos < 0) {
        Fail(kRangeCheckError, "searching");
    }
    const auto length = static_cast<std::int64_t>(needle.size());
    if (length == 0) {
        return pos <= size_ ? pos : -1;
    }
    // Each window holds kSearchBlock starting places plus the tail a match
    // beginning at the last of them needs, so no match straddles unseen. The
    // windows are small enough to stay in the processor's cache while they
    // are searched.
    const std::size_t window = kSearchBlock + needle.size() - 1;
    const auto first = static_cast<unsigned char>(needle.front());
    for (std::int64_t start = pos; start + length <= size_;
         start += static_cast<std::int64_t>(kSearchBlock)) {
        LoadBlock(start, window);
        if (bufferLength_ < needle.size()) {
            break;
        }
        const std::uint8_t* const begin = buffer_.data();
        const std::uint8_t* const last = begin + (bufferLength_ - needle.size());
        for (const std::uint8_t* p = begin; p <= last; ++p) {
            p = static_cast<const std::uint8_t*>(
                ::memchr(p, first, static_cast<std::size_t>(last - p) + 1));
            if (p == nullptr) {
                break;
            }
            if (std::memcmp(p + 1, needle.data() + 1, needle.size() - 1) == 0) {
                return start + (p - begin);
            }
        }
    }
    return -1;
}

}  // namespace rt
