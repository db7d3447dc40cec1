#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

namespace rt {

// A byte buffer that starts on a page boundary. The kernel copies file data
// into a page-aligned buffer several times faster than into one that is a
// few bytes off, which is what plain heap blocks are.
class TAlignedBuffer {
  public:
    static constexpr std::size_t kAlignment = 4096;

    TAlignedBuffer() = default;
    explicit TAlignedBuffer(std::size_t size) { resize(size); }

    // Makes room for size bytes; the old contents are not kept. A failed
    // allocation is handled as operator new handles it: by the new-handler
    // where one is installed, otherwise by throwing std::bad_alloc.
    void resize(std::size_t size) {
        if (size <= size_) return;
        const std::size_t rounded = (size + kAlignment - 1) / kAlignment * kAlignment;
        // The aligned operator new: on every system, and it asks the new-handler.
        data_.reset(static_cast<std::uint8_t*>(::operator new[](rounded, kAlign)));
        size_ = rounded;
    }

    std::uint8_t* data() { return data_.get(); }
    const std::uint8_t* data() const { return data_.get(); }
    std::size_t size() const { return size_; }
    std::uint8_t& operator[](std::size_t i) { return data_[i]; }
    const std::uint8_t& operator[](std::size_t i) const { return data_[i]; }

  private:
    static constexpr std::align_val_t kAlign{kAlignment};
    struct Free {
        void operator()(std::uint8_t* p) const { ::operator delete[](p, kAlign); }
    };
    std::unique_ptr<std::uint8_t[], Free> data_;
    std::size_t size_ = 0;
};

}  // namespace rt
