#include "runtime/byte_file.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "runtime/byte_search.h"
#include "runtime/io_error.h"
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
      ops_(other.ops_),
      fd_(std::exchange(other.fd_, -1)),
      size_(std::exchange(other.size_, 0)),
      pos_(std::exchange(other.pos_, 0)),
      buffer_(std::move(other.buffer_)),
      bufferStart_(std::exchange(other.bufferStart_, 0)),
      bufferLength_(std::exchange(other.bufferLength_, 0)),
      map_(std::move(other.map_)) {}

TByteFile& TByteFile::operator=(TByteFile&& other) noexcept {
    if (this != &other) {
        CloseDescriptor();
        name_ = std::move(other.name_);
        assigned_ = std::exchange(other.assigned_, false);
        ops_ = other.ops_;
        fd_ = std::exchange(other.fd_, -1);
        size_ = std::exchange(other.size_, 0);
        pos_ = std::exchange(other.pos_, 0);
        buffer_ = std::move(other.buffer_);
        bufferStart_ = std::exchange(other.bufferStart_, 0);
        bufferLength_ = std::exchange(other.bufferLength_, 0);
        map_ = std::move(other.map_);
    }
    return *this;
}

void TByteFile::Fail(int code, std::string_view operation, std::string_view why) const {
    std::string place(operation);
    place += ' ';
    place += name_;
    if (!why.empty()) {
        place += " (";
        place += why;
        place += ')';
    }
    RunError(code, place);
}

template <typename Call>
auto TByteFile::Checked(std::string_view operation, int fallback, Call call) const
    -> decltype(call()) {
    for (;;) {
        const auto result = call();
        if (result >= 0) {
            return result;
        }
        FailOrRetry(static_cast<int>(-result), operation, fallback);
    }
}

void TByteFile::FailOrRetry(int err, std::string_view operation, int fallback) const {
    const auto problem = [&] {
        return DescribeErrno(err) + ' ' + std::string(operation) + ' ' + name_;
    };
    if (!AskRetry(err, problem)) {
        Fail(ErrorCodeFromErrno(err, fallback), operation);
    }
}

void TByteFile::RequireOpen(std::string_view operation) const {
    if (!IsOpen()) {
        Fail(kFileNotOpen, operation);
    }
}

void TByteFile::CloseDescriptor() {
    map_.Unmap();
    if (fd_ >= 0) {
        ops_->Close(fd_);
    }
    fd_ = -1;
    bufferLength_ = 0;
}

void TByteFile::Assign(std::string name) {
    if (IsOpen()) {
        Close();
    }
    name_ = std::move(name);
    assigned_ = true;
}

void TByteFile::Reset() {
    constexpr std::string_view kOperation = "opening";
    if (!assigned_) {
        Fail(kFileNotAssigned, kOperation);
    }
    if (IsOpen()) {
        Close();
    }
    // Without O_NONBLOCK a FIFO would wait here for a writer; it is refused
    // below like any other file that is not a regular one.
    fd_ = Checked(kOperation, kFileAccessDenied,
                  [&] { return ops_->Open(name_, O_RDONLY | O_NONBLOCK | O_CLOEXEC, 0); });
    struct stat info {};
    Checked(kOperation, kFileAccessDenied, [&] { return ops_->Fstat(fd_, info); });
    // Directories open fine for reading; only regular files are byte files.
    if (!S_ISREG(info.st_mode)) {
        CloseDescriptor();
        Fail(kFileAccessDenied, kOperation);
    }
    if (info.st_size >= kMaxSize) {
        CloseDescriptor();
        Fail(kFileAccessDenied, kOperation, "too large: 2 GiB or more");
    }
    Checked(kOperation, kFileAccessDenied, [&] { return ops_->SetBlocking(fd_); });
    pos_ = 0;
    size_ = info.st_size;
    bufferStart_ = 0;
    bufferLength_ = 0;
    if (buffer_.size() < kBlockSize) {
        buffer_.resize(kBlockSize);
    }
}

void TByteFile::Close() {
    RequireOpen("closing");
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
        const ssize_t n = Checked("reading", kDiskReadError, [&] {
            return ops_->Pread(fd_, buffer_.data() + bufferLength_, length - bufferLength_,
                               start + static_cast<std::int64_t>(bufferLength_));
        });
        if (n == 0) {
            break;  // the file is shorter than it was when opened
        }
        bufferLength_ += static_cast<std::size_t>(n);
    }
}

std::uint8_t TByteFile::Read() {
    RequireOpen("reading");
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
    RequireOpen("reading");
    // A large read takes what the cache lacks straight into DEST, not copied
    // once more through the cache, a short read's rest too.
    const bool direct = dest.size() >= kDirectRead;
    std::size_t done = 0;
    while (done < dest.size() && pos_ < size_) {
        if (direct && !CacheHolds(pos_)) {
            const ssize_t n = Checked("reading", kDiskReadError, [&] {
                return ops_->Pread(fd_, dest.data() + done, dest.size() - done, pos_);
            });
            if (n == 0) break;  // the file is shorter than it was when opened
            done += static_cast<std::size_t>(n);
            pos_ += n;
            continue;
        }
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

std::int64_t TByteFile::SizeOnDisk() {
    RequireOpen("reading the size of");
    struct stat info {};
    Checked("reading the size of", kFileAccessDenied, [&] { return ops_->Fstat(fd_, info); });
    return info.st_size;
}

std::int64_t TByteFile::FindFrom(std::int32_t pos, std::string_view needle,
                                 const TProgress& progress) {
    RequireOpen("searching");
    if (pos < 0) {
        Fail(kRangeCheckError, "searching");
    }
    const auto length = static_cast<std::int64_t>(needle.size());
    if (length == 0) {
        return pos <= size_ ? pos : -1;
    }
    const TByteSearch search(needle);
    // Mapped only while the search runs: on Windows no other program may
    // shorten or rewrite a file that is mapped (the game saving meanwhile).
    // Some kinds of file cannot be mapped; those are searched through reads.
    if (!map_.Map(*ops_, fd_, static_cast<std::size_t>(size_))) {
        return FindRead(pos, search, progress);
    }
    const std::int64_t found = FindMapped(pos, search, progress);
    map_.Unmap();
    return found;
}

std::int64_t TByteFile::FindMapped(std::int64_t pos, const TByteSearch& search,
                                   const TProgress& progress) {
    const auto length = static_cast<std::int64_t>(search.size());
    const std::span<const std::uint8_t> bytes = map_.Bytes();
    std::int64_t found = -1;
    // Where the scan stands, kept across a fault (hence volatile).
    volatile std::int64_t start = pos;
    volatile std::int64_t end = pos;
    // Scanned pages up to here are let go (kReleaseStretch).
    volatile std::int64_t released = pos;
    // One guard for the whole scan: only the search itself reads the
    // mapping, so a fault can only cut it short there, where nothing is held.
    while (!map_.Guarded([&] {
        std::int64_t chunk = 0;
        for (std::int64_t from = start; from + length <= size_; from += chunk) {
            chunk = static_cast<std::int64_t>(
                from - pos < static_cast<std::int64_t>(kScanChunk) ? kFirstScanChunk : kScanChunk);
            // Every starting place of the chunk, with the tail a match needs.
            const std::int64_t to = std::min(size_, from + chunk + length - 1);
            start = from;
            end = to;
            const std::size_t at = search.Find(
                bytes.subspan(static_cast<std::size_t>(from), static_cast<std::size_t>(to - from)));
            if (from + chunk - released >= static_cast<std::int64_t>(kReleaseStretch)) {
                map_.Release(static_cast<std::size_t>(released),
                             static_cast<std::size_t>(from + chunk - released));
                released = from + chunk;
            }
            if (at != TByteSearch::npos) {
                found = from + static_cast<std::int64_t>(at);
                return;
            }
            if (progress) {
                progress(std::min(from + chunk, size_), size_);
            }
        }
    })) {
        // A page of the chunk could not be read: past the end of a file
        // shortened meanwhile, or a disk that failed to deliver it. Retry
        // searches the chunk again.
        if (SizeOnDisk() < end) {
            Fail(kDiskReadError, "reading");
        }
        FailOrRetry(EIO, "reading", kDiskReadError);
    }
    return found;
}

std::int64_t TByteFile::FindRead(std::int64_t pos, const TByteSearch& search,
                                 const TProgress& progress) {
    const auto length = static_cast<std::int64_t>(search.size());
    // Each window holds kSearchBlock starting places plus the tail a match
    // beginning at the last of them needs, so no match straddles unseen.
    const std::size_t window = kSearchBlock + search.size() - 1;
    std::int64_t reported = pos;
    for (std::int64_t start = pos; start + length <= size_;
         start += static_cast<std::int64_t>(kSearchBlock)) {
        LoadBlock(start, window);
        if (bufferLength_ < search.size()) {
            break;
        }
        const std::size_t at =
            search.Find(std::span<const std::uint8_t>(buffer_.data(), bufferLength_));
        if (at != TByteSearch::npos) {
            return start + static_cast<std::int64_t>(at);
        }
        if (progress && start - reported >= static_cast<std::int64_t>(kScanChunk)) {
            reported = start;
            progress(start, size_);
        }
    }
    return -1;
}

}  // namespace rt
