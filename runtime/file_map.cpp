#include "runtime/file_map.h"

#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

namespace rt {

namespace {

// What the SIGBUS handler needs of the innermost Guarded call.
struct TGuard {
    sigjmp_buf jump;
    const std::uint8_t* begin;
    const std::uint8_t* end;
    struct sigaction previous;
};

// One thread runs the editor; the handler only reads this.
TGuard* volatile activeGuard = nullptr;

void OnBusError(int signal, siginfo_t* info, void* /*context*/) {
    TGuard* const guard = activeGuard;
    const auto* const address = static_cast<const std::uint8_t*>(info->si_addr);
    if (guard != nullptr && info->si_code > 0 && address >= guard->begin && address < guard->end) {
        siglongjmp(guard->jump, 1);
    }
    // Not a fault on the mapping: the disposition from before the guard takes
    // it. A fault repeats when the access is retried; a sent signal is sent
    // again (it stays pending until this handler returns).
    if (guard != nullptr) ::sigaction(SIGBUS, &guard->previous, nullptr);
    if (info->si_code <= 0) ::raise(signal);
}

std::size_t PageSize() {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

}  // namespace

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
    // Read front to back: the kernel may read ahead further.
    ::madvise(const_cast<void*>(address), size, MADV_SEQUENTIAL);
    ops_ = &ops;
    data_ = static_cast<const std::uint8_t*>(address);
    size_ = size;
    return true;
}

void TFileMap::Unmap() {
    if (data_ != nullptr) ops_->Unmap(data_, size_);
    ops_ = nullptr;
    data_ = nullptr;
    size_ = 0;
}

bool TFileMap::Guarded(const std::function<void()>& body) const {
    TGuard guard{};
    guard.begin = data_;
    // The last page is mapped whole; a fault may name any byte of it.
    const std::size_t page = PageSize();
    guard.end = data_ + (size_ + page - 1) / page * page;
    struct sigaction action {};
    action.sa_sigaction = OnBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &guard.previous);
    TGuard* const outer = activeGuard;
    activeGuard = &guard;
    volatile bool completed = false;
    if (sigsetjmp(guard.jump, 1) == 0) {
        body();
        completed = true;
    }
    activeGuard = outer;
    ::sigaction(SIGBUS, &guard.previous, nullptr);
    return completed;
}

void TFileMap::Release(std::size_t offset, std::size_t length) const {
    if (data_ == nullptr || offset >= size_) return;
    const std::size_t page = PageSize();
    const std::size_t from = (offset + page - 1) / page * page;
    const std::size_t to = (offset + std::min(length, size_ - offset)) / page * page;
    if (to > from) ::madvise(const_cast<std::uint8_t*>(data_) + from, to - from, MADV_DONTNEED);
}

}  // namespace rt
