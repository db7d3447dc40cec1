#pragma once
// The patched copy: "new.dbs", the saved game with the recorded changes applied.
//
// The copy is written to a fresh temporary file beside the target, synced, and
// renamed over the target, so a reader finds either the previous "new.dbs" or
// the complete new one. The saved game is only read, and it may be the target
// itself.

#include <functional>
#include <string>
#include <vector>

#include "savegame/change_list.h"
#include "savegame/file_ops.h"

namespace savegame {

// The stage of the copy that failed.
enum class TCopyStep {
    None,        // nothing failed
    OpenSource,  // opening the saved game
    CreateTemp,  // creating the temporary file
    Read,        // reading the saved game
    Write,       // writing the temporary file
    SyncFile,    // syncing the temporary file
    CloseFile,   // closing the temporary file
    Rename,      // renaming the temporary file to the target
    SyncDir,     // syncing the directory after the rename
};

struct TCopyOutcome {
    bool ok = true;
    int error = 0;  // the errno of the failure, 0 on success
    TCopyStep step = TCopyStep::None;
};

// Copies SOURCE to DIR/TARGET, each byte at a recorded offset replaced by the
// recorded value. CHANGES are taken in ascending offset order (sorted stably
// if they are not); of several entries for one offset the first counts, and
// entries outside the source change nothing. On failure the temporary file is gone and an
// existing DIR/TARGET is untouched (unless only the final directory sync failed,
// when the new file is already in place).
TCopyOutcome CopyWithPatches(const std::string& source, const std::vector<TChange>& changes,
                             const std::string& dir, const std::string& target, TFileOps& ops);

// True for the errors a user can do something about (free space, remove the
// write protection, insert the disk): the ones worth a Retry.
bool IsCriticalDiskError(int error);

// The line the Retry/Cancel prompt shows, e.g. "Disk is full writing new.dbs".
std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target);

struct TCopyHooks {
    // Asked after a critical disk error with the problem's description;
    // true runs the copy again from the start, false gives up. Empty = give up.
    std::function<bool(const std::string& problem)> askRetry;
    // The file operations to use; null = the real ones.
    TFileOps* ops = nullptr;
};

// Writes "new.dbs" in the current directory from the saved game SaveFileName
// and the recorded Changes (walked once from the cursor, which stands at the
// head). Any failure that is not retried ends the program with a run-time error.
void WritePatchedCopy(const TCopyHooks& hooks);

}  // namespace savegame
