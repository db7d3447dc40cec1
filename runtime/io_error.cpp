#include "runtime/io_error.h"

#include <array>
#include <cerrno>
#include <cstring>
#include <utility>

namespace rt {

namespace {

// Windows has no EDQUOT; its quota error is given the same meaning below.
#ifndef EDQUOT
#define EDQUOT ENOSPC
#endif

// One row per errno: its run-time error (0: the caller's fallback), whether it
// is worth a Retry, its words, and the Win32 error codes (GetLastError) that
// mean the same, by number: ERROR_FILE_NOT_FOUND is 2, and so on.
struct TErrnoMeaning {
    int err;
    int code;
    bool critical;
    std::string_view words;  // empty: the system's own text
    std::array<unsigned long, 7> win32{};
};

constexpr TErrnoMeaning kErrnoMeanings[] = {
    {ENOENT, kFileNotFound, false, {}, {2}},  // FILE_NOT_FOUND
    // PATH_NOT_FOUND, INVALID_DRIVE, INVALID_NAME, BAD_PATHNAME, DIRECTORY
    {ENOTDIR, kPathNotFound, false, {}, {3, 15, 123, 161, 267}},
    {ENAMETOOLONG, kPathNotFound, false, {}, {206}},  // FILENAME_EXCED_RANGE
    {ELOOP, kPathNotFound, false, {}, {1921}},        // CANT_RESOLVE_FILENAME
    {EMFILE, kTooManyOpenFiles, false, {}, {4}},      // TOO_MANY_OPEN_FILES
    {ENFILE, kTooManyOpenFiles, false, {}},
    // ACCESS_DENIED, DELETE_PENDING
    {EACCES, kFileAccessDenied, false, {}, {5, 303}},
    // SHARING_VIOLATION, LOCK_VIOLATION: another program (the game) holds the
    // file; once it lets go a Retry succeeds, and a Cancel is error 5 as for
    // access denied. ETXTBSY, "busy", is POSIX's nearest.
    {ETXTBSY, kFileAccessDenied, true, "In use by another program", {32, 33}},
    {EPERM, kFileAccessDenied, false, {}},
    {EISDIR, kFileAccessDenied, false, {}},
    {EEXIST, 0, false, {}, {80, 183}},                           // FILE_EXISTS, ALREADY_EXISTS
    {ENOSPC, kDiskWriteError, true, "Disk is full", {112, 39}},  // DISK_FULL, HANDLE_DISK_FULL
    {EDQUOT, kDiskWriteError, true, "Disk is full", {1295}},     // DISK_QUOTA_EXCEEDED
    {EFBIG, kDiskWriteError, true, "File too large", {223}},     // FILE_TOO_LARGE
    {EROFS, kDiskWriteProtected, true, "Disk is write-protected", {19}},  // WRITE_PROTECT
    // CRC, SEEK, SECTOR_NOT_FOUND, WRITE_FAULT, READ_FAULT, GEN_FAILURE, IO_DEVICE
    {EIO, kHardwareFailure, true, "Hardware failure", {23, 25, 27, 29, 30, 31, 1117}},
    {ENXIO, kDriveNotReady, true, "Drive not ready", {21}},   // NOT_READY
    {ENODEV, kDriveNotReady, true, "Drive not ready", {55}},  // DEV_NOT_EXIST
    {EBUSY, kDriveNotReady, true, "Drive not ready", {170}},  // BUSY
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
    return meaning != nullptr && meaning->code != 0 ? meaning->code : fallback;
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

int ErrnoFromSystemError(unsigned long code) {
    for (const TErrnoMeaning& meaning : kErrnoMeanings) {
        for (const unsigned long win32 : meaning.win32) {
            if (win32 != 0 && win32 == code) return meaning.err;
        }
    }
    return EINVAL;
}

void SetSystemErrorHandler(TSystemErrorHandler handler) { Handler() = std::move(handler); }

bool AskRetry(int err, const std::function<std::string()>& problem) {
    return IsCriticalDiskError(err) && Handler() && Handler()(problem());
}

}  // namespace rt
