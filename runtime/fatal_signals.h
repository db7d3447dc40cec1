#pragma once
// The signals whose default action ends the process, in one list: the
// terminal's restore on the way out handles them, and the patched copy holds
// them while its temporary file exists.

#include <signal.h>

#include "partyedit/platform.h"

namespace rt {

// Those that can be caught, apart from the real-time signals (SIGRTMIN to
// SIGRTMAX, whose numbers are known only at run time; ForEachFatalSignal
// adds them where the system has them). SIGKILL and SIGSTOP cannot be caught,
// held or ignored.
inline constexpr int kFatalSignals[] = {
    SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1, SIGSEGV,
    SIGUSR2,   SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
    SIGSTKFLT,
#endif
#ifdef SIGIO
    SIGIO,
#endif
#ifdef SIGPWR
    SIGPWR,
#endif
};

// Calls FN with every signal whose default action ends the process and that
// can be caught: kFatalSignals, then SIGRTMIN to SIGRTMAX where there are any.
template <typename Fn>
void ForEachFatalSignal(Fn fn) {
    for (const int sig : kFatalSignals) fn(sig);
#if PARTYEDIT_HAVE_REALTIME_SIGNALS
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) fn(sig);
#endif
}

// The signals a fault of the program itself raises (a bad address, an illegal
// instruction, abort()). Held back, the kernel would end the process at once
// without any handler, so they are handled instead.
constexpr bool IsCrashSignal(int sig) {
    return sig == SIGILL || sig == SIGTRAP || sig == SIGABRT || sig == SIGBUS || sig == SIGFPE ||
           sig == SIGSEGV || sig == SIGSYS;
}

// Whether ACTION ignores its signal (SIG_IGN).
inline bool IgnoresTheSignal(const struct sigaction& action) {
    return !(action.sa_flags & SA_SIGINFO) && action.sa_handler == SIG_IGN;
}

// Whether SIG is ignored now: such a signal is left ignored, by the
// terminal's restore and by the copy's deferral alike, as the one who started
// the program meant.
inline bool IsIgnored(int sig) {
    struct sigaction current {};
    return sigaction(sig, nullptr, &current) == 0 && IgnoresTheSignal(current);
}

}  // namespace rt
