#include "runtime/run_error.h"

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>
#include <utility>

#include "runtime/file_ops.h"
#include "runtime/signal_deferral.h"
#include "text/utf8.h"

namespace rt {

namespace {

std::function<void()>& RestoreHook() {
    static std::function<void()> hook;
    return hook;
}

bool restoreStarted = false;

// Runs the restore hook unless it has run (or started) already.
void RestoreOnce() {
    // A failure inside the hook comes back here; it must not run the hook again.
    if (restoreStarted) return;
    restoreStarted = true;
    if (auto& hook = RestoreHook()) hook();
}

// The report of an exhausted heap, made before the heap can be exhausted.
constexpr std::string_view kOutOfMemoryReport = "Runtime error 203 at memory allocation.\n";

// Freed before an out-of-memory report, so that the restore hook and the exit
// find room for what they allocate.
constexpr std::size_t kReserveSize = std::size_t{256} << 10;
void* heapReserve = nullptr;

}  // namespace

void SetRestoreHook(std::function<void()> hook) { RestoreHook() = std::move(hook); }

void RunRestoreHook() { RestoreOnce(); }

void RunError(int code, std::string_view place) {
    RestoreOnce();
    std::string message = "Runtime error " + std::to_string(code) + " at ";
    // The place names a file: its control characters and stray bytes are
    // shown escaped, so that no name can send commands to the terminal.
    message += utf8::escape(place);
    message += ".\n";
    WriteToStandardError(message);
    std::exit(code);
}

void OutOfMemory() {
    // An allocation failing again on the way out (in the hook, in the exit's
    // handlers) comes back here: then the report is all that is left to do.
    static bool reporting = false;
    if (reporting) {
        WriteToStandardError(kOutOfMemoryReport);
        std::_Exit(kHeapOverflow);
    }
    reporting = true;
    std::free(heapReserve);
    heapReserve = nullptr;
    // A copy under way leaves no temporary file behind.
    RemoveCrashFile();
    RestoreOnce();
    WriteToStandardError(kOutOfMemoryReport);
    std::exit(kHeapOverflow);
}

void InstallHeapHandler() {
    if (heapReserve == nullptr) heapReserve = std::malloc(kReserveSize);
    std::set_new_handler(OutOfMemory);
}

}  // namespace rt
