// The pages of a mapping on Win32: a page of the view that cannot be read (the
// file was shortened, the disk failed) raises EXCEPTION_IN_PAGE_ERROR. A
// vectored exception handler, present only while Guarded runs, sends such a
// fault on the view back to Guarded, as the SIGBUS handler does on POSIX.

#include <setjmp.h>
#include <windows.h>

#include "runtime/file_map.h"

namespace rt {

namespace {

struct TGuard {
    jmp_buf jump;
    const std::uint8_t* begin;
    const std::uint8_t* end;
};

// One thread runs the editor; the handler only reads this.
TGuard* volatile activeGuard = nullptr;

// Where a fault on the view resumes: as if the faulting code had called it,
// so the jump unwinds the abandoned frames the usual way.
[[noreturn]] void JumpBack() { longjmp(activeGuard->jump, 1); }

LONG CALLBACK OnException(EXCEPTION_POINTERS* info) {
    TGuard* const guard = activeGuard;
    const EXCEPTION_RECORD* const record = info->ExceptionRecord;
    if (guard == nullptr || record->ExceptionCode != EXCEPTION_IN_PAGE_ERROR ||
        record->NumberParameters < 2) {
        return EXCEPTION_CONTINUE_SEARCH;
    }
    const auto* const address =
        reinterpret_cast<const std::uint8_t*>(record->ExceptionInformation[1]);
    if (address < guard->begin || address >= guard->end) return EXCEPTION_CONTINUE_SEARCH;
    CONTEXT* const context = info->ContextRecord;
    context->Rsp = (context->Rsp & ~DWORD64{15}) - 8;
    *reinterpret_cast<DWORD64*>(context->Rsp) = context->Rip;
    context->Rip = reinterpret_cast<DWORD64>(&JumpBack);
    return EXCEPTION_CONTINUE_EXECUTION;
}

}  // namespace

// A section of a file's view keeps the file from being shortened.
bool TFileMap::MappingHoldsTheFile() { return true; }

std::size_t TFileMap::PageSize() {
    static const std::size_t size = [] {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        return static_cast<std::size_t>(info.dwPageSize);
    }();
    return size;
}

void TFileMap::AdviseSequential(const void* /*address*/, std::size_t /*size*/) {
    // The system reads a mapped file ahead by itself.
}

bool TFileMap::Guarded(const std::function<void()>& body) const {
    TGuard guard{};
    guard.begin = data_;
    guard.end = PagesEnd();
    TGuard* const outer = activeGuard;
    activeGuard = &guard;
    void* const handler = ::AddVectoredExceptionHandler(1, OnException);
    volatile bool completed = false;
    if (setjmp(guard.jump) == 0) {
        body();
        completed = true;
    }
    ::RemoveVectoredExceptionHandler(handler);
    activeGuard = outer;
    return completed;
}

void TFileMap::DropPages(const std::uint8_t* first, std::size_t length) {
    // Unlocking pages that are not locked takes them out of the working set;
    // the system's cache keeps them.
    ::VirtualUnlock(const_cast<std::uint8_t*>(first), length);
}

}  // namespace rt
