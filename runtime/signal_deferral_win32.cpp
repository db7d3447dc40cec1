// On Windows the signals from outside are the console's control events. While
// a deferral lives, its handler (called before those installed earlier) takes
// them: Ctrl-C (where it is no key) and Ctrl-Break are noted and swallowed;
// closing the window, a log-off or a shut-down, which end the process when the
// handler returns, are noted and kept waiting until the deferral ends.

#include <windows.h>

#include <atomic>
#include <string>

#include "runtime/run_error.h"
#include "runtime/signal_deferral.h"
#include "runtime/win32_text.h"

namespace rt {

namespace {

// The process's exit status after a console control event, as Windows gives it.
constexpr UINT kControlExit = 0xC000013AU;  // STATUS_CONTROL_C_EXIT
// How long an ending console waits for the deferral (Windows allows about 5 s).
constexpr DWORD kCloseWaitMs = 4000;

std::atomic<bool> held{false};
HANDLE ended = nullptr;

// Whether Ctrl-C is input here rather than a signal: a console program that
// reads keys (processed input off) takes it as a key, as a POSIX terminal
// with its interrupt character switched off does.
bool CtrlCIsInput() {
    DWORD mode = 0;
    return ::GetConsoleMode(::GetStdHandle(STD_INPUT_HANDLE), &mode) &&
           (mode & ENABLE_PROCESSED_INPUT) == 0;
}

BOOL WINAPI OnControl(DWORD type) {
    // Passed on to the handler installed before, which makes it the key.
    if (type == CTRL_C_EVENT && CtrlCIsInput()) return FALSE;
    held = true;
    if (type != CTRL_C_EVENT && type != CTRL_BREAK_EVENT && ended != nullptr) {
        ::WaitForSingleObject(ended, kCloseWaitMs);
    }
    return TRUE;
}

// The file a crash removes, ready before the crash.
std::wstring crashPath;
LPTOP_LEVEL_EXCEPTION_FILTER previousFilter = nullptr;

LONG WINAPI OnCrash(EXCEPTION_POINTERS* info) {
    RemoveCrashFile();
    return previousFilter != nullptr ? previousFilter(info) : EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void RemoveCrashFile() {
    if (!crashPath.empty()) ::DeleteFileW(crashPath.c_str());
    crashPath.clear();
}

struct TSignalDeferral::TSaved {
    bool heldBefore;
};

TSignalDeferral::TSignalDeferral() : saved_(std::make_unique<TSaved>()) {
    saved_->heldBefore = held.exchange(false);
    if (ended == nullptr) ended = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    ::ResetEvent(ended);
    ::SetConsoleCtrlHandler(OnControl, TRUE);
    previousFilter = ::SetUnhandledExceptionFilter(OnCrash);
}

TSignalDeferral::~TSignalDeferral() {
    ::SetUnhandledExceptionFilter(previousFilter);
    crashPath.clear();
    ::SetConsoleCtrlHandler(OnControl, FALSE);
    ::SetEvent(ended);
    if (held.exchange(saved_->heldBefore)) {
        // The event takes its course: the program ends as it would have.
        RunRestoreHook();
        ::ExitProcess(kControlExit);
    }
}

bool TSignalDeferral::Pending() const { return held; }

void TSignalDeferral::RemoveOnCrash(const std::string& path) {
    crashPath = win32::SystemName(path);
}

}  // namespace rt
