/*
 * Works out what a Windows console cell needs, the attribute for a role and the single UTF-16 unit
 * for a character, keeping no state.
 */
#include "tui/terminal/console_look.h"

namespace tui {

namespace {

// xterm's order (1 red, 2 green, 4 blue) to the console's (1 blue, 4 red).
std::uint16_t consoleColour(std::uint8_t xterm) {
    // Bits 0 and 2 change places, green and bright stay: 3 (yellow) becomes 6, 12 (bright blue)
    // becomes 9.
    const unsigned red = (xterm & 1U) << 2;
    const unsigned green = xterm & 2U;
    const unsigned blue = (xterm & 4U) >> 2;
    const unsigned bright = xterm & 8U;
    return static_cast<std::uint16_t>(red | green | blue | bright);
}

}  // namespace

std::uint16_t consoleAttributeOf(TColor role) {
    const TColorPair colours = colorsOf(role, TColorDepth::Colors16);
    return static_cast<std::uint16_t>(consoleColour(colours.fg) | (consoleColour(colours.bg) << 4));
}

char16_t consoleUnitOf(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    if (control || (c >= 0xD800 && c < 0xE000) || c > 0xFFFF) return u'?';
    return static_cast<char16_t>(c);
}

}  // namespace tui
