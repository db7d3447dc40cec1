#pragma once
// The exit codes of partyedit, in one table: --help and the manual page show
// them, and every command returns one of them.

#include <array>
#include <string>
#include <string_view>

#include "runtime/run_error.h"

namespace cli {

inline constexpr int kExitOk = 0;
inline constexpr int kExitNoParty = 1;
// Some values differ (diff), and a terminal the editor cannot use: the same code.
inline constexpr int kExitDiffer = kExitNoParty;
inline constexpr int kExitNoTerminal = kExitNoParty;
// diff's trouble, as diff(1) and cmp(1) have it: no party, a saved game it
// cannot read, bad arguments.
inline constexpr int kExitDiffTrouble = 2;
inline constexpr int kExitUsage = 64;         // EX_USAGE
inline constexpr int kExitBadChange = 65;     // EX_DATAERR
inline constexpr int kExitNoInput = 66;       // EX_NOINPUT
inline constexpr int kExitWrite = 74;         // EX_IOERR
inline constexpr int kExitInterrupted = 130;  // 128 + SIGINT, as a shell shows it

// A code, or the codes from `code` to `last`, and what they mean.
struct TExitStatus {
    int code;
    int last;
    std::string_view meaning;

    // "0", "2-203"
    std::string Codes() const {
        return code == last ? std::to_string(code)
                            : std::to_string(code) + "-" + std::to_string(last);
    }
};

inline constexpr std::array<TExitStatus, 9> ExitStatusTable{{
    {kExitOk, kExitOk, "success; diff: no value differs"},
    {kExitNoParty, kExitNoParty,
     "no party found; diff: some values differ; the editor: a terminal it cannot use"},
    {kExitDiffTrouble, kExitDiffTrouble,
     "diff: no party found, a saved game it cannot read, or a usage error (as diff(1) has it)"},
    {rt::kFileNotFound, rt::kHeapOverflow,
     "the editor, or a read failing midway: \"Runtime error N at PLACE.\" (2 file not found, "
     "3 path not found, 5 access denied, 100 read error, 101 write error, 150 write-protected, 162 "
     "hardware "
     "failure, 203 out of memory)"},
    {kExitUsage, kExitUsage,
     "usage: an unknown option or subcommand, an argument missing or too many (one line, then "
     "where the help is)"},
    {kExitBadChange, kExitBadChange,
     "set: a CHANGE names no character or field, or its value is out of range; apply: the "
     "JSON does not parse, is over 4 MiB, or names a place or value it may not"},
    {kExitNoInput, kExitNoInput,
     "a saved game is missing, unreadable, not a regular file, or of 2 GiB or more; apply: "
     "its input cannot be read"},
    {kExitWrite, kExitWrite,
     "set: the output could not be written, or did not read back as the saved game with the "
     "changes (an earlier file of that name is kept); any command: "
     "standard output could not be written (\"partyedit: write error: REASON\")"},
    {kExitInterrupted, kExitInterrupted,
     "the editor: Ctrl-C (confirmed when a value was changed) or an interrupt from outside; "
     "nothing written"},
}};

}  // namespace cli
