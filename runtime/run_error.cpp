#include "runtime/run_error.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <new>
#include <string>
#include <utility>

namespace rt {

namespace {

std::function<void()>& RestoreHook() {
    static std::function<void()> hook;
    return hook;
}

bool restoreStarted = false;

void WriteAll(const std::string& text) {
    // One write normally; the loop only covers a signal or a short write.
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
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
    message.append(place);
    message += ".\n";
    WriteAll(message);
    std::exit(code);
}

int ErrorCodeFromErrno(int err, int fallback) {
    switch (err) {
        case ENOENT:
            return kFileNotFound;
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
            return kPathNotFound;
        case EMFILE:
        case ENFILE:
            return kTooManyOpenFiles;
        case EACCES:
        case EPERM:
        case EISDIR:
            return kFileAccessDenied;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return kDiskWriteError;
        case EROFS:
            return kDiskWriteProtected;
        case EIO:
            return kHardwareFailure;
        case ENXIO:
        case ENODEV:
        case EBUSY:
            return kDriveNotReady;
        default:
            return fallback;
    }
}

void InstallHeapHandler() {
    std::set_new_handler([] { RunError(kHeapOverflow, "memory allocation"); });
}

}  // namespace rt
