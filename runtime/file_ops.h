#pragma once
// The file-system calls of the program, behind an interface so that a caller
// can substitute its own (a failing disk, a counting wrapper). Every call
// returns its POSIX result on success and a negative errno on failure; errno
// itself is not consulted. On Windows the same calls are made of Win32 ones
// (file_ops_win32.cpp): names are UTF-8 here, system errors become errno values
// through the one table of errors (io_error.h), descriptors name handles.
// The calls by name that need no descriptor (the working folder, listing a
// folder, reading a file whole) are in file_system.h: the two together are
// the program's one door to the file system. On POSIX a name of any length
// is taken (long_name.h).

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/types.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// Flags of open() that the Windows C library does not know; they mean nothing
// there (handles are not inherited, nothing blocks on opening).
#ifndef O_CLOEXEC
#define O_CLOEXEC 0
#endif
#ifndef O_NONBLOCK
#define O_NONBLOCK 0
#endif
#ifndef O_DIRECTORY
#define O_DIRECTORY 0
#endif

namespace rt {

// How often a call interrupted by a signal is made again before EINTR counts
// as its failure (a stream of signals must not keep the program in one call).
inline constexpr int kMaxInterruptions = 100;

// Runs CALL again while a signal interrupts it, at most kMaxInterruptions
// times; a failure gives -errno.
template <typename Call>
auto RetryOnInterrupt(Call call) -> decltype(call()) {
    for (int interruptions = 0;; ++interruptions) {
        auto result = call();
        if (result >= 0) return result;
        if (errno != EINTR || interruptions == kMaxInterruptions) {
            return static_cast<decltype(result)>(-errno);
        }
    }
}

class TFileOps {
  public:
    virtual ~TFileOps() = default;

    // A file descriptor, or -errno.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // Bytes read from OFFSET on (0 at the end), or -errno. May return fewer
    // than asked. The descriptor's own position is left alone.
    virtual ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) = 0;
    // Pread, going on after a short read: the bytes read (fewer only where
    // the file ends), or -errno.
    ssize_t PreadFully(int fd, void* buf, std::size_t count, std::int64_t offset) {
        auto* const bytes = static_cast<unsigned char*>(buf);
        std::size_t done = 0;
        while (done < count) {
            const ssize_t got =
                Pread(fd, bytes + done, count - done, offset + static_cast<std::int64_t>(done));
            if (got < 0) return got;
            if (got == 0) break;
            done += static_cast<std::size_t>(got);
        }
        return static_cast<ssize_t>(done);
    }
    // Bytes written at the descriptor's position, or -errno. May return fewer
    // than asked. Past the file-size limit: -EFBIG (and the limit's signal,
    // where it is held, taken back: it ends nothing).
    virtual ssize_t Write(int fd, const void* buf, std::size_t count) = 0;
    // Makes the COUNT bytes of OUT from its position on share the disk's
    // blocks that hold IN's bytes from OFFSET on (a copy of no data, where the
    // file system can keep one block for two files), and moves OUT's position
    // past them. Bytes shared, or -errno; EOPNOTSUPP, EXDEV, EINVAL or ENOSYS
    // when the file system will not share these (it cannot share at all,
    // another file system, a stretch that neither ends at IN's end nor on a
    // block's edge). May return fewer than asked.
    virtual ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) = 0;
    // Asks the file system to set aside the disk's room for COUNT bytes of FD
    // from OFFSET on, its size left as it is, so that the writes that follow
    // need not find it block by block (-EOPNOTSUPP where that would only cost,
    // as on tmpfs). A hint: 0, or -errno, and nothing depends on it.
    virtual int Reserve(int fd, std::int64_t offset, std::int64_t count) = 0;
    // Asks the kernel to start writing COUNT bytes of FD from OFFSET on to the
    // disk now, without waiting for it (a later Fsync has less left to do). A
    // hint: 0, or -errno, and nothing depends on it.
    virtual int StartWriteback(int fd, std::int64_t offset, std::int64_t count) = 0;
    // 0, or -errno.
    virtual int Fstat(int fd, struct stat& info) = 0;
    // Of the file PATH names (a symbolic link followed). 0, or -errno.
    virtual int Stat(const std::string& path, struct stat& info) = 0;
    // Gives FD the permission bits of LIKE and, where the process may, its
    // owner and group. 0, or -errno when the permission bits could not be set.
    virtual int TakeModeAndOwner(int fd, const struct stat& like) = 0;
    // Clears O_NONBLOCK. 0, or -errno.
    virtual int SetBlocking(int fd) = 0;
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Flushes the directory entry changes of DIR to the disk. 0, or -errno.
    virtual int SyncDir(const std::string& dir) = 0;
    // Maps the first SIZE bytes of FD for reading and sets ADDRESS. 0, or
    // -errno (some kinds of file cannot be mapped).
    virtual int Map(int fd, std::size_t size, const void*& address) = 0;
    virtual int Unmap(const void* address, std::size_t size) = 0;
};

// The real thing: thin wrappers over the system calls, retrying on EINTR
// (on Windows, over the Win32 calls).
class TSystemFileOps : public TFileOps {
  public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    ssize_t ShareRange(int in, std::int64_t offset, int out, std::size_t count) override;
    int Reserve(int fd, std::int64_t offset, std::int64_t count) override;
    int StartWriteback(int fd, std::int64_t offset, std::int64_t count) override;
    int Fstat(int fd, struct stat& info) override;
    int Stat(const std::string& path, struct stat& info) override;
    int TakeModeAndOwner(int fd, const struct stat& like) override;
    int SetBlocking(int fd) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int SyncDir(const std::string& dir) override;
    int Map(int fd, std::size_t size, const void*& address) override;
    int Unmap(const void* address, std::size_t size) override;
};

// Writes what it can of TEXT to standard output as it stands (no newline
// conversion): the bytes written, or -errno.
ssize_t WriteToStandardOutput(std::string_view text);

// Writes TEXT to standard error as it stands, in one write unless the
// system takes less (the rest then follows); a failure ends the attempt.
void WriteToStandardError(std::string_view text);

// The one TSystemFileOps the program uses unless told otherwise.
TFileOps& SystemFileOps();

}  // namespace rt
