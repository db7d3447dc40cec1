#include <iostream>

#include "cli/change_argument.h"
#include "cli/change_line.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/pending_changes.h"
#include "cli/write_copy.h"
#include "savegame/party_table.h"
#include "savegame/patched_copy.h"

namespace cli {

using namespace savegame;

std::string WriteCopy(TSession& session, const std::string& target, bool digest) {
    const TCopyOutcome outcome = WritePatchedCopyTo(session, target, {}, digest);
    if (!outcome.ok) {
        throw TCliError(kExitWrite, DescribeCopyProblem(outcome, session.SaveFileName, target));
    }
    return outcome.sha256;
}

int RunSet(const TSetOptions& options) {
    std::vector<TChangeArgument> changes;
    for (const std::string& argument : options.changes) changes.push_back(ParseChange(argument));
    CheckOutputName(options.output);
    TParty party = ReadParty(options.path, options.name);
    std::vector<int> characters;
    for (const TChangeArgument& change : changes) {
        characters.push_back(ResolveCharacter(change, party));
    }
    // Later changes of the same value see the earlier ones.
    TPendingChanges pending(party);
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const int wanted = changes[i].value;
        const int current = pending.Change(characters[i], changes[i].field, wanted);
        if (options.json) continue;
        std::cout << ChangeLine(party, characters[i], changes[i].field, current, wanted,
                                current == wanted ? "unchanged" : "")
                  << '\n';
    }
    pending.Write(options.output, options.dryRun, options.json);
    return kExitOk;
}

}  // namespace cli
