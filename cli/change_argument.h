#pragma once
// One CHANGE argument of set: CHARACTER.FIELD=VALUE.

#include <string>
#include <string_view>

#include "cli/fields.h"
#include "cli/saved_game.h"

namespace cli {

struct TChangeArgument {
    std::string argument;   // as given, for messages
    std::string character;  // 1..6 or a name, not yet looked up
    std::string fieldName;  // as given
    TField field;
    int value = 0;
};

// Checks everything that does not need the saved game: the form, the field
// and the value against the field's range. Throws TCliError (kExitBadChange)
// naming the argument.
TChangeArgument ParseChange(std::string_view argument);

// The character (1..6) the change names in PARTY: its number (leading zeros
// allowed) or its name, case ignored; throws TCliError (kExitBadChange) when
// it names none, or a name that several characters have, and for a number
// when the party was found by a later character's name (which of the two
// parties' numbering is meant is not told).
int ResolveCharacter(const TChangeArgument& change, const TParty& party);

}  // namespace cli
