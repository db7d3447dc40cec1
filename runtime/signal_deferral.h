#pragma once

#include <signal.h>

namespace rt {

// Holds back the signals that end the program from outside (SIGHUP, SIGINT,
// SIGQUIT, SIGTERM, SIGALRM, SIGUSR1, SIGUSR2, SIGPIPE) while it lives, so
// that work which leaves a file half made can clean up before the program
// ends. The work asks Pending() between its steps and stops when it is true;
// when the deferral ends, a signal that came meanwhile takes its course (the
// installed handler or the default action). Crash signals are never held.
class TSignalDeferral {
  public:
    TSignalDeferral();
    ~TSignalDeferral();
    TSignalDeferral(const TSignalDeferral&) = delete;
    TSignalDeferral& operator=(const TSignalDeferral&) = delete;

    // A held-back signal is waiting.
    bool Pending() const;

  private:
    sigset_t held_;
    sigset_t previous_;
};

}  // namespace rt
