#pragma once
// The handful of file-system calls the patched copy makes, behind an interface
// so that a caller can substitute its own (a failing disk, a counting wrapper).
// Every call returns its POSIX result on success and a negative errno on
// failure; errno itself is not consulted.

#include <sys/types.h>

#include <cstddef>
#include <string>

namespace savegame {

class TFileOps {
  public:
    virtual ~TFileOps() = default;

    // A file descriptor, or -errno.
    virtual int Open(const std::string& path, int flags, mode_t mode) = 0;
    // Bytes read (0 at the end), or -errno. May return fewer than asked.
    virtual ssize_t Read(int fd, void* buf, std::size_t count) = 0;
    // Bytes written, or -errno. May return fewer than asked.
    virtual ssize_t Write(int fd, const void* buf, std::size_t count) = 0;
    // 0, or -errno.
    virtual int Fsync(int fd) = 0;
    virtual int Close(int fd) = 0;
    virtual int Rename(const std::string& from, const std::string& to) = 0;
    virtual int Unlink(const std::string& path) = 0;
    // Flushes the directory entry changes of DIR to the disk. 0, or -errno.
    virtual int SyncDir(const std::string& dir) = 0;
};

// The real thing: thin wrappers over the system calls, retrying on EINTR.
class PosixFileOps : public TFileOps {
  public:
    int Open(const std::string& path, int flags, mode_t mode) override;
    ssize_t Read(int fd, void* buf, std::size_t count) override;
    ssize_t Write(int fd, const void* buf, std::size_t count) override;
    int Fsync(int fd) override;
    int Close(int fd) override;
    int Rename(const std::string& from, const std::string& to) override;
    int Unlink(const std::string& path) override;
    int SyncDir(const std::string& dir) override;
};

}  // namespace savegame
