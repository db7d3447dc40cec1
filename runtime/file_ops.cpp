#include "runtime/file_ops.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdio>

#include "partyedit/platform.h"
#include "runtime/long_name.h"

#if PARTYEDIT_HAVE_FICLONERANGE
#include <linux/fs.h>
#include <sys/ioctl.h>
#endif
#if PARTYEDIT_HAVE_FALLOCATE
#include <linux/magic.h>
#include <sys/vfs.h>
#endif

namespace rt {

namespace {

// A write past the file-size limit (ulimit -f) fails with EFBIG and raises
// SIGXFSZ as well. Where that signal is held, as while a copy is made, the
// one the write raised is taken back: the failure is reported as such.
template <typename Result>
Result WithoutFileSizeSignal(Result result) {
    if (result != -EFBIG) return result;
    sigset_t blocked;
    if (sigprocmask(SIG_BLOCK, nullptr, &blocked) != 0 || sigismember(&blocked, SIGXFSZ) != 1) {
        return result;
    }
    sigset_t fileSize;
    sigemptyset(&fileSize);
    sigaddset(&fileSize, SIGXFSZ);
#if PARTYEDIT_HAVE_SIGTIMEDWAIT
    const timespec now{};
    while (sigtimedwait(&fileSize, nullptr, &now) < 0 && errno == EINTR) {
    }
#else
    // sigwait waits: it is called only for a signal known to be there.
    sigset_t pending;
    sigemptyset(&pending);
    if (sigpending(&pending) == 0 && sigismember(&pending, SIGXFSZ) == 1) {
        int taken = 0;
        sigwait(&fileSize, &taken);
    }
#endif
    return result;
}

}  // namespace

int TSystemFileOps::Open(const std::string& path, int flags, mode_t mode) {
    const TNameAt at(path);
    if (at.Error() != 0) return at.Error();
    return RetryOnInterrupt([&] { return ::openat(at.Folder(), at.Rest(), flags, mode); });
}

ssize_t TSystemFileOps::Pread(int fd, void* buf, std::size_t count, std::int64_t offset) {
    return RetryOnInterrupt([&] { return ::pread(fd, buf, count, static_cast<off_t>(offset)); });
}

ssize_t TSystemFileOps::Write(int fd, const void* buf, std::size_t count) {
    return WithoutFileSizeSignal(RetryOnInterrupt([&] { return ::write(fd, buf, count); }));
}

#if PARTYEDIT_HAVE_FICLONERANGE
ssize_t TSystemFileOps::ShareRange(int in, std::int64_t offset, int out, std::size_t count) {
    if (count == 0) return 0;  // a length of 0 would mean all up to IN's end
    const off_t at = ::lseek(out, 0, SEEK_CUR);
    if (at < 0) return -errno;
    file_clone_range range{};
    range.src_fd = in;
    range.src_offset = static_cast<std::uint64_t>(offset);
    range.src_length = count;
    range.dest_offset = static_cast<std::uint64_t>(at);
    const int shared =
        WithoutFileSizeSignal(RetryOnInterrupt([&] { return ::ioctl(out, FICLONERANGE, &range); }));
    if (shared < 0) return shared;
    if (::lseek(out, at + static_cast<off_t>(count), SEEK_SET) < 0) return -errno;
    return static_cast<ssize_t>(count);
}
#else
// No shared blocks here: the caller reads and writes the bytes itself.
ssize_t TSystemFileOps::ShareRange(int /*in*/, std::int64_t /*offset*/, int /*out*/,
                                   std::size_t /*count*/) {
    return -ENOSYS;
}
#endif

#if PARTYEDIT_HAVE_FALLOCATE
int TSystemFileOps::Reserve(int fd, std::int64_t offset, std::int64_t count) {
    // On tmpfs the room is memory, cleared page by page before the writes
    // fill it: set aside there, it only costs (a copy of 256 MiB into it took
    // a sixth longer).
    struct statfs system {};
    if (::fstatfs(fd, &system) == 0 && system.f_type == TMPFS_MAGIC) return -EOPNOTSUPP;
    return WithoutFileSizeSignal(
        RetryOnInterrupt([&] { return ::fallocate(fd, FALLOC_FL_KEEP_SIZE, offset, count); }));
}
#else
// A hint only: each write finds its room as it goes.
int TSystemFileOps::Reserve(int /*fd*/, std::int64_t /*offset*/, std::int64_t /*count*/) {
    return -ENOSYS;
}
#endif

#if PARTYEDIT_HAVE_SYNC_FILE_RANGE
int TSystemFileOps::StartWriteback(int fd, std::int64_t offset, std::int64_t count) {
    return RetryOnInterrupt(
        [&] { return ::sync_file_range(fd, offset, count, SYNC_FILE_RANGE_WRITE); });
}
#else
// A hint only: the final Fsync writes everything in any case.
int TSystemFileOps::StartWriteback(int /*fd*/, std::int64_t /*offset*/, std::int64_t /*count*/) {
    return -ENOSYS;
}
#endif

int TSystemFileOps::Fstat(int fd, struct stat& info) {
    return RetryOnInterrupt([&] { return ::fstat(fd, &info); });
}

int TSystemFileOps::Stat(const std::string& path, struct stat& info) {
    const TNameAt at(path);
    if (at.Error() != 0) return at.Error();
    return RetryOnInterrupt([&] { return ::fstatat(at.Folder(), at.Rest(), &info, 0); });
}

int TSystemFileOps::TakeModeAndOwner(int fd, const struct stat& like) {
    // The owner first: a change of owner clears the set-user-ID bits. Where
    // it is not permitted the new file stays the user's, without those bits.
    const bool owned =
        RetryOnInterrupt([&] { return ::fchown(fd, like.st_uid, like.st_gid); }) == 0;
    const mode_t mode = like.st_mode & (owned ? 07777 : 01777);
    return RetryOnInterrupt([&] { return ::fchmod(fd, mode); });
}

int TSystemFileOps::SetBlocking(int fd) {
    const int flags = RetryOnInterrupt([&] { return ::fcntl(fd, F_GETFL); });
    if (flags < 0) return flags;
    return RetryOnInterrupt([&] { return ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK); });
}

int TSystemFileOps::Fsync(int fd) {
    return RetryOnInterrupt([&] { return ::fsync(fd); });
}

int TSystemFileOps::Close(int fd) {
    // close() is not retried: on Linux the descriptor is gone even after EINTR.
    if (::close(fd) == 0) return 0;
    return errno == EINTR ? 0 : -errno;
}

int TSystemFileOps::Rename(const std::string& from, const std::string& to) {
    const TNameAt source(from);
    const TNameAt target(to);
    if (source.Error() != 0) return source.Error();
    if (target.Error() != 0) return target.Error();
    return RetryOnInterrupt(
        [&] { return ::renameat(source.Folder(), source.Rest(), target.Folder(), target.Rest()); });
}

int TSystemFileOps::Unlink(const std::string& path) {
    const TNameAt at(path);
    if (at.Error() != 0) return at.Error();
    return RetryOnInterrupt([&] { return ::unlinkat(at.Folder(), at.Rest(), 0); });
}

int TSystemFileOps::SyncDir(const std::string& dir) {
    // The plain calls, not the overridable ones: this is one step of its own.
    const int fd = TSystemFileOps::Open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return fd;
    int result = TSystemFileOps::Fsync(fd);
    // Some file systems cannot sync a directory; that is not a failed write.
    if (result == -EINVAL || result == -ENOTSUP) result = 0;
    TSystemFileOps::Close(fd);
    return result;
}

int TSystemFileOps::Map(int fd, std::size_t size, const void*& address) {
    int flags = MAP_SHARED;
#if PARTYEDIT_HAVE_MAP_POPULATE
    // A small file is read whole: all its pages in one call cost less than
    // the faults that would map them sixteen at a time. A large one is not,
    // so that its scan holds only the pages it is on.
    constexpr std::size_t kPopulatedAtMost = std::size_t{2} << 20;
    if (size <= kPopulatedAtMost) flags |= MAP_POPULATE;
#endif
    void* const p = ::mmap(nullptr, size, PROT_READ, flags, fd, 0);
    if (p == MAP_FAILED) return -errno;
    address = p;
    return 0;
}

int TSystemFileOps::Unmap(const void* address, std::size_t size) {
    return ::munmap(const_cast<void*>(address), size) == 0 ? 0 : -errno;
}

ssize_t WriteToStandardOutput(std::string_view text) {
    return RetryOnInterrupt([&] { return ::write(STDOUT_FILENO, text.data(), text.size()); });
}

void WriteToStandardError(std::string_view text) {
    // One write normally; the loop only covers a short write.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::write(STDERR_FILENO, text.data() + done, text.size() - done); });
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

TFileOps& SystemFileOps() {
    static TSystemFileOps ops;
    return ops;
}

}  // namespace rt
