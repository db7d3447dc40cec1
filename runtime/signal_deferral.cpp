/*
 * Blocks the outside signals through the signal mask and puts its own action on the crash signals
 * for as long as a deferral lives. The constructor sorts the signals into these two kinds, and the
 * destructor undoes both. The replaced actions and the crash path are kept in globals, since a
 * signal handler is given no object to find them in.
 */
#include "runtime/signal_deferral.h"

#include <limits.h>
#include <unistd.h>

#include <atomic>
#include <cstring>

#include "runtime/fatal_signals.h"

namespace rt {

namespace {

// What the crash handler needs, ready before it can run.
char gCrashPath[PATH_MAX];
std::atomic<bool> gCrashPathSet{false};
struct sigaction gReplaced[NSIG];
bool gHandling[NSIG] = {};

}  // namespace

void RemoveCrashFile() {
    if (gCrashPathSet.exchange(false)) ::unlink(gCrashPath);
}

namespace {

void OnCrash(int sig, siginfo_t* info, void*) {
    RemoveCrashFile();
    // The action that was there before takes over: one sent by another
    // process (or by raise/abort) is sent again for it, and a fault of an
    // instruction recurs when the handler returns.
    sigaction(sig, &gReplaced[sig], nullptr);
    gHandling[sig] = false;
    if (info == nullptr || info->si_code <= 0) raise(sig);
}

// A signal already handled is left alone: taking it twice would save OnCrash itself as the action
// to go back to.
void HandleCrash(int sig) {
    if (sig <= 0 || sig >= NSIG || gHandling[sig]) return;
    struct sigaction action {};
    sigemptyset(&action.sa_mask);
    // SA_ONSTACK lets a stack overflow be handled where the thread has an alternate stack.
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    action.sa_sigaction = OnCrash;
    gHandling[sig] = sigaction(sig, &action, &gReplaced[sig]) == 0;
}

}  // namespace

struct TSignalDeferral::TSaved {
    sigset_t held;
    sigset_t previous;
};

TSignalDeferral::TSignalDeferral() : saved_(std::make_unique<TSaved>()) {
    sigemptyset(&saved_->held);
    sigprocmask(SIG_BLOCK, nullptr, &saved_->previous);
    ForEachFatalSignal([this](int sig) {
        if (IsIgnored(sig) || sigismember(&saved_->previous, sig) == 1) return;
        if (IsCrashSignal(sig)) {
            HandleCrash(sig);
        } else {
            sigaddset(&saved_->held, sig);
        }
    });
    sigprocmask(SIG_BLOCK, &saved_->held, nullptr);
}

TSignalDeferral::~TSignalDeferral() {
    gCrashPathSet = false;
    for (int sig = 1; sig < NSIG; ++sig) {
        if (gHandling[sig]) sigaction(sig, &gReplaced[sig], nullptr);
        gHandling[sig] = false;
    }
    // This comes last, since a held signal may be delivered before the call returns and end the
    // program; the earlier actions are back by then.
    sigprocmask(SIG_SETMASK, &saved_->previous, nullptr);
}

bool TSignalDeferral::Pending() const {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    bool waiting = false;
    ForEachFatalSignal([&](int sig) {
        waiting =
            waiting || (sigismember(&saved_->held, sig) == 1 && sigismember(&pending, sig) == 1);
    });
    return waiting;
}

void TSignalDeferral::RemoveOnCrash(const std::string& path) {
    // Off while the path is copied, so that a crash midway does not unlink a half-written name.
    gCrashPathSet = false;
    if (path.empty() || path.size() >= sizeof gCrashPath) return;
    std::memcpy(gCrashPath, path.c_str(), path.size() + 1);
    gCrashPathSet = true;
}

}  // namespace rt
