#pragma once

#include <functional>
#include <string_view>

namespace rt {

// The classic run-time error numbers this program reports.
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kFileAccessDenied = 5;
inline constexpr int kDiskReadError = 100;
inline constexpr int kDiskWriteError = 101;
inline constexpr int kFileNotAssigned = 102;
inline constexpr int kFileNotOpen = 103;
inline constexpr int kFileNotOpenForInput = 104;
inline constexpr int kFileNotOpenForOutput = 105;
inline constexpr int kDiskWriteProtected = 150;
inline constexpr int kDriveNotReady = 152;
inline constexpr int kHardwareFailure = 162;
inline constexpr int kRangeCheckError = 201;
inline constexpr int kHeapOverflow = 203;

// Registers what puts the terminal back in order before a fatal report.
// Replaces any earlier hook; an empty function clears it.
void SetRestoreHook(std::function<void()> hook);

// Runs the restore hook, once: later calls (and RunError after it) do nothing more.
void RunRestoreHook();

// Ends the program at once: runs the restore hook (once, even if the hook
// itself fails fatally), writes "Runtime error CODE at PLACE.\n" to stderr in
// one write, then exits with CODE. Control characters and bytes that are not
// UTF-8 in PLACE are written escaped ("\x1b"), as utf8::escape shows them.
[[noreturn]] void RunError(int code, std::string_view place);

// Ends the program with error 203, "Runtime error 203 at memory allocation.",
// without allocating: a reserve set aside by InstallHeapHandler is freed for
// the restore hook, and the report was prepared in advance.
[[noreturn]] void OutOfMemory();

// Makes a failed allocation a fatal report (OutOfMemory) instead of an
// exception, and sets the reserve aside.
void InstallHeapHandler();

// A static object that installs the heap handler when it is built: one that
// is built before the static objects that allocate covers them too.
struct THeapHandlerInstaller {
    THeapHandlerInstaller() { InstallHeapHandler(); }
};

}  // namespace rt
