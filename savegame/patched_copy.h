#pragma once
// The patched copy: "new.dbs", the saved game with the recorded changes applied.
//
// The copy is made from the saved game as it was opened for loading (the
// open file, not whatever its name points to by now). It is written to a
// fresh temporary file beside the target, synced, and renamed over the
// target, so a reader finds either the previous "new.dbs" or the complete new
// one. The saved game is only read, and it may be the target itself.

#include <functional>
#include <string>
#include <vector>

#include "runtime/byte_file.h"
#include "runtime/file_ops.h"
#include "runtime/progress.h"
#include "savegame/change_list.h"
#include "savegame/session.h"

namespace savegame {

// The stage of the copy that failed.
enum class TCopyStep {
    None,           // nothing failed
    CreateTemp,     // creating the temporary file
    Read,           // reading the saved game
    SourceChanged,  // the saved game no longer has the size it had when opened
    Write,          // writing the temporary file
    SyncFile,       // syncing the temporary file
    CloseFile,      // closing the temporary file
    Rename,         // renaming the temporary file to the target
    SyncDir,        // syncing the directory after the rename
    Interrupted,    // a signal that ends the program came before the rename
};

struct TCopyOutcome {
    bool ok = true;
    int error = 0;  // the errno of the failure, 0 on success and for SourceChanged
    TCopyStep step = TCopyStep::None;
};

// Copies the open SOURCE (its FileSize() bytes, read by offset through its
// descriptor) to DIR/TARGET, each byte at a recorded offset replaced by the
// recorded value. CHANGES are in ascending offset order, as the change list
// keeps them; of several entries for one offset the first counts, and entries
// outside the source change nothing. On failure the temporary file is gone and
// an existing DIR/TARGET is untouched (unless only the final directory sync
// failed, when the new file is already in place). Signals that end the program
// from outside (SIGINT, SIGTERM, SIGHUP, SIGQUIT ...) are held back while the
// temporary file exists: one that comes stops the copy, the temporary file is
// removed, and the signal takes its course when this returns.
//
// The stretches without a change are copied inside the kernel (TFileOps::
// CopyRange) where it agrees to, the rest block by block; PROGRESS hears of
// the bytes copied.
TCopyOutcome CopyWithPatches(const rt::TByteFile& source, const std::vector<TChange>& changes,
                             const std::string& dir, const std::string& target, rt::TFileOps& ops,
                             const rt::TProgress& progress = {});

// The line the Retry/Cancel prompt shows, e.g. "Disk is full writing new.dbs".
std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target);

// The name of the copy, made in the current directory.
inline constexpr const char* kCopyName = "new.dbs";

// The box shown when the saved game is no longer what was loaded.
inline constexpr const char* kSaveFileChangedNotice =
    "The saved game changed on disk since it was loaded; new.dbs was not written";

struct TCopyHooks {
    // Asked after a critical disk error with the problem's description;
    // true runs the copy again from the start, false gives up. Empty = the
    // run-time library's system-error prompt (rt::AskRetry).
    std::function<bool(const std::string& problem)> askRetry;
    // Shows a message and returns once it is dismissed. Empty = none.
    std::function<void(const std::string& message)> notice;
    // The file operations to use; null = those of the session's SaveFile.
    rt::TFileOps* ops = nullptr;
    // Hears how far the copy has come. Empty = nobody listens.
    rt::TProgress progress;
};

// Writes "new.dbs" in the current directory from the session's SaveFile
// (still open since the party was loaded) and its recorded Changes (walked
// once from the cursor, which stands at the head). When the saved game no longer has the
// size or the party bytes it had when loaded, nothing is written: the notice
// says so and the program ends with run-time error 100. Any other failure
// that is not retried ends the program with its run-time error.
void WritePatchedCopy(TSession& session, const TCopyHooks& hooks);

}  // namespace savegame
