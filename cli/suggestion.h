#pragma once
// What a mistyped word was probably meant to be.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace cli {

// The number of single-character insertions, deletions, substitutions and
// swaps of neighbours that turn A into B.
std::size_t EditDistance(std::string_view a, std::string_view b);

// The candidate closest to WORD when it is at most two edits away (the first
// of equally close ones); nothing for a WORD that is one of them.
std::optional<std::string> ClosestWord(std::string_view word,
                                       const std::vector<std::string>& candidates);

}  // namespace cli
