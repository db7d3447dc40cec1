#pragma once

#include <cstdint>

#include "tui/core/palette.h"

namespace tui {

// The character attribute of the Windows console for a role: the palette's
// 16 colours (with their contrast floors), with red and blue swapped into the
// console's bit order (1 blue, 2 green, 4 red, 8 bright; the background in
// the high four bits).
std::uint16_t consoleAttributeOf(TColor role);

// The attribute of a role drawn without colours (NO_COLOR): the palette's
// monochrome look in greys on black: bold is bright white, dim dark grey,
// reverse black on grey (on white when bold too), underline the console's
// underscore.
std::uint16_t consoleMonoAttributeOf(TColor role);

// The UTF-16 unit a cell shows: its character when that is one unit and no
// control character, '?' otherwise.
char16_t consoleUnitOf(char32_t c);

}  // namespace tui
