#pragma once

#include <cstdint>
#include <string>

#include "cli/fields.h"
#include "cli/saved_game.h"

namespace cli {

// "MIRELDA Strength: 12 -> 15 (offset 1368)": one value of PARTY's character
// CHARNO going from OLD to NEW, as set and diff print it; a NOTE goes in the
// parentheses: "(offset 1368, unchanged)".
std::string ChangeLine(const TParty& party, int charNo, const TField& field, int oldValue,
                       int newValue, const std::string& note = "");

}  // namespace cli
