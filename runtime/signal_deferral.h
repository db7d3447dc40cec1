#pragma once

#include <memory>
#include <string>

namespace rt {

// Keeps the signals that would end the program (the list in fatal_signals.h)
// from doing so while it lives, so that work which leaves a file half made
// can clean up first:
// - Those that come from outside (SIGINT, SIGTERM, SIGHUP, SIGPROF, SIGXFSZ,
//   the real-time ones, ...) are held back. The work asks Pending() between
//   its steps and stops when it is true; when the deferral ends, a signal
//   that came meanwhile takes its course (the installed handler or the
//   default action).
// - The crash signals (SIGSEGV, SIGABRT, ...) cannot wait: the kernel ends
//   the process at once when one it raises is held. They are handled
//   instead: the file named by RemoveOnCrash is removed, and the signal
//   goes on to the action that was installed before.
// A signal that is ignored when the deferral starts stays ignored, and one
// that is already blocked stays blocked (and is not ours to act on).
// On Windows the console's control events (Ctrl-C, Ctrl-Break, closing the
// window) are held the same way; one that came ends the program when the
// deferral ends, after the restore hook of run_error.h has run. A crash
// (an unhandled exception) removes the file named by RemoveOnCrash.
class TSignalDeferral {
  public:
    TSignalDeferral();
    ~TSignalDeferral();
    TSignalDeferral(const TSignalDeferral&) = delete;
    TSignalDeferral& operator=(const TSignalDeferral&) = delete;

    // A held-back signal is waiting.
    bool Pending() const;

    // A crash from now on removes PATH first; an empty PATH: nothing. PATH
    // is copied; a longer one than the system allows is not kept.
    void RemoveOnCrash(const std::string& path);

  private:
    struct TSaved;  // what the platform needs to put back
    std::unique_ptr<TSaved> saved_;
};

// Removes the file the living deferral was told to remove on a crash, if
// any, and forgets it. It needs no heap, so the out-of-memory exit can use it.
void RemoveCrashFile();

}  // namespace rt
