#pragma once

#include <cstdint>

namespace app {

// The position in the party: character 1..6 and screen 1..6.
extern std::int16_t CurChar;
extern std::int16_t CurScreen;

// True for the four navigation commands.
bool IsNavigationCommand(std::uint16_t command);
// Moves the position one step for a navigation command (nothing at a bound)
// and keeps the enabled commands in step: a Prev command is enabled exactly
// when there is somewhere to go back to, a Next command when there is
// somewhere to go on to.
void MovePosition(std::uint16_t command);

}  // namespace app
