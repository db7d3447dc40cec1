#pragma once

#include <csignal>
#include <string>

// Internal to the ncurses backend: the state its signal handlers share with
// it, and what they may do with it. Everything a handler touches is set up
// here beforehand, so the handlers themselves stay async-signal-safe. The
// fatal path, as others see it, is described in fatal_signals.h.
namespace tui::terminal_signals {

// Set while the terminal is in full-screen mode; the fatal handler then writes the
// prepared restore bytes and puts back the terminal modes found at start.
extern volatile std::sig_atomic_t gInCurses;
// Set by the SIGWINCH handler (and after a suspension): the size is to be
// looked at again.
extern volatile std::sig_atomic_t gResizePending;
// Set by the SIGTSTP handler: the backend is to leave full-screen mode and stop.
extern volatile std::sig_atomic_t gSuspendPending;

// Keeps the terminal modes of standard input, to be put back on the way out.
// False, with errno set, when they cannot be read.
bool saveTerminalModes();
// Puts back the modes saveTerminalModes() kept.
void restoreTerminalModes();

// The pipe the suspend and resize handlers write a byte to, so that a wait
// for input ends. Both ends are non-blocking and close on exec.
bool openWakePipe();
void closeWakePipe();
// The end to poll for reading, or -1 when the pipe is closed.
int wakeFd();
// Reads away whatever wake-ups are waiting.
void drainWakePipe();

// Our handlers for SIGTSTP, SIGWINCH and every signal that ends the process,
// and our std::terminate handler; and the ones they replaced put back.
void installSignals();
void restoreSignals();

// Builds what the fatal handler writes to take the terminal out of curses
// mode: what the backend sends to leave it, and more. Needs the
// terminal's terminfo entry loaded; `mouse` also turns mouse reporting off.
void prepareRestore(bool mouse);

}  // namespace tui::terminal_signals
