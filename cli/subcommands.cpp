/*
 * Holds the table that describes each subcommand and the small adapters that run them. A parsed
 * command line arrives as a TGiven, keyed by the argument names the table declares; an entry's
 * adapter reads its values by those same names and, but for help, passes them to a Run function.
 * FindSubcommand looks an entry up by its exact name, and RefuseMistypedCommand throws a usage
 * error when a word is close to one. The table lasts as long as the program, so pointers and spans
 * into it stay valid.
 */
#include "cli/subcommands.h"

#include <optional>

#include "cli/cli_error.h"
#include "cli/commands.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"
#include "cli/suggestion.h"

namespace cli {

namespace {

using EKind = TArgument::EKind;
using ECompletes = TArgument::ECompletes;

// The name is a parameter because TGiven keeps values by argument name: diff takes two saved
// games, which need a key each, and declares them as OLD and NEW.
constexpr TArgument SaveGame(std::string_view name = "SAVEGAME") {
    return {EKind::Word, name, "the saved game", true, {}, {}, ECompletes::SaveGame};
}
constexpr TArgument kName{
    EKind::Word, "NAME",          "the first character's name (case ignored)", true, {},
    {},          ECompletes::Name};
constexpr TArgument kJson{EKind::Flag, "--json", "print one JSON document"};
// The two strings after false are the fallback and the value's name: without -o the value is
// new.dbs, and FILE is what usage calls it.
constexpr TArgument kOutput{EKind::Value, "-o",      "write FILE, not new.dbs (may be SAVEGAME)",
                            false,        "new.dbs", "FILE"};
constexpr TArgument kDryRun{EKind::Flag, "--dry-run", "print the changes, write nothing"};
// Has the same name as kJson with another help text, so given.Flag("--json") reads either; a
// subcommand lists at most one of the two.
constexpr TArgument kReceipt{EKind::Flag, "--json", "print one JSON document: the receipt"};

// The arguments of each subcommand, in the order its help lists them.
constexpr TArgument kPartiesArguments[] = {SaveGame()};
constexpr TArgument kShowArguments[] = {SaveGame(), kName, kJson};
// CHANGE is of kind Words and takes the rest of the positional arguments, so no positional one may
// follow it; the options after it are known by their names.
constexpr TArgument kSetArguments[] = {SaveGame(),
                                       kName,
                                       {EKind::Words,
                                        "CHANGE",
                                        "CHARACTER.FIELD=VALUE (see partyedit --help)",
                                        true,
                                        {},
                                        {},
                                        ECompletes::Change},
                                       kOutput,
                                       kDryRun,
                                       kReceipt};
// FILE is optional with the fallback "-", so leaving it out and typing "-" mean the same to
// RunApply.
constexpr TArgument kApplyArguments[] = {SaveGame(),
                                         kName,
                                         {EKind::Word,
                                          "FILE",
                                          "the JSON, edited; - or none: standard input",
                                          false,
                                          "-",
                                          {},
                                          ECompletes::File},
                                         kOutput,
                                         kDryRun,
                                         kReceipt};
constexpr TArgument kDiffArguments[] = {SaveGame("OLD"), SaveGame("NEW"), kName, kJson};
constexpr TArgument kFieldsArguments[] = {kJson};
constexpr TArgument kHelpArguments[] = {
    {EKind::Word, "COMMAND", "a subcommand", false, {}, {}, ECompletes::Command}};

int KeepCode(int code) { return code; }

// The name asked for must be spelled as in the argument list: TGiven answers an unknown name with
// an empty string, not with an error.
int Parties(const TGiven& given, const THelpFn&) { return RunParties(given.Word("SAVEGAME")); }

int Show(const TGiven& given, const THelpFn&) {
    return RunShow(given.Word("SAVEGAME"), given.Word("NAME"), given.Flag("--json"));
}

// Shared by set and apply, whose argument lists both hold these five names. The braces fill
// TWriteOptions by position, so two values of the same type could be swapped without a compile
// error.
TWriteOptions WriteOptions(const TGiven& given) {
    return {given.Word("SAVEGAME"), given.Word("NAME"), given.Word("-o"), given.Flag("--dry-run"),
            given.Flag("--json")};
}

int Set(const TGiven& given, const THelpFn&) {
    return RunSet({WriteOptions(given), given.Words("CHANGE")});
}

int Apply(const TGiven& given, const THelpFn&) {
    return RunApply({WriteOptions(given), given.Word("FILE")});
}

int Diff(const TGiven& given, const THelpFn&) {
    return RunDiff(given.Word("OLD"), given.Word("NEW"), given.Word("NAME"), given.Flag("--json"));
}

// Drops the code it is given: diff's exit 1 already means that values differ, so a failure must
// not surface with a code of its own.
int DiffTrouble(int) { return kExitDiffTrouble; }

int Fields(const TGiven& given, const THelpFn&) { return RunFields(given.Flag("--json")); }

int Help(const TGiven& given, const THelpFn& helpOf) {
    const std::string& topic = given.Word("COMMAND");
    // An empty topic asks for the whole help and skips this check. For "shwo", one swap away from
    // "show", RefuseMistypedCommand throws with the suggestion; it returns when no name is close,
    // and the plain refusal below is thrown instead.
    if (!topic.empty() && FindSubcommand(topic) == nullptr) {
        RefuseMistypedCommand(topic);
        throw TCliError(kExitUsage, "'" + topic + "' is not a command");
    }
    Out() << helpOf(topic);
    return kExitOk;
}

// The order is visible to users: it is the order of Subcommands() and so of what is generated from
// it. Fields are filled by position, ending with the argument list, the adapter and the mapping of
// failure codes.
constexpr TSubcommand kSubcommands[] = {
    {"parties", "where parties stand, with their six names", "SAVEGAME",
     "partyedit parties party.dbs",
     "  partyedit parties party.dbs\n"
     "      every place where a party stands: its offset and the six names\n",
     kPartiesArguments, Parties, KeepCode},
    {"show", "the values of the six characters, with their labels", "SAVEGAME NAME [--json]",
     "partyedit show party.dbs MIRELDA --json",
     "  partyedit show party.dbs mirelda --json\n"
     "      the 51 values of each character, by screen and label\n",
     kShowArguments, Show, KeepCode},
    {"set", "change values and write the patched copy",
     "SAVEGAME NAME CHANGE... [-o FILE] [--dry-run] [--json]",
     "partyedit set party.dbs MIRELDA 1.Strength=18 tobran.SnakeSpeed=40 6.lore.9=7",
     "  partyedit set party.dbs MIRELDA 1.Strength=18 tobran.SnakeSpeed=40 6.lore.9=7\n"
     "      CHANGE is CHARACTER.FIELD=VALUE: CHARACTER 1 to 6 or a name (case\n"
     "      ignored); FIELD a label without its number, case and blanks ignored\n"
     "      (Strength, SnakeSpeed), ItemK, or GROUP.K (attributes.1, lore.9; the\n"
     "      groups items, attributes, weapon, general, special, lore). Every\n"
     "      number may have leading zeros (01.Item03=007). A name that several\n"
     "      characters have is refused: give the number. It checks every change\n"
     "      against its range (0-255 items, 0-20 attributes, 0-100 skills),\n"
     "      prints each as  NAME Label: old -> new (offset N)  and writes new.dbs\n",
     kSetArguments, Set, KeepCode},
    {"apply", "write the values of a show --json or diff --json document",
     "SAVEGAME NAME [FILE|-] [-o FILE] [--dry-run] [--json]",
     "partyedit apply party.dbs MIRELDA edited.json --dry-run",
     "  partyedit show party.dbs mirelda --json |\n"
     "    jq '.characters[0].values.Attributes.Strength = 18' |\n"
     "    partyedit apply party.dbs mirelda -\n"
     "      writes every value of the JSON that differs from the saved game, with\n"
     "      set's checks and report; a value out of range, an unknown key, a name\n"
     "      that is not the saved game's, JSON that does not parse or input over\n"
     "      4 MiB is refused (exit 65) naming its place, and nothing is written\n"
     "  partyedit diff old.dbs new.dbs MIRELDA --json |\n"
     "    partyedit apply other.dbs MIRELDA -\n"
     "      sets each difference's new value: what changed between two saved\n"
     "      games, replayed on another saved game of the same party\n",
     kApplyArguments, Apply, KeepCode},
    {"diff", "the values that differ between two saved games", "OLD NEW NAME [--json]",
     "partyedit diff party.dbs new.dbs MIRELDA",
     "  partyedit diff party.dbs new.dbs MIRELDA\n"
     "      the values that differ; exit 0 when none do, 1 when some do, 2 on\n"
     "      trouble (no party, an unreadable file, bad arguments), as diff(1)\n",
     kDiffArguments, Diff, DiffTrouble},
    {"fields", "every FIELD set takes: group, screen, label, offset, range", "[--json]",
     "partyedit fields --json",
     "  partyedit fields\n"
     "      every FIELD that set takes (partyedit fields --json: as JSON), with\n"
     "      its group, screen, label, offset in a character's block and range\n",
     kFieldsArguments, Fields, KeepCode},
    {"help", "this help, or the help of one COMMAND", "[COMMAND] | --help | --version",
     "partyedit help set",
     "  partyedit help set\n"
     "      the help of one subcommand, as partyedit set --help prints it\n",
     kHelpArguments, Help, KeepCode},
};

}  // namespace

// An absent name gives a reference to one shared empty string. A found value is a reference into
// this object's map, so it must not outlive the TGiven. std::less<> in the map lets find take the
// string_view without building a key.
const std::string& TGiven::Word(std::string_view name) const {
    static const std::string kNone;
    const auto found = words.find(name);
    return found == words.end() ? kNone : found->second;
}

const std::vector<std::string>& TGiven::Words(std::string_view name) const {
    static const std::vector<std::string> kNone;
    const auto found = lists.find(name);
    return found == lists.end() ? kNone : found->second;
}

// A flag stored as false reads the same as one never stored.
bool TGiven::Flag(std::string_view name) const {
    const auto found = flags.find(name);
    return found != flags.end() && found->second;
}

std::span<const TSubcommand> Subcommands() { return kSubcommands; }

const TSubcommand* FindSubcommand(std::string_view name) {
    for (const TSubcommand& command : kSubcommands) {
        if (command.name == name) return &command;
    }
    return nullptr;
}

// Returns normally when no name is close enough, and also when WORD is itself a subcommand, since
// ClosestWord gives nothing then; the caller has to go on with its own handling.
void RefuseMistypedCommand(std::string_view word) {
    std::vector<std::string> names;
    for (const TSubcommand& command : kSubcommands) names.emplace_back(command.name);
    if (const std::optional<std::string> meant = ClosestWord(std::string(word), names)) {
        throw TCliError(kExitUsage, "'" + std::string(word) + "' is not a command; did you mean '" +
                                        *meant + "'?");
    }
}

}  // namespace cli
