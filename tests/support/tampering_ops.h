#pragma once
// File operations that spoil the writer's copy before it is checked: the
// real calls, except that when the temporary copy is first synced its file
// is changed by name (TAMPER is given its path), and that reads of the copy
// may be given back altered (as a layer below that returns wrong data would).

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <utility>

#include "runtime/file_ops.h"

namespace testing_support {

class TTamperingOps : public rt::TSystemFileOps {
  public:
    using TTamper = std::function<void(const std::string& copy)>;
    // Changes what a read of the copy gave: BUF held COUNT bytes from OFFSET.
    using TReadTamper =
        std::function<void(std::uint8_t* buf, std::size_t count, std::int64_t offset)>;

    explicit TTamperingOps(TTamper tamper, TReadTamper readTamper = {})
        : tamper_(std::move(tamper)), readTamper_(std::move(readTamper)) {}

    int Open(const std::string& path, int flags, mode_t mode) override {
        const int fd = TSystemFileOps::Open(path, flags, mode);
        if ((flags & O_CREAT) != 0) {
            copyFd_ = fd;
            copyPath_ = path;
        }
        return fd;
    }
    ssize_t Pread(int fd, void* buf, std::size_t count, std::int64_t offset) override {
        const ssize_t got = TSystemFileOps::Pread(fd, buf, count, offset);
        if (fd == copyFd_ && got > 0 && readTamper_) {
            readTamper_(static_cast<std::uint8_t*>(buf), static_cast<std::size_t>(got), offset);
        }
        return got;
    }
    int Fsync(int fd) override {
        if (fd == copyFd_ && tamper_ && !tampered_) {
            tampered_ = true;
            tamper_(copyPath_);
        }
        return TSystemFileOps::Fsync(fd);
    }
    int Close(int fd) override {
        if (fd == copyFd_) copyFd_ = -1;
        return TSystemFileOps::Close(fd);
    }

    // Whether the copy's file was changed.
    bool tampered() const { return tampered_; }

  private:
    TTamper tamper_;
    TReadTamper readTamper_;
    int copyFd_ = -1;
    std::string copyPath_;
    bool tampered_ = false;
};

// Ways to spoil a copy of a file, by its name.
inline void PutByte(const std::string& path, std::int64_t offset, std::uint8_t value) {
    std::fstream file(std::filesystem::path(path), std::ios::in | std::ios::out | std::ios::binary);
    file.seekp(offset);
    file.put(static_cast<char>(value));
}

inline void FlipByte(const std::string& path, std::int64_t offset) {
    std::fstream file(std::filesystem::path(path), std::ios::in | std::ios::out | std::ios::binary);
    file.seekg(offset);
    const int byte = file.get();
    file.seekp(offset);
    file.put(static_cast<char>(byte ^ 0xFF));
}

inline void CutLastByte(const std::string& path) {
    std::filesystem::resize_file(path, std::filesystem::file_size(path) - 1);
}

inline void AddByte(const std::string& path) {
    std::ofstream file(std::filesystem::path(path), std::ios::binary | std::ios::app);
    file.put('\0');
}

}  // namespace testing_support
