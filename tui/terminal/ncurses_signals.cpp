#include "tui/terminal/ncurses_signals.h"

#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdlib>
#include <exception>
#include <string_view>

#include "runtime/fatal_signals.h"
#include "tui/terminal/curses_library.h"
#include "tui/terminal/curses_tables.h"
#include "tui/terminal/fatal_signals.h"
#include "tui/terminal/terminal_modes.h"

namespace tui::terminal_signals {

volatile std::sig_atomic_t gInCurses = 0;
volatile std::sig_atomic_t gResizePending = 0;
volatile std::sig_atomic_t gSuspendPending = 0;

namespace {

using terminal_modes::writeAll;

int gWakeRead = -1;
int gWakeWrite = -1;
termios gFoundTermios{};
char gRestore[512];  // bytes that take the terminal out of full-screen mode
std::size_t gRestoreLength = 0;

struct sigaction gOldActions[NSIG];
bool gInstalled[NSIG] = {};
std::terminate_handler gOldTerminate = nullptr;

// Room for the handler to run on when the crash was a stack overflow.
alignas(16) char gAltStack[64 * 1024];
bool gOwnAltStack = false;

constexpr std::size_t kMaxHooks = 8;
std::atomic<TFatalSignalHook> gHooks[kMaxHooks] = {};

// The note for the user, read by the handler: its length is 0 while the
// bytes are being replaced, so a signal meanwhile writes nothing.
char gNote[kMaxFatalSignalNote + 1];
std::atomic<std::size_t> gNoteLength{0};
static_assert(std::atomic<TFatalSignalHook>::is_always_lock_free &&
                  std::atomic<std::size_t>::is_always_lock_free,
              "hooks are read from a signal handler");

void wake() {
    const char byte = 0;
    if (gWakeWrite >= 0 && write(gWakeWrite, &byte, 1) < 0) {
        // Pipe full: a wake-up is pending anyway.
    }
}

// Takes the terminal out of full-screen mode, once. Async-signal-safe.
void restoreTerminalNow() {
    if (!gInCurses) return;
    gInCurses = 0;
    writeAll(STDOUT_FILENO, gRestore, gRestoreLength);
    tcsetattr(STDIN_FILENO, TCSADRAIN, &gFoundTermios);
}

// The action that was there before ours, when it is a function to call.
void chainToOld(int sig, siginfo_t* info, void* context) {
    const struct sigaction& old = gOldActions[sig];
    if (old.sa_flags & SA_SIGINFO) {
        if (old.sa_sigaction != nullptr) old.sa_sigaction(sig, info, context);
    } else if (old.sa_handler != SIG_DFL && old.sa_handler != SIG_IGN &&
               old.sa_handler != nullptr) {
        old.sa_handler(sig);
    }
}

[[noreturn]] void endWithDefaultAction(int sig) {
    struct sigaction dfl {};
    dfl.sa_handler = SIG_DFL;
    sigemptyset(&dfl.sa_mask);
    sigaction(sig, &dfl, nullptr);
    raise(sig);
    // The signal is blocked while its handler runs: let it through now.
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
    _exit(128 + sig);  // not reached
}

void onFatalSignal(int sig, siginfo_t* info, void* context) {
    for (auto& slot : gHooks)
        if (const TFatalSignalHook hook = slot.load()) hook(sig);
    restoreTerminalNow();
    writeAll(STDERR_FILENO, gNote, gNoteLength.load());
    if (sig > 0 && sig < NSIG) chainToOld(sig, info, context);
    endWithDefaultAction(sig);
}

[[noreturn]] void onTerminate() {
    restoreTerminalNow();
    if (gOldTerminate != nullptr) gOldTerminate();  // says why, then aborts
    std::abort();
}

void onSuspendSignal(int) {
    gSuspendPending = 1;
    wake();
}

void onResizeSignal(int) {
    gResizePending = 1;
    wake();
}

// KEEP_IGNORED: a signal ignored when the program started (nohup, a
// background job's SIGINT) stays ignored. The old action comes back from the
// same call that installs the new one; the caller holds the signals meanwhile,
// so none is taken by a handler that is then taken back.
void install(int sig, void (*handler)(int), void (*action)(int, siginfo_t*, void*),
             bool keepIgnored = false) {
    if (sig <= 0 || sig >= NSIG || gInstalled[sig]) return;
    struct sigaction sa {};
    sigemptyset(&sa.sa_mask);
    sa.sa_flags = SA_RESTART;
    if (action != nullptr) {
        sa.sa_flags |= SA_SIGINFO | SA_ONSTACK;
        sa.sa_sigaction = action;
    } else {
        sa.sa_handler = handler;
    }
    if (sigaction(sig, &sa, &gOldActions[sig]) != 0) return;
    if (keepIgnored && rt::IgnoresTheSignal(gOldActions[sig])) {
        sigaction(sig, &gOldActions[sig], nullptr);
        return;
    }
    gInstalled[sig] = true;
}

void appendRestore(std::string_view text) {
    for (std::size_t i = 0; i < text.size() && gRestoreLength < sizeof gRestore; ++i)
        gRestore[gRestoreLength++] = text[i];
}

void appendCapability(const char* name) {
    appendRestore(curses_tables::withoutDelays(curses_tables::capability(name)));
}

}  // namespace

bool saveTerminalModes() { return tcgetattr(STDIN_FILENO, &gFoundTermios) == 0; }

void restoreTerminalModes() { tcsetattr(STDIN_FILENO, TCSADRAIN, &gFoundTermios); }

bool openWakePipe() {
    int fds[2];
    if (pipe(fds) != 0) return false;
    for (int fd : fds) {
        fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) | O_NONBLOCK);
        fcntl(fd, F_SETFD, FD_CLOEXEC);
    }
    gWakeRead = fds[0];
    gWakeWrite = fds[1];
    return true;
}

void closeWakePipe() {
    if (gWakeRead >= 0) close(gWakeRead);
    if (gWakeWrite >= 0) close(gWakeWrite);
    gWakeRead = gWakeWrite = -1;
}

int wakeFd() { return gWakeRead; }

void drainWakePipe() {
    char drain[64];
    while (::read(gWakeRead, drain, sizeof drain) > 0) {
    }
}

void installSignals() {
    stack_t current{};
    if (sigaltstack(nullptr, &current) == 0 && (current.ss_flags & SS_DISABLE)) {
        stack_t ours{};
        ours.ss_sp = gAltStack;
        ours.ss_size = sizeof gAltStack;
        gOwnAltStack = sigaltstack(&ours, nullptr) == 0;
    }
    sigset_t all;
    sigset_t before;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &before);
    install(SIGTSTP, onSuspendSignal, nullptr);
    install(SIGWINCH, onResizeSignal, nullptr);
    // An ignored one ends nothing, so there is nothing to restore.
    rt::ForEachFatalSignal([](int sig) { install(sig, nullptr, onFatalSignal, true); });
    // One that came meanwhile now meets the action it is to have.
    sigprocmask(SIG_SETMASK, &before, nullptr);
    gOldTerminate = std::set_terminate(onTerminate);
}

void restoreSignals() {
    std::set_terminate(gOldTerminate);
    gOldTerminate = nullptr;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (!gInstalled[sig]) continue;
        sigaction(sig, &gOldActions[sig], nullptr);
        gInstalled[sig] = false;
    }
    if (gOwnAltStack) {
        stack_t off{};
        off.ss_flags = SS_DISABLE;
        sigaltstack(&off, nullptr);
        gOwnAltStack = false;
    }
}

void prepareRestore(bool mouse) {
    gRestoreLength = 0;
    if (mouse) appendRestore(terminal_modes::kMouseOff);
    appendRestore(terminal_modes::kAltPrefixOff);
    // A frame cut off may have left the line-drawing set and colours on, and
    // plain text's code does not end them on every terminal.
    appendCapability("rmacs");
    appendCapability("op");
    appendCapability("sgr0");
    appendCapability("cnorm");
    appendCapability("rmkx");
    appendCapability("rmcup");
}

}  // namespace tui::terminal_signals

namespace tui {

bool addFatalSignalHook(TFatalSignalHook hook) {
    if (hook == nullptr) return false;
    for (auto& slot : terminal_signals::gHooks) {
        TFatalSignalHook empty = nullptr;
        if (slot.compare_exchange_strong(empty, hook)) return true;
    }
    return false;
}

void setFatalSignalNote(std::string_view line) {
    using terminal_signals::gNote;
    using terminal_signals::gNoteLength;
    gNoteLength.store(0);
    if (line.empty()) return;
    const std::size_t length = std::min(line.size(), kMaxFatalSignalNote);
    line.copy(gNote, length);
    gNote[length] = '\n';
    gNoteLength.store(length + 1);
}

void removeFatalSignalHook(TFatalSignalHook hook) {
    for (auto& slot : terminal_signals::gHooks) {
        TFatalSignalHook expected = hook;
        slot.compare_exchange_strong(expected, nullptr);
    }
}

}  // namespace tui
