#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savegame/session.h"

namespace savegame {

// A value of the party that differs from the saved game as loaded.
struct TValueChange {
    std::int16_t CharNo = 0;
    std::int16_t ScreenNo = 0;
    int Field = 0;  // 1..FieldCount(ScreenNo)
    std::int32_t Offset = 0;
    std::uint8_t Loaded = 0;
    // The value as the copy would write it, and its text as shown.
    std::uint8_t Value = 0;
    std::string Text;
    // An edit of the open screen, recorded only when the screen is left.
    bool Pending = false;
};

// The texts of the open screen's fields, in field order, and whose they are.
struct TOpenScreen {
    std::int16_t CharNo = 0;
    std::int16_t ScreenNo = 0;
    std::vector<std::string> Texts;
};

// Every value whose byte differs from the one loaded, in ascending offset
// order (the order in which the copy writes them): the committed texts of
// PartyText, and over them the texts of OPEN, when a screen is open.
std::vector<TValueChange> DifferingValues(const TSession& session, const TOpenScreen* open);

// Sets a value back to the one loaded: PartyText takes the loaded text and
// the change recorded at its offset, if any, is removed from the list (the
// cursor is left at the head), so the copy holds the saved game's byte there
// and, once every change is reverted, there is no copy to write. An open
// screen's field is the caller's to set.
void RevertValue(TSession& session, const TValueChange& change);

}  // namespace savegame
