#pragma once

#include <nlohmann/json.hpp>

#include "cli/fields.h"
#include "cli/saved_game.h"

namespace cli {

// Keys keep their order: the screens' order, as the text output has it.
using TJson = nlohmann::ordered_json;

// {"file": ..., "party_offset": ...}, the file name as PutName carries it.
TJson PartyJson(const TParty& party);
// The value of one field of one character with where it comes from.
TJson FieldJson(const TParty& party, int charNo, const TField& field);

}  // namespace cli
