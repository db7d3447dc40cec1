/*
 * Holds at most one mapping at a time, together with the TFileOps that made it, and rounds byte
 * ranges to whole pages for the platform calls.
 */
#include "runtime/file_map.h"

#include <algorithm>
#include <utility>

namespace rt {

TFileMap::TFileMap(TFileMap&& other) noexcept
    : ops_(std::exchange(other.ops_, nullptr)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)) {}

TFileMap& TFileMap::operator=(TFileMap&& other) noexcept {
    if (this != &other) {
        Unmap();
        ops_ = std::exchange(other.ops_, nullptr);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
    }
    return *this;
}

bool TFileMap::Map(TFileOps& ops, int fd, std::size_t size) {
    Unmap();
    const void* address = nullptr;
    if (size == 0 || ops.Map(fd, size, address) < 0) return false;
    AdviseSequential(address, size);
    ops_ = &ops;
    data_ = static_cast<const std::uint8_t*>(address);
    size_ = size;
    return true;
}

void TFileMap::Unmap() {
    // Goes through the ops that made the mapping, even if the file has since been given others.
    if (data_ != nullptr) ops_->Unmap(data_, size_);
    ops_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

const std::uint8_t* TFileMap::PagesEnd() const {
    const std::size_t page = PageSize();
    return data_ + (size_ + page - 1) / page * page;
}

void TFileMap::Release(std::size_t offset, std::size_t length) const {
    if (data_ == nullptr || offset >= size_) return;
    const std::size_t page = PageSize();
    // Rounds inward, so bytes outside the range keep their pages: with 4096-byte pages, offset
    // 1000 and length 10000 drop only 4096 to 8192.
    const std::size_t from = (offset + page - 1) / page * page;
    const std::size_t to = (offset + std::min(length, size_ - offset)) / page * page;
    // A range within one page gives to below from, and the unsigned difference would wrap.
    if (to > from) DropPages(data_ + from, to - from);
}

}  // namespace rt
