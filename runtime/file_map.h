#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

#include "runtime/file_ops.h"

namespace rt {

// A read-only mapping of the start of an open file.
//
// Another program may shorten the file while it is mapped; reading a mapped
// page that now lies wholly past the end raises SIGBUS (on Windows,
// EXCEPTION_IN_PAGE_ERROR). Guarded runs code that
// reads the mapping with that fault caught: the code is abandoned where it
// stood and Guarded reports the failure, so the caller can treat it as the
// read past the end of the file that it is. The code that reads the mapping
// must not leave anything to clean up when it is cut short (no allocation,
// no locks); other code run under the guard may, as long as it does not read
// the mapping.
class TFileMap {
  public:
    TFileMap() = default;
    ~TFileMap() { Unmap(); }
    TFileMap(const TFileMap&) = delete;
    TFileMap& operator=(const TFileMap&) = delete;
    TFileMap(TFileMap&& other) noexcept;
    TFileMap& operator=(TFileMap&& other) noexcept;

    // Maps the first SIZE bytes of the open file FD through OPS. False, with
    // nothing mapped, when that is refused (an empty file, a file of a kind
    // that cannot be mapped); the caller then reads the file the plain way.
    bool Map(TFileOps& ops, int fd, std::size_t size);
    void Unmap();
    bool IsMapped() const { return data_ != nullptr; }
    std::span<const std::uint8_t> Bytes() const { return {data_, size_}; }

    // True where a mapped file cannot be shortened by any program while it is
    // mapped (Windows); a long walk then reads the file instead of mapping it.
    static bool MappingHoldsTheFile();

    // Runs BODY; false when it was cut short by a fault on this mapping.
    bool Guarded(const std::function<void()>& body) const;

    // Drops the pages wholly inside [OFFSET, OFFSET + LENGTH) from this
    // process (the page cache keeps them), so a long scan does not grow the
    // resident size by the whole file. They are read again if touched.
    void Release(std::size_t offset, std::size_t length) const;

  private:
    // What the platform does for the mapping (file_map_pages*.cpp): the
    // page size, telling the system the mapping is read front to back, and
    // dropping whole pages from this process.
    static std::size_t PageSize();
    static void AdviseSequential(const void* address, std::size_t size);
    static void DropPages(const std::uint8_t* first, std::size_t length);
    // The end of the mapping's last page, which is mapped whole.
    const std::uint8_t* PagesEnd() const;

    TFileOps* ops_ = nullptr;
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
};

}  // namespace rt
