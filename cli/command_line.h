#pragma once
// The command line: options and subcommands, dispatched before any terminal
// is touched.

#include <string>

namespace cli {

struct TDispatch {
    // True: run the editor (with the saved game given, if any); otherwise
    // the program ends with exitCode.
    bool startEditor = false;
    std::string saveGame;
    int exitCode = 0;
};

// Parses ARGV; runs --help, --version and the subcommands, reporting on
// stdout and stderr. A saved game given to the editor is checked here, so
// that a bad one is reported before the screen is taken. (main() starts the
// editor on a command line without arguments by itself, without this.)
TDispatch Dispatch(int argc, const char* const* argv);

}  // namespace cli
