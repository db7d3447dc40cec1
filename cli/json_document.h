#pragma once
// A JSON document from outside, read with bounds: the library's event
// parser builds the document itself, so that no nesting deeper than
// kMaxJsonDepth is ever built, a key given twice in one object is seen, and
// nothing but blanks may follow the document. Every fault, the library's own
// included, is a TCliError (kExitBadChange) of one line naming the place.

#include <cstddef>
#include <string>
#include <string_view>

#include "cli/party_json.h"

namespace cli {

// Objects and arrays inside each other; the documents of show --json and
// diff --json go five deep.
inline constexpr std::size_t kMaxJsonDepth = 8;

// TEXT (UTF-8) as a document; WHERE names the input in messages ("standard
// input", the file's name).
TJson ReadJsonDocument(std::string_view text, const std::string& where);

// A value as a message shows it: a number or a literal as it stands, a
// string cut after some 40 characters, "an object" or "an array" for the
// rest, never a whole subtree.
std::string BriefValue(const TJson& value);

// TEXT cut after CHARACTERS characters (at a character's end), "..." added.
std::string Brief(std::string_view text, std::size_t characters = 40);

}  // namespace cli
