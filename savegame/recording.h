#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "savegame/session.h"

namespace savegame {

// Shows a message and returns once the user has dismissed it.
using NoticeFn = std::function<void(const std::string&)>;
// The texts of the open screen's input fields, in field order.
using FetchTextsFn = std::function<std::vector<std::string>()>;

// Takes the texts of a closed screen into the session's ScratchText[CharNo]
// (each cut to MaxValueTextLength) and records a change for every value whose
// text differs from PartyText, which then takes the new text. Texts are compared
// as texts, so "007" over "7" is a change (to the same byte). Only as many
// values as the screen has and `fetch` returned are considered. A screen or
// character number out of range does nothing, not even fetching.
void CommitScreen(TSession& session, std::int16_t CharNo, std::int16_t ScreenNo,
                  const FetchTextsFn& fetch, const NoticeFn& notice);

// Tells the user, then makes Value the session's one pending change at Offset.
void RecordChange(TSession& session, std::int32_t Offset, std::uint8_t Value,
                  const NoticeFn& notice);

// The low 8 bits of a whole decimal number: leading blanks, an optional
// sign, digits and nothing else, within 32-bit signed range. Any other text
// gives 0.
std::uint8_t TextToByte(std::string_view text);

}  // namespace savegame
