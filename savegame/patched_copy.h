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
    None,              // nothing failed
    TargetNotRegular,  // the target is there and is not a regular file (a device, a FIFO)
    CreateTemp,        // creating the temporary file
    Read,              // reading the saved game
    SourceChanged,     // the saved game no longer has the size or the party it had when loaded
    Write,             // writing the temporary file
    SyncFile,          // syncing the temporary file
    ReadBack,          // reading the synced temporary file back
    CopyMismatch,      // the copy read back is not the saved game with the changes
    CloseFile,         // closing the temporary file
    Rename,            // renaming the temporary file to the target
    SyncDir,           // syncing the directory after the rename
    Interrupted,       // a signal that ends the program came before the rename
};

struct TCopyOutcome {
    bool ok = true;
    // The errno of the failure: 0 on success and for SourceChanged; for
    // TargetNotRegular EISDIR (a directory) or 0 (anything else); EIO for
    // CopyMismatch (so the prompt offers Retry, as for a failing disk).
    int error = 0;
    TCopyStep step = TCopyStep::None;
    // The copy's SHA-256 as read back (64 hexadecimal digits), when asked for
    // and the copy was made.
    std::string sha256 = {};
};

// The one writer of a patched copy, for the editor and the command line.
//
// Copies the SESSION's SaveFile as it was opened for loading (its FileSize()
// bytes, read by offset through its descriptor and its file operations) to
// TARGET (a path), each byte at an offset the session's Changes record (walked
// once from the cursor, which stands at the head) replaced by the recorded
// value; of several records for one offset the first counts, and records
// outside the file change nothing.
//
// A TARGET that is there and is not a regular file (or a symbolic link to
// one) is refused before anything is written. The copy is written to a
// temporary file beside the target (a name that fits wherever the target's
// does), which takes the mode of the target it replaces (and, where the
// process may, its owner and group) and is synced and renamed over it; a new
// target gets the mode of any new file. Once the copy is made, and before the
// rename, the saved game must still have its size and the bytes the
// session's LoadedParty recorded (SourceChanged otherwise): the copy holds
// nothing that was not loaded. Then the synced copy is read back and
// compared with the saved game, read again, with the changes in place
// (ReadBackCopy): a copy that differs anywhere, or in length, is not used
// (CopyMismatch).
//
// On failure the temporary file is gone and an existing TARGET is untouched
// (unless only the final directory sync failed, when the new file is already
// in place). Every signal that would end the program is held back (or, for a
// crash, handled) while the temporary file exists (rt::TSignalDeferral): one
// that comes stops the copy, the temporary file is removed, and the signal
// takes its course once the copy has stopped; one the program handles
// without ending makes the copy begin again, a few times at most. After a
// critical disk error the system-error prompt (rt::AskRetry) is asked, and
// Retry begins the copy again. The outcome is that of the last attempt.
//
// The stretches without a change share the saved game's disk blocks
// (TFileOps::ShareRange) where the file system agrees to; the rest is read
// and written block by block, into room set aside for it first
// (TFileOps::Reserve). PROGRESS hears of the bytes copied. With DIGEST the outcome has the SHA-256
// of the copy as it was read back.
TCopyOutcome WritePatchedCopyTo(TSession& session, const std::string& target,
                                const rt::TProgress& progress = {}, bool digest = false);

// The line that tells of a failed copy, e.g. "Disk is full writing new.dbs"
// (also what the Retry/Cancel prompt shows), "The saved game changed on
// disk since it was loaded; new.dbs was not written" or "The written copy
// did not match the saved game; new.dbs was not written".
std::string DescribeCopyProblem(const TCopyOutcome& outcome, const std::string& source,
                                const std::string& target);

// The name of the copy, made in the current directory.
inline constexpr const char* kCopyName = "new.dbs";

struct TCopyHooks {
    // Shows a message and returns once it is dismissed. Empty = none.
    std::function<void(const std::string& message)> notice;
    // Hears how far the copy has come. Empty = nobody listens.
    rt::TProgress progress;
};

// The editor's copy: WritePatchedCopyTo(SESSION, "new.dbs"). When the saved
// game no longer has the size or the party bytes it had when loaded, nothing
// is written: the notice says so and the program ends with run-time error
// 100. A new.dbs that is not a regular file ends it with 5, a copy that read
// back wrong (and was not retried) with 101. Any other failure that is not
// retried ends the program with its run-time error.
void WritePatchedCopy(TSession& session, const TCopyHooks& hooks);

}  // namespace savegame
