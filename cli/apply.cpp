#include <vector>

#include "cli/apply_document.h"
#include "cli/apply_input.h"
#include "cli/change_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/pending_changes.h"
#include "cli/standard_output.h"

namespace cli {

int RunApply(const TApplyOptions& options) {
    CheckOutputName(options.output);
    // A missing saved game is reported before a terminal on standard input
    // is waited for; the party is opened after the input is read, so that
    // with standard input closed its descriptor is not taken for the input.
    CheckSavedGame(options.path);
    const std::string input = ReadApplyInput(options.input);
    TParty party = ReadParty(options.path, options.name);
    const std::vector<TAppliedValue> applied =
        AppliedValues(input, InputName(options.input), party);
    TPendingChanges pending(party);
    for (const TAppliedValue& value : applied) {
        const int before = pending.Change(value.charNo, value.field, value.value);
        if (before != value.value && !options.json) {
            Out() << ChangeLine(party, value.charNo, value.field, before, value.value) << '\n';
        }
    }
    pending.Write(options.output, options.dryRun, options.json);
    return kExitOk;
}

}  // namespace cli
