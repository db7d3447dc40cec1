#pragma once
// What a failed file operation means to the user: the classic run-time error
// number of its errno, whether it is a critical disk error (one the user can
// do something about, answered with Retry or Cancel), and the words shown.

#include <functional>
#include <string>
#include <string_view>

#include "runtime/run_error.h"

namespace rt {

// The classic number for an errno value. Values without a classic meaning
// give `fallback`: callers pass kDiskReadError or kDiskWriteError when the
// failing call was a read or a write; opening and the rest keep the default.
int ErrorCodeFromErrno(int err, int fallback = kFileAccessDenied);

// True for the errors a user can do something about (free space, remove the
// write protection, insert the disk, close the program that holds the file):
// the ones worth a Retry.
bool IsCriticalDiskError(int err);

// The errno value a Win32 error code (GetLastError) means, by the same table;
// EINVAL for a code it does not know, which then takes the caller's fallback.
int ErrnoFromSystemError(unsigned long code);

// The words for an errno: "Disk is full", "Drive not ready", ... or the
// system's own text.
std::string DescribeErrno(int err);

// The system-error prompt: shown the problem ("Drive not ready reading
// game.dbs"), true retries the failed operation, false gives up. Replaces any
// earlier handler; an empty function clears it.
using TSystemErrorHandler = std::function<bool(const std::string& problem)>;
void SetSystemErrorHandler(TSystemErrorHandler handler);

// Asks the handler about a failure with ERR: true when ERR is a critical disk
// error, a handler is set and it answers Retry. PROBLEM is built only then.
bool AskRetry(int err, const std::function<std::string()>& problem);

}  // namespace rt
