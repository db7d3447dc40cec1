#include "runtime/run_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

#include "runtime/file_ops.h"
#include "text/utf8.h"

namespace rt {

namespace {

std::function<void()>& RestoreHook() {
    static std::function<void()> hook;
    return hook;
}

bool restoreStarted = false;

void WriteAll(const std::string& text) {
    // One write normally; the loop only covers a short write.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = RetryOnInterrupt(
            [&] { return ::write(STDERR_FILENO, text.data() + done, text.size() - done); });
        if (n <= 0) {
            return;
        }
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

void SetRestoreHook(std::function<void()> hook) { RestoreHook() = std::move(hook); }

void RunError(int code, std::string_view place) {
    // A failure inside the hook comes back here; it must not run the hook again.
    if (!restoreStarted) {
        restoreStarted = true;
        if (auto& hook = RestoreHook()) {
            hook();
        }
    }
    std::string message = "Runtime error " + std::to_string(code) + " at ";
    // The place names a file: its control characters and stray bytes are
    // shown escaped, so that no name can send commands to the terminal.
    message += utf8::escape(place);
    message += ".\n";
    WriteAll(message);
    std::exit(code);
}

void InstallHeapHandler() {
    std::set_new_handler([] { RunError(kHeapOverflow, "memory allocation"); });
}

}  // namespace rt
