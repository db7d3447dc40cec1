#pragma once
// What every backend of a real terminal gives the program that runs on it,
// beyond the drawing and the events of TBackend. Each platform's backend
// (TNcursesBackend on POSIX, TWinConsoleBackend on Windows) checks itself
// against it, and main uses nothing else of the one it is built with.

#include <concepts>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "tui/core/backend.h"

namespace tui {

using TWarnFn = std::function<void(const std::string&)>;

template <typename T>
concept TerminalBackend = std::derived_from<T, TBackend> &&
    requires(T& running, std::string& error, const TWarnFn& warn, std::string_view line) {
    // Takes over the process's terminal; null with the reason in ERROR
    // when it cannot, and then nothing has reached the terminal. WARN
    // hears of what the user should know before anything is drawn.
    { T::start(error, warn) } -> std::same_as<std::unique_ptr<T>>;
    // The terminal put back for the fatal-error path (a run-time error);
    // nothing when no backend runs.
    { T::emergencyRestore() } -> std::same_as<void>;
    // The line left on standard error when a signal or a console event
    // ends the program while the backend runs.
    { T::setInterruptNote(line) } -> std::same_as<void>;
    // The terminal as start() found it; safe more than once, and the
    // destructor does it too.
    { running.shutdown() } -> std::same_as<void>;
};

}  // namespace tui
