#include <filesystem>
#include <iostream>
#include <map>

#include "cli/change_argument.h"
#include "cli/change_line.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/shown_name.h"
#include "cli/write_copy.h"
#include "savegame/party_table.h"
#include "savegame/patched_copy.h"

namespace cli {

using namespace savegame;

namespace {

std::string Count(std::size_t changes) {
    return std::to_string(changes) + (changes == 1 ? " change" : " changes");
}

// A value named by the changes: the byte in the file and the one it becomes.
struct TPending {
    explicit TPending(std::uint8_t byte) : original(byte), value(byte) {}
    std::uint8_t original;
    std::uint8_t value;
};

}  // namespace

void WriteCopy(TSession& session, const std::string& target) {
    const TCopyOutcome outcome = WritePatchedCopyTo(session, target);
    if (!outcome.ok) {
        throw TCliError(kExitWrite, DescribeCopyProblem(outcome, session.SaveFileName, target));
    }
}

int RunSet(const TSetOptions& options) {
    std::vector<TChangeArgument> changes;
    for (const std::string& argument : options.changes) changes.push_back(ParseChange(argument));
    const std::filesystem::path target(options.output);
    const std::string file = target.filename().string();
    if (file.empty() || file == "." || file == "..") {
        throw TCliError(kExitUsage, "-o " + options.output + ": names no file");
    }
    TParty party = ReadParty(options.path, options.name);
    std::vector<int> characters;
    for (const TChangeArgument& change : changes) {
        characters.push_back(ResolveCharacter(change, party));
    }

    // Later changes of the same value see the earlier ones.
    std::map<std::int32_t, TPending> pending;
    for (std::size_t i = 0; i < changes.size(); ++i) {
        const TField& field = changes[i].field;
        const int c = characters[i];
        const std::int32_t offset = party.Offset(c, field.screen, field.k);
        const auto entry = pending.try_emplace(offset, party.Value(c, field.screen, field.k)).first;
        const int current = entry->second.value;
        const int wanted = changes[i].value;
        std::cout << ChangeLine(party, c, field, current, wanted,
                                current == wanted ? "unchanged" : "")
                  << '\n';
        entry->second.value = static_cast<std::uint8_t>(wanted);
    }
    // The values that end up different are the session's changes.
    TChangeList& patch = party.session.Changes;
    for (const auto& [offset, entry] : pending) {
        if (entry.value != entry.original) patch.Insert(TChange{offset, entry.value});
    }

    if (patch.AtEnd()) {
        std::cout << "no change, nothing written\n";
    } else if (options.dryRun) {
        std::cout << "dry run, nothing written: " << Count(patch.Count()) << '\n';
    } else {
        const std::size_t written = patch.Count();
        WriteCopy(party.session, options.output);
        std::cout << "wrote " << Shown(options.output) << ": " << Count(written) << '\n';
    }
    return kExitOk;
}

}  // namespace cli
