#pragma once

#include <cstdint>

namespace app {

// Moves the position in the party (character CurChar 1..6, screen CurScreen
// 1..6) one step for a navigation command (nothing at a bound), then sets
// the four navigation commands for the position reached.
void MovePosition(std::uint16_t command, std::int16_t& CurChar, std::int16_t& CurScreen);
// The four navigation commands from the position alone, for the first screen
// and after every move: a Prev command is enabled exactly when there is
// somewhere to go back to, a Next command when there is somewhere to go on to.
void SetPositionCommands(std::int16_t CurChar, std::int16_t CurScreen);

}  // namespace app
