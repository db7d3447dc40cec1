/*
 * Compares the parties found under one name in two saved games and reports each differing value,
 * as text lines or as one JSON document. Both forms are gathered in a single pass and printed
 * after it.
 */
#include "cli/change_line.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/party_json.h"
#include "cli/standard_output.h"
#include "savegame/layout.h"

namespace cli {

int RunDiff(const std::string& oldPath, const std::string& newPath, const std::string& name,
            bool json) {
    const TParty before = ReadParty(oldPath, name);
    const TParty after = ReadParty(newPath, name);
    TJson differences = TJson::array();
    std::vector<std::string> lines;
    // Values are paired by the character's number, not by name, so characters that changed places
    // show up wherever their values differ.
    for (int c = 1; c <= savegame::PartySize; ++c) {
        ForEachField([&](const TField& field) {
            const int oldValue = before.Value(c, field.screen, field.k);
            const int newValue = after.Value(c, field.screen, field.k);
            if (oldValue == newValue) return;
            lines.push_back(ChangeLine(after, c, field, oldValue, newValue));
            TJson entry = FieldJson(after, c, field);
            entry["old"] = oldValue;
            entry["new"] = newValue;
            differences.push_back(entry);
        });
    }
    if (json) {
        const TJson document{
            {"old", PartyJson(before)}, {"new", PartyJson(after)}, {"differences", differences}};
        Out() << document.dump(2) << '\n';
    } else {
        for (const std::string& line : lines) Out() << line << '\n';
    }
    // The lines are collected for JSON output too, because the exit code rests on them.
    return lines.empty() ? kExitOk : kExitDiffer;
}

}  // namespace cli
