/*
 * Collects changed values by their offset in the file and turns them into the session's change
 * list when Write is called. Change can be called repeatedly for one value: the first call records
 * the file's byte, later ones replace just the new value. Write then drops what ended up as it
 * began, and reports or makes the copy.
 */
#include "cli/pending_changes.h"

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/receipt.h"
#include "cli/shown_name.h"
#include "cli/standard_output.h"
#include "cli/write_copy.h"
#include "runtime/file_system.h"

namespace cli {

using namespace savegame;

namespace {

std::string Count(std::size_t changes) {
    return std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

}  // namespace

void CheckOutputName(const std::string& output) {
    const std::string file = rt::SplitName(output).last;
    if (file.empty() || file == "." || file == "..") {
        throw TCliError(kExitUsage, "-o " + output + ": names no file");
    }
}

int TPendingChanges::Change(int charNo, const TField& field, int value) {
    // The byte as loaded, which try_emplace stores at the first change alone. With 10 in the file,
    // a change to 20 returns 10, and one back to 10 returns 20 and leaves an entry that Write
    // skips.
    const std::uint8_t loaded = party_.Value(charNo, field.screen, field.k);
    const auto entry = pending_
                           .try_emplace(party_.Offset(charNo, field.screen, field.k),
                                        TPending{loaded, loaded, charNo, field})
                           .first;
    const int before = entry->second.value;
    // VALUE must be within 0 to 255 by now, as the cast keeps the low byte.
    entry->second.value = static_cast<std::uint8_t>(value);
    return before;
}

void TPendingChanges::Write(const std::string& output, bool dryRun, bool json) {
    // The values that end up different are the session's changes.
    TChangeList& patch = party_.session.Changes;
    TReceipt receipt(party_, output, dryRun);
    for (const auto& [offset, entry] : pending_) {
        if (entry.value == entry.original) continue;
        patch.Insert(TChange{offset, entry.value});
        receipt.AddChange(entry.charNo, entry.field, entry.original, entry.value);
    }
    // After the rewind, AtEnd holds just when the list is empty, which the branches below use as
    // "no change".
    patch.Rewind();
    if (json) {
        if (!patch.AtEnd() && !dryRun) {
            receipt.Written(party_.session.SaveFile.FileSize(),
                            WriteCopy(party_.session, output, true));
        }
        receipt.Print();
    } else if (patch.AtEnd()) {
        Out() << "no change, nothing written\n";
    } else if (dryRun) {
        Out() << "dry run, nothing written: " << Count(patch.Count()) << '\n';
    } else {
        const std::size_t written = patch.Count();
        WriteCopy(party_.session, output);
        Out() << "wrote " << Shown(output) << ": " << Count(written) << ", verified\n";
    }
}

}  // namespace cli
