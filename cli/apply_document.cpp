/*
 * Turns a JSON document into a flat list of character, field and new value, refusing the whole
 * document at its first problem. A "differences" key chooses between the two accepted shapes, and
 * both go through the same checks: keys against a closed list, slots and names against the loaded
 * party, values against the field's range. The party is only read here, for its names. The caller
 * gets a list only when all of the document has passed, so a refusal leaves nothing half applied.
 */
#include "cli/apply_document.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <tuple>

#include "cli/apply_input.h"
#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "cli/json_document.h"
#include "savegame/layout.h"

namespace cli {

using namespace savegame;

namespace {

// Never returns, so code after a failed check may rely on the checked value. A top-level
// "characters" that is absent gives the message "characters: missing".
[[noreturn]] void Refuse(const std::string& place, const std::string& problem) {
    throw TCliError(kExitBadChange, place + ": " + problem);
}

// The top level has an empty PLACE, so its keys stand without a leading dot: "" and "old" give
// "old", then "old" and "file" give "old.file".
std::string Join(const std::string& place, const std::string& key) {
    return place.empty() ? key : place + "." + key;
}

std::string Keys(const std::vector<std::string>& keys) {
    std::string list;
    for (const std::string& key : keys) list += (list.empty() ? "" : ", ") + key;
    return list;
}

// Refuses a key of OBJECT at PLACE that is not one of KEYS.
void OnlyKeys(const TJson& object, const std::string& place, const std::vector<std::string>& keys) {
    // An unknown key stops the run instead of being skipped; otherwise a misspelt field would
    // silently keep its old value.
    for (const auto& [key, value] : object.items()) {
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) {
            Refuse(Join(place, Brief(key)), "unknown key (here: " + Keys(keys) + ")");
        }
    }
}

// The member KEY of OBJECT, or null when it is not there.
const TJson* Member(const TJson& object, const std::string& key) {
    // The pointer leads into OBJECT and is good only while the document lives. A key whose value
    // is JSON null still gives a pointer, so it reaches the type check and is refused there.
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

const TJson& Required(const TJson& object, const std::string& place, const std::string& key) {
    const TJson* const member = Member(object, key);
    if (member == nullptr) Refuse(Join(place, key), "missing");
    return *member;
}

// VALUE as a whole number from 0 to MAXIMUM, else nothing.
std::optional<int> InRange(const TJson& value, std::int64_t minimum, std::int64_t maximum) {
    // VALUE must already be known to be an integer; both callers test that first. Unsigned numbers
    // are compared as unsigned, since 18446744073709551615 read as a signed 64-bit number would
    // turn into -1.
    if (value.is_number_unsigned()) {
        const auto given = value.get<std::uint64_t>();
        // The test for a positive minimum comes before the cast: a negative minimum cast to
        // unsigned would become huge and refuse nearly everything.
        if (minimum > 0 && given < static_cast<std::uint64_t>(minimum)) return std::nullopt;
        if (given > static_cast<std::uint64_t>(maximum)) return std::nullopt;
        return static_cast<int>(given);
    }
    // Negative numbers of a parsed document come this way; with a minimum of 0 or 1, -1 gives
    // nothing.
    const auto given = value.get<std::int64_t>();
    if (given < minimum || given > maximum) return std::nullopt;
    return static_cast<int>(given);
}

void CheckString(const TJson& value, const std::string& place) {
    if (!value.is_string()) Refuse(place, BriefValue(value) + " is not a string");
}

void CheckWhole(const TJson& value, const std::string& place) {
    // A number written with a fraction or exponent is refused even when its value is whole: 3.0 is
    // parsed as floating point.
    if (!value.is_number_integer()) Refuse(place, BriefValue(value) + " is not a whole number");
}

// An offset in the file: informative only, but a whole number of 0 or more.
void CheckOffset(const TJson& value, const std::string& place) {
    CheckWhole(value, place);
    // Only signed numbers are read as signed here; a very large unsigned offset would otherwise
    // look negative.
    if (value.is_number_integer() && !value.is_number_unsigned() && value.get<std::int64_t>() < 0) {
        Refuse(place, BriefValue(value) + " is not an offset, 0 or more");
    }
}

// The keys of show --json that tell where the party came from: not used.
void CheckPartyKeys(const TJson& object, const std::string& place) {
    // Each of the three may be absent. When present only its type, and the sign of the offset, is
    // checked; none is compared with the party.
    if (const TJson* file = Member(object, "file")) CheckString(*file, Join(place, "file"));
    if (const TJson* bytes = Member(object, "file_bytes")) {
        CheckString(*bytes, Join(place, "file_bytes"));
    }
    if (const TJson* base = Member(object, "party_offset")) {
        CheckOffset(*base, Join(place, "party_offset"));
    }
}

int Slot(const TJson& given, const std::string& place) {
    // The type is tested before InRange, which reads VALUE as a number without asking. Text,
    // fractions, 0 and PartySize + 1 all end in the same refusal.
    const std::optional<int> slot =
        given.is_number_integer() ? InRange(given, 1, PartySize) : std::nullopt;
    if (!slot) Refuse(place, BriefValue(given) + " is not a character's number, 1 to 6");
    return *slot;
}

void CheckName(const TJson& given, const std::string& place, const TParty& party, int slot) {
    CheckString(given, place);
    // SLOT indexes PartyText from 1 and must have been checked before. The comparison is exact,
    // case included, and keeps values meant for another party or another order of characters from
    // being applied.
    const std::string& name = party.session.PartyText[slot].Name;
    if (given.get_ref<const std::string&>() != name) {
        Refuse(place, BriefValue(given) + " is not character " + std::to_string(slot) +
                          " of the saved game, " + name);
    }
}

// The new value of FIELD, checked against its range.
int FieldValue(const TJson& value, const std::string& place, const TField& field) {
    CheckWhole(value, place);
    // The maximum depends on the field's screen alone, so all fields of a group share one range.
    const int maximum = FieldMaximum(field.screen);
    const std::optional<int> checked = InRange(value, 0, maximum);
    if (!checked)
        Refuse(place, BriefValue(value) + " is out of range 0 to " + std::to_string(maximum));
    return *checked;
}

std::vector<std::string> GroupNames() {
    std::vector<std::string> groups;
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        // Screens count from 1 and the list from 0: the group of screen 3 is at index 2.
        // ReadValues and ReadDifferences both rely on this order.
        groups.emplace_back(ScreenLayout(screen).group);
    }
    return groups;
}

// The fields of one group by their JSON keys, in the layout's order.
std::vector<std::string> FieldKeys(int screen) {
    std::vector<std::string> keys;
    ForEachField([&](const TField& field) {
        if (field.screen == screen) keys.push_back(FieldKey(field));
    });
    return keys;
}

std::optional<TField> FieldOfGroup(int screen, const std::string& key) {
    std::optional<TField> found;
    ForEachField([&](const TField& field) {
        // The screen is part of the match, so a key that belongs to another group is not found.
        if (field.screen == screen && FieldKey(field) == key) found = field;
    });
    return found;
}

// show --json: "values" of one character, by group and field.
void ReadValues(const TJson& values, const std::string& place, int charNo,
                std::vector<TAppliedValue>& applied) {
    if (!values.is_object()) Refuse(place, "not an object of groups");
    const std::vector<std::string> groups = GroupNames();
    OnlyKeys(values, place, groups);
    // Groups are taken in screen order, whatever their order in the document. An absent group or
    // field adds nothing to APPLIED, so a document may give just a few values.
    for (int screen = 1; screen <= ScreenCount; ++screen) {
        const std::string& group = groups[static_cast<std::size_t>(screen - 1)];
        const TJson* const fields = Member(values, group);
        if (fields == nullptr) continue;
        const std::string groupPlace = place + "." + group;
        if (!fields->is_object()) Refuse(groupPlace, "not an object of fields");
        OnlyKeys(*fields, groupPlace, FieldKeys(screen));
        for (const auto& [key, value] : fields->items()) {
            // Safe to dereference: OnlyKeys has just accepted this key from FieldKeys of the same
            // screen.
            const TField field = *FieldOfGroup(screen, key);
            applied.push_back(
                TAppliedValue{charNo, field, FieldValue(value, groupPlace + "." + key, field)});
        }
    }
}

std::vector<TAppliedValue> ReadShown(const TJson& document, const TParty& party) {
    OnlyKeys(document, "", {"file", "file_bytes", "party_offset", "characters"});
    CheckPartyKeys(document, "");
    const TJson& characters = Required(document, "", "characters");
    if (!characters.is_array()) Refuse("characters", "not an array");
    std::vector<TAppliedValue> applied;
    // One element more than the party, because slots index it from 1.
    std::vector<bool> seen(PartySize + 1, false);
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const std::string place = "characters[" + std::to_string(i) + "]";
        const TJson& character = characters[i];
        if (!character.is_object()) Refuse(place, "not an object");
        OnlyKeys(character, place, {"slot", "name", "offset", "values"});
        // Without a "slot" the position decides: characters[2] is character 3. A given slot
        // replaces that.
        int slot = static_cast<int>(i) + 1;
        if (const TJson* given = Member(character, "slot")) slot = Slot(*given, place + ".slot");
        // Only a slot taken from the position can be too large, as in a seventh entry without
        // "slot". This must come before SEEN is indexed.
        if (slot > PartySize) Refuse(place, "the saved game has six characters");
        // Given and positional slots share this test: if characters[0] says slot 2 and
        // characters[1] says none, the second is refused as 2 given twice.
        if (seen[static_cast<std::size_t>(slot)]) {
            Refuse(place + ".slot", std::to_string(slot) + " is given twice");
        }
        seen[static_cast<std::size_t>(slot)] = true;
        if (const TJson* name = Member(character, "name")) {
            CheckName(*name, place + ".name", party, slot);
        }
        if (const TJson* offset = Member(character, "offset")) {
            CheckOffset(*offset, place + ".offset");
        }
        if (const TJson* values = Member(character, "values")) {
            ReadValues(*values, place + ".values", slot, applied);
        }
    }
    return applied;
}

// diff --json: each entry of "differences" gives its "new" value.
std::vector<TAppliedValue> ReadDifferences(const TJson& document, const TParty& party) {
    OnlyKeys(document, "", {"old", "new", "differences"});
    for (const char* side : {"old", "new"}) {
        const TJson* const partyKeys = Member(document, side);
        if (partyKeys == nullptr) continue;
        if (!partyKeys->is_object()) Refuse(side, "not an object");
        OnlyKeys(*partyKeys, side, {"file", "file_bytes", "party_offset"});
        CheckPartyKeys(*partyKeys, side);
    }
    const TJson& differences = Required(document, "", "differences");
    if (!differences.is_array()) Refuse("differences", "not an array");
    const std::vector<std::string> groups = GroupNames();
    std::vector<TAppliedValue> applied;
    // Where each character's field was first given.
    std::map<std::tuple<int, int, int>, std::size_t> given;
    for (std::size_t i = 0; i < differences.size(); ++i) {
        const std::string place = "differences[" + std::to_string(i) + "]";
        const TJson& entry = differences[i];
        if (!entry.is_object()) Refuse(place, "not an object");
        OnlyKeys(entry, place, {"slot", "name", "group", "field", "label", "offset", "old", "new"});
        const int slot = Slot(Required(entry, place, "slot"), place + ".slot");
        if (const TJson* name = Member(entry, "name")) {
            CheckName(*name, place + ".name", party, slot);
        }
        const TJson& group = Required(entry, place, "group");
        CheckString(group, place + ".group");
        const auto screen = std::find(groups.begin(), groups.end(), group.get<std::string>());
        if (screen == groups.end()) {
            Refuse(place + ".group",
                   BriefValue(group) + " is not a group (here: " + Keys(groups) + ")");
        }
        // The position in GROUPS gives back the screen number: index 0 is screen 1.
        const int screenNo = static_cast<int>(screen - groups.begin()) + 1;
        const TJson& key = Required(entry, place, "field");
        CheckString(key, place + ".field");
        const std::optional<TField> field = FieldOfGroup(screenNo, key.get<std::string>());
        if (!field) {
            Refuse(place + ".field", BriefValue(key) + " is not a field of " + *screen +
                                         " (here: " + Keys(FieldKeys(screenNo)) + ")");
        }
        if (const TJson* label = Member(entry, "label")) CheckString(*label, place + ".label");
        if (const TJson* offset = Member(entry, "offset")) CheckOffset(*offset, place + ".offset");
        // The old value is checked for its type only and not compared with what the party holds
        // now.
        if (const TJson* old = Member(entry, "old")) CheckWhole(*old, place + ".old");
        const int value = FieldValue(Required(entry, place, "new"), place + ".new", *field);
        // A failed try_emplace leaves the first entry's index in place, which the message needs:
        // if entries 1 and 4 name the same field of one character, differences[4] is refused with
        // "also differences[1]".
        const auto [first, added] = given.try_emplace({slot, field->screen, field->k}, i);
        if (!added) {
            Refuse(place, "character " + std::to_string(slot) + "'s " + *screen + "." +
                              key.get<std::string>() + " is given twice (also differences[" +
                              std::to_string(first->second) + "])");
        }
        applied.push_back(TAppliedValue{slot, *field, value});
    }
    return applied;
}

}  // namespace

std::vector<TAppliedValue> AppliedValues(const TJson& document, const TParty& party) {
    if (!document.is_object()) {
        Refuse("the input", "not a JSON object as show --json or diff --json prints");
    }
    // With both "differences" and "characters" present the first decides, and "characters" is then
    // refused as unknown. An empty object goes to ReadShown and is refused for its missing
    // "characters".
    return document.contains("differences") ? ReadDifferences(document, party)
                                            : ReadShown(document, party);
}

std::vector<TAppliedValue> AppliedValues(std::string_view bytes, const std::string& where,
                                         const TParty& party) {
    // Decoding comes before parsing, and both get WHERE; later refusals name the place inside the
    // document instead. The parsed document lives until this call ends, as long as the pointers
    // from Member are used.
    return AppliedValues(ReadJsonDocument(DecodeApplyInput(bytes, where), where), party);
}

}  // namespace cli
