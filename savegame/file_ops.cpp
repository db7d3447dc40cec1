#include "savegame/file_ops.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace savegame {

namespace {

// Runs CALL until it is not interrupted by a signal; maps -1 to -errno.
template <typename Call>
auto Retrying(Call call) -> decltype(call()) {
    for (;;) {
        auto result = call();
        if (result >= 0) return result;
        if (errno != EINTR) return static_cast<decltype(result)>(-errno);
    }
}

}  // namespace

int PosixFileOps::Open(const std::string& path, int flags, mode_t mode) {
    return Retrying([&] { return ::open(path.c_str(), flags, mode); });
}

ssize_t PosixFileOps::Read(int fd, void* buf, std::size_t count) {
    return Retrying([&] { return ::read(fd, buf, count); });
}

ssize_t PosixFileOps::Write(int fd, const void* buf, std::size_t count) {
    return Retrying([&] { return ::write(fd, buf, count); });
}

int PosixFileOps::Fsync(int fd) {
    return Retrying([&] { return ::fsync(fd); });
}

int PosixFileOps::Close(int fd) {
    // close() is not retried: on Linux the descriptor is gone even after EINTR.
    if (::close(fd) == 0) return 0;
    return errno == EINTR ? 0 : -errno;
}

int PosixFileOps::Rename(const std::string& from, const std::string& to) {
    return Retrying([&] { return ::rename(from.c_str(), to.c_str()); });
}

int PosixFileOps::Unlink(const std::string& path) {
    return Retrying([&] { return ::unlink(path.c_str()); });
}

int PosixFileOps::SyncDir(const std::string& dir) {
    // The plain calls, not the overridable ones: this is one step of its own.
    const int fd = PosixFileOps::Open(dir, O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (fd < 0) return fd;
    int result = PosixFileOps::Fsync(fd);
    // Some file systems cannot sync a directory; that is not a failed write.
    if (result == -EINVAL || result == -ENOTSUP) result = 0;
    PosixFileOps::Close(fd);
    return result;
}

}  // namespace savegame
