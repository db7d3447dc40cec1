// The pages of a mapping on POSIX: faults on them arrive as SIGBUS.
#include <setjmp.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include "runtime/file_map.h"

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

}  // namespace

bool TFileMap::MappingHoldsTheFile() { return false; }

std::size_t TFileMap::PageSize() {
    static const auto size = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

void TFileMap::AdviseSequential(const void* address, std::size_t size) {
    // Read front to back: the kernel may read ahead further.
    ::madvise(const_cast<void*>(address), size, MADV_SEQUENTIAL);
}

bool TFileMap::Guarded(const std::function<void()>& body) const {
    TGuard guard{};
    guard.begin = data_;
    // The last page is mapped whole; a fault may name any byte of it.
    guard.end = PagesEnd();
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

void TFileMap::DropPages(const std::uint8_t* first, std::size_t length) {
    ::madvise(const_cast<std::uint8_t*>(first), length, MADV_DONTNEED);
}

}  // namespace rt
