/*
 * Turns one argument of set into a character, a field and a value in two steps. The first needs no
 * saved game: it splits the text, looks up the field and checks the value's range, but keeps the
 * character as typed. The second matches that text against a party, as a number first and then as
 * a name, and words its messages from the argument and field name the first step kept.
 */
#include "cli/change_argument.h"

#include <algorithm>
#include <optional>
#include <vector>

#include "cli/cli_error.h"
#include "cli/exit_status.h"
#include "savegame/layout.h"
#include "savegame/party_loader.h"
#include "text/decimal.h"

namespace cli {

using namespace savegame;

namespace {

[[noreturn]] void Fail(std::string_view argument, const std::string& problem) {
    throw TCliError(kExitBadChange, std::string(argument) + ": " + problem);
}

}  // namespace

TChangeArgument ParseChange(std::string_view argument) {
    const std::size_t equals = argument.find('=');
    const std::size_t dot = argument.find('.');
    // The first dot must stand before the first equals sign; a later dot belongs to the field.
    // "1.attributes.1=15" splits into "1", "attributes.1" and "15", while "Strength=1.5" is
    // refused because its only dot is in the value.
    if (equals == std::string_view::npos || dot == std::string_view::npos || dot > equals) {
        Fail(argument, "not CHARACTER.FIELD=VALUE (e.g. 1.Strength=15)");
    }
    TChangeArgument change;
    change.argument = std::string(argument);
    change.character = std::string(argument.substr(0, dot));
    const std::string_view fieldName = argument.substr(dot + 1, equals - dot - 1);
    change.fieldName = std::string(fieldName);
    const std::optional<TField> field = FindField(fieldName);
    if (!field) {
        Fail(argument, "no field \"" + std::string(fieldName) +
                           "\" (a label such as Strength or SnakeSpeed, Item1 to Item10, "
                           "or GROUP.K such as attributes.1 or lore.9)");
    }
    change.field = *field;
    const int maximum = FieldMaximum(field->screen);
    // Read as the screens' fields read it.
    const std::optional<long long> value = decimal::Parse(argument.substr(equals + 1), false);
    // Compared as long long, before the cast below, so that a huge number cannot wrap into the
    // field's range.
    if (!value || *value > maximum) {
        Fail(argument,
             FieldTitle(*field) + " takes a whole number from 0 to " + std::to_string(maximum));
    }
    change.value = static_cast<int>(*value);
    return change;
}

namespace {

// A number counts from the party's first character, which NAME was meant to
// be; given a later character's name, the number could mean either, so the
// forms that say which are named.
[[noreturn]] void FailNumberFromLaterName(const TChangeArgument& change, int number,
                                          const TParty& party) {
    const TSession& session = party.session;
    const auto& text = session.PartyText;
    // Keeps the equals sign, so the suggested forms can be put together by appending it.
    const std::string value = change.argument.substr(change.argument.find('='));
    std::string problem =
        "a number counts from the first character, and " + NamedCharNote(session) + ": ";
    // The number as counted from the named character: with NamedChar 3, number 2 means character 2
    // + 3 - 1 = 4. Number 5 would give 7, past the end of the party, so only the first reading is
    // offered then.
    const int meant = number + session.NamedChar - 1;
    if (meant > PartySize) {
        problem += "give " + text[1].Name + " as NAME and the character's number (1 to 6)";
    } else {
        problem += "give " + text[1].Name + " as NAME and " + std::to_string(meant) + "." +
                   change.fieldName + value;
        std::string name = text[meant].Name;
        // The character itself is counted too, so 1 means that the name is unique.
        const auto same = std::count_if(text.begin(), text.end(),
                                        [&](const TCharText& other) { return other.Name == name; });
        // A name that several characters have names none of them.
        if (same == 1) {
            // The lower-case form can be typed back as shown, since ResolveCharacter raises a name
            // to upper case before comparing.
            for (char& c : name) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
            problem += ", or write " + name + "." + change.fieldName + value;
        }
    }
    Fail(change.argument, problem);
}

}  // namespace

int ResolveCharacter(const TChangeArgument& change, const TParty& party) {
    const auto& text = party.session.PartyText;
    if (const std::optional<int> number = WholeNumber(change.character)) {
        // A number out of range is not refused here: it goes on to the names, so a character
        // called "77" can still be found.
        if (*number >= 1 && *number <= PartySize) {
            if (party.session.NamedChar != 1) FailNumberFromLaterName(change, *number, party);
            return *number;
        }
    }
    std::string upper = change.character;
    UpcaseStr(upper);
    std::vector<int> named;
    std::string names;
    for (int c = 1; c <= PartySize; ++c) {
        // Only the typed name is raised to upper case, so a match relies on the party's names
        // being stored that way.
        if (upper == text[c].Name) named.push_back(c);
        names += " " + text[c].Name;
    }
    if (named.size() == 1) return named.front();
    if (named.empty()) {
        Fail(change.argument,
             "no character \"" + change.character + "\" (1 to 6, or one of:" + names + ")");
    }
    // "2 and 5", "2.Strength or 5.Strength"
    std::string slots;
    std::string uses;
    for (std::size_t i = 0; i < named.size(); ++i) {
        // Null marks the last of several, which takes "and" or "or" instead of a comma: 2, 5 and 6
        // become "2, 5 and 6" and "2.Strength, 5.Strength or 6.Strength". At least two names
        // matched here, so the first is never the last.
        const char* joint = i == 0 ? "" : i + 1 < named.size() ? ", " : nullptr;
        const std::string slot = std::to_string(named[i]);
        slots += joint != nullptr ? joint + slot : " and " + slot;
        uses += (joint != nullptr ? joint : " or ") + slot + "." + change.fieldName;
    }
    Fail(change.argument, upper + " is characters " + slots + "; use " + uses);
}

}  // namespace cli
