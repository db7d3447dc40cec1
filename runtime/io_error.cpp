#include "runtime/io_error.h"

#include <cerrno>
#include <cstring>
#include <utility>

namespace rt {

namespace {

struct TErrnoMeaning {
    int err;
    int code;
    bool critical;
    std::string_view words;  // empty: the system's own text
};

constexpr TErrnoMeaning kErrnoMeanings[] = {
    {ENOENT, kFileNotFound, false, {}},
    {ENOTDIR, kPathNotFound, false, {}},
    {ENAMETOOLONG, kPathNotFound, false, {}},
    {ELOOP, kPathNotFound, false, {}},
    {EMFILE, kTooManyOpenFiles, false, {}},
    {ENFILE, kTooManyOpenFiles, false, {}},
    {EACCES, kFileAccessDenied, false, {}},
    {EPERM, kFileAccessDenied, false, {}},
    {EISDIR, kFileAccessDenied, false, {}},
    {ENOSPC, kDiskWriteError, true, "Disk is full"},
    {EDQUOT, kDiskWriteError, true, "Disk is full"},
    {EFBIG, kDiskWriteError, true, "Disk is full"},
    {EROFS, kDiskWriteProtected, true, "Disk is write-protected"},
    {EIO, kHardwareFailure, true, "Hardware failure"},
    {ENXIO, kDriveNotReady, true, "Drive not ready"},
    {ENODEV, kDriveNotReady, true, "Drive not ready"},
    {EBUSY, kDriveNotReady, true, "Drive not ready"},
};

const TErrnoMeaning* MeaningOf(int err) {
    for (const TErrnoMeaning& meaning : kErrnoMeanings) {
        if (meaning.err == err) return &meaning;
    }
    return nullptr;
}

TSystemErrorHandler& Handler() {
    static TSystemErrorHandler handler;
    return handler;
}

}  // namespace

int ErrorCodeFromErrno(int err, int fallback) {
    const TErrnoMeaning* meaning = MeaningOf(err);
    return meaning != nullptr ? meaning->code : fallback;
}

bool IsCriticalDiskError(int err) {
    const TErrnoMeaning* meaning = MeaningOf(err);
    return meaning != nullptr && meaning->critical;
}

std::string DescribeErrno(int err) {
    const TErrnoMeaning* meaning = MeaningOf(err);
    if (meaning != nullptr && !meaning->words.empty()) return std::string(meaning->words);
    return std::strerror(err);
}

void SetSystemErrorHandler(TSystemErrorHandler handler) { Handler() = std::move(handler); }

bool AskRetry(int err, const std::function<std::string()>& problem) {
    return IsCriticalDiskError(err) && Handler() && Handler()(problem());
}

}  // namespace rt
