#include "runtime/signal_deferral.h"

namespace rt {

namespace {
constexpr int kHeldSignals[] = {SIGHUP,  SIGINT,  SIGQUIT, SIGTERM,
                                SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE};
}  // namespace

TSignalDeferral::TSignalDeferral() {
    sigemptyset(&held_);
    for (const int sig : kHeldSignals) sigaddset(&held_, sig);
    sigprocmask(SIG_BLOCK, &held_, &previous_);
}

TSignalDeferral::~TSignalDeferral() { sigprocmask(SIG_SETMASK, &previous_, nullptr); }

bool TSignalDeferral::Pending() const {
    sigset_t pending;
    sigemptyset(&pending);
    sigpending(&pending);
    for (const int sig : kHeldSignals) {
        // One that was held already before is not ours to act on.
        if (sigismember(&pending, sig) == 1 && sigismember(&previous_, sig) != 1) return true;
    }
    return false;
}

}  // namespace rt
