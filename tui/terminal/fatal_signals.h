#pragma once

#include <cstddef>
#include <string_view>

// What happens when a signal ends the process while the ncurses backend runs,
// and how other code takes part in it.
//
// From TNcursesBackend::start() to its shutdown the backend handles every
// signal whose default action ends the process (the one list of them is
// rt::ForEachFatalSignal, runtime/fatal_signals.h; one that was ignored when
// the backend started stays ignored) and std::terminate. Its handler
//   1. calls the hooks added below;
//   2. puts the terminal back (prepared bytes written with write(2), the
//      terminal modes found at start set again with tcsetattr), then writes
//      the note set with setFatalSignalNote() to standard error;
//   3. hands the signal to the action that was installed before the backend
//      started, if that was a handler (a sanitizer's, say);
//   4. ends the process with the signal's default action, so the exit status
//      names the signal and a crash still dumps core.
//
// Two ways to add work of one's own to that path, both async-signal-safe:
//
// - A hook (for code that can see this header, or is handed to it by main):
//   addFatalSignalHook() with a plain function that only does what a signal
//   handler may (unlink a file whose name was kept ready, write(2), _exit).
//
// - A handler of one's own, stacked on top (for code below the framework, which
//   must not include it): install it with sigaction() while the backend runs,
//   keep the action it replaced, and put that back when done. When the handler
//   does not deal with the signal itself (it leaves with siglongjmp, say), it
//   ends by calling the action it replaced, as step 3 does: sa_sigaction(sig,
//   info, context) when that has SA_SIGINFO, sa_handler(sig) when that is a
//   function, otherwise `signal(sig, SIG_DFL); raise(sig);`. The backend's
//   handler then restores the terminal and ends the process as above.
namespace tui {

using TFatalSignalHook = void (*)(int signal);

// Adds a hook for the fatal path; hooks run for every fatal signal (not for
// std::terminate, which is no signal). At most eight; false when full or when
// `hook` is null. Safe at any time, also before the backend starts.
bool addFatalSignalHook(TFatalSignalHook hook);
// Takes a hook out again; nothing happens when it was not added.
void removeFatalSignalHook(TFatalSignalHook hook);

// The line the user reads on the restored terminal when a signal ends the
// process (what became of their work); a newline is added. Longer lines are
// cut to kMaxFatalSignalNote bytes; an empty one writes nothing. Set it from
// the program, not from a handler.
inline constexpr std::size_t kMaxFatalSignalNote = 480;
void setFatalSignalNote(std::string_view line);

}  // namespace tui
