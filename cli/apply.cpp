#include <iostream>
#include <iterator>
#include <limits>
#include <map>
#include <sstream>
#include <vector>

#include "cli/change_line.h"
#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/party_json.h"
#include "cli/pending_changes.h"
#include "cli/shown_name.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savegame/layout.h"

namespace cli {

using namespace savegame;

namespace {

// A value of the input that differs from the saved game's, or not.
struct TApplied {
    int charNo;
    TField field;
    int value;
};

[[noreturn]] void Refuse(const std::string& place, const std::string& problem) {
    throw TCliError(kExitBadChange, place + ": " + problem);
}

std::string Keys(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
    return list;
}

// Refuses a key of OBJECT at PLACE that is not one of KEYS.
void OnlyKeys(const TJson& object, const std::string& place, const std::vector<std::string>& keys) {
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            Refuse(place + (place.empty() ? "" : ".") + key,
                   "unknown key (here: " + Keys(keys) + ")");
        }
    }
}

std::string ReadInput(const std::string& input) {
    // Through the one door: on Windows the name reaches the system as UTF-16.
    constexpr std::size_t kWhole = std::numeric_limits<std::size_t>::max() - 1;
    std::string bytes;
    const int r = input == "-" ? rt::ReadStandardInput(kWhole, bytes)
                               : rt::ReadWholeFile(input, kWhole, bytes);
    if (r < 0) {
        throw TCliError(kExitNoInput,
                        (input == "-" ? std::string("standard input") : Shown(input)) +
                            ": cannot be read: " + rt::DescribeErrno(-r));
    }
    return bytes;
}

TJson ParseInput(const std::string& input) {
    try {
        return TJson::parse(ReadInput(input));
    } catch (const TJson::parse_error& e) {
        // Without the library's "[json.exception.parse_error.101] ".
        std::string what = e.what();
        what.erase(0, what.find("] ") == std::string::npos ? 0 : what.find("] ") + 2);
        throw TCliError(kExitBadChange,
                        (input == "-" ? "standard input" : input) + ": not JSON: " + what);
    }
}

// The fields of one group by their JSON keys.
std::map<std::string, TField> GroupFields(int screen) {
    std::map<std::string, TField> fields;
    ForEachField([&](const TField& field) {
        if (field.screen == screen) fields.emplace(FieldKey(field), field);
    });
    return fields;
}

void ReadValues(const TJson& values, const std::string& place, int charNo,
                std::vector<TApplied>& applied) {
    if (!values.is_object()) Refuse(place, "not an object of groups");
    std::vector<std::string> groups;
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        groups.emplace_back(ScreenLayout(screen).group);
    }
    OnlyKeys(values, place, groups);
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        const std::string group = groups[static_cast<std::size_t>(screen - 1)];
        if (!values.contains(group)) continue;
        const TJson& fields = values[group];
        const std::string groupPlace = place + "." + group;
        if (!fields.is_object()) Refuse(groupPlace, "not an object of fields");
        const std::map<std::string, TField> known = GroupFields(screen);
        std::vector<std::string> keys;
        ForEachField([&](const TField& field) {
            if (field.screen == screen) keys.push_back(FieldKey(field));
        });
        OnlyKeys(fields, groupPlace, keys);
        for (const auto& [key, value] : fields.items()) {
            const std::string at = groupPlace + "." + key;
            const int maximum = FieldMaximum(screen);
            if (!value.is_number_integer()) Refuse(at, value.dump() + " is not a whole number");
            const bool inRange =
                value.is_number_unsigned()
                    ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(maximum)
                    : value.get<std::int64_t>() >= 0 && value.get<std::int64_t>() <= maximum;
            if (!inRange) {
                Refuse(at, value.dump() + " is out of range 0 to " + std::to_string(maximum));
            }
            applied.push_back(TApplied{charNo, known.at(key), value.get<int>()});
        }
    }
}

// Every value of DOCUMENT, checked against PARTY; throws TCliError
// (kExitBadChange) naming the place of the first fault.
std::vector<TApplied> ReadDocument(const TJson& document, const TParty& party) {
    if (!document.is_object()) Refuse("the input", "not a JSON object as show --json prints");
    OnlyKeys(document, "", {"file", "file_bytes", "party_offset", "characters"});
    if (!document.contains("characters")) Refuse("characters", "missing");
    const TJson& characters = document["characters"];
    if (!characters.is_array()) Refuse("characters", "not an array");
    std::vector<TApplied> applied;
    std::vector<bool> seen(PartySize + 1, false);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string place = "characters[" + std::to_string(i) + "]";
        const TJson& character = characters[i];
        if (!character.is_object()) Refuse(place, "not an object");
        OnlyKeys(character, place, {"slot", "name", "offset", "values"});
        int slot = static_cast<int>(i) + 1;
        if (character.contains("slot")) {
            const TJson& given = character["slot"];
            if (!given.is_number_integer() || given.get<std::int64_t>() < 1 ||
                given.get<std::int64_t>() > PartySize) {
                Refuse(place + ".slot", given.dump() + " is not a character's number, 1 to 6");
            }
            slot = given.get<int>();
        }
        if (slot > PartySize) Refuse(place, "the saved game has six characters");
        if (seen[static_cast<std::size_t>(slot)]) {
            Refuse(place + ".slot", std::to_string(slot) + " is given twice");
        }
        seen[static_cast<std::size_t>(slot)] = true;
        const std::string& name = party.session.PartyText[slot].Name;
        if (character.contains("name") && character["name"] != name) {
            Refuse(place + ".name", character["name"].dump() + " is not character " +
                                        std::to_string(slot) + " of the saved game, " + name);
        }
        if (character.contains("values")) {
            ReadValues(character["values"], place + ".values", slot, applied);
        }
    }
    return applied;
}

}  // namespace

int RunApply(const TApplyOptions& options) {
    CheckOutputName(options.output);
    const TJson document = ParseInput(options.input);
    TParty party = ReadParty(options.path, options.name);
    const std::vector<TApplied> applied = ReadDocument(document, party);
    TPendingChanges pending(party);
    for (const TApplied& value : applied) {
        const int before = pending.Change(value.charNo, value.field, value.value);
        if (before != value.value) {
            std::cout << ChangeLine(party, value.charNo, value.field, before, value.value) << '\n';
        }
    }
    pending.Write(options.output, options.dryRun);
    return kExitOk;
}

}  // namespace cli
