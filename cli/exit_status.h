#pragma once
// The exit codes of partyedit, in one table: --help and the manual page show
// them, and every command returns one of them.

#include <array>
#include <string_view>

namespace cli {

inline constexpr int kExitOk = 0;
// No party found; for diff also: some values differ.
inline constexpr int kExitNoParty = 1;
inline constexpr int kExitDiffer = 1;
inline constexpr int kExitUsage = 64;      // EX_USAGE
inline constexpr int kExitBadChange = 65;  // EX_DATAERR
inline constexpr int kExitNoInput = 66;    // EX_NOINPUT
inline constexpr int kExitWrite = 74;      // EX_IOERR

struct TExitStatus {
    std::string_view code;
    std::string_view meaning;
};

inline constexpr std::array<TExitStatus, 7> ExitStatusTable{{
    {"0", "success; diff: no value differs"},
    {"1", "no party found; diff: some values differ; the editor: a terminal it cannot use"},
    {"2-203",
     "the editor, or a read failing midway: \"Runtime error N at PLACE.\" (2 file not found, "
     "5 access denied, 100 read error, 101 write error, 150 write-protected, 162 hardware "
     "failure, 203 out of memory)"},
    {"64", "usage: an unknown option or subcommand, an argument missing or too many"},
    {"65", "set: a CHANGE names no character or field, or its value is out of range"},
    {"66", "a saved game is missing, unreadable or not a regular file"},
    {"74", "set: the output could not be written (an earlier file of that name is kept)"},
}};

}  // namespace cli
