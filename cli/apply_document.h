#pragma once
// What apply's input asks for: the document of show --json (the values of
// each character by group and field) or of diff --json (each difference's
// new value at its character and field), checked against the layout and the
// saved game's party.

#include <string>
#include <string_view>
#include <vector>

#include "cli/fields.h"
#include "cli/party_json.h"
#include "cli/saved_game.h"

namespace cli {

// One value the input gives: it may or may not differ from the saved game's.
struct TAppliedValue {
    int charNo;
    TField field;
    int value;
};

// Every value of DOCUMENT, checked against PARTY (the names of its
// characters); throws TCliError (kExitBadChange) naming the place of the
// first fault. The keys that only inform (the file, the offsets, diff's old
// and new) are checked for their types and not used.
std::vector<TAppliedValue> AppliedValues(const TJson& document, const TParty& party);

// The same from the bytes of the input as read: decoded, parsed with
// bounds, checked. WHERE names the input in messages.
std::vector<TAppliedValue> AppliedValues(std::string_view bytes, const std::string& where,
                                         const TParty& party);

}  // namespace cli
