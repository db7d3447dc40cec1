/*
 * Carries out the set subcommand. Arguments are parsed, the output name checked, the party read
 * and the characters resolved before the first line is printed, so a mistake in a late argument
 * doesn't leave half a report.
 */
#include "cli/change_argument.h"
#include "cli/change_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/pending_changes.h"
#include "cli/standard_output.h"
#include "savegame/party_table.h"

namespace cli {

using namespace savegame;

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
        // With 10 in the file, changes to 12 and then 15 report 10 to 12 and 12 to 15.
        const int current = pending.Change(characters[i], changes[i].field, wanted);
        // With JSON the receipt printed by Write is the whole output.
        if (options.json) continue;
        Out() << ChangeLine(party, characters[i], changes[i].field, current, wanted,
                            current == wanted ? "unchanged" : "")
              << '\n';
    }
    pending.Write(options.output, options.dryRun, options.json);
    return kExitOk;
}

}  // namespace cli
