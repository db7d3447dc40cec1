/*
 * Maps palette roles to Windows console attributes, in colour or monochrome, and characters to
 * single UTF-16 units, keeping no state between calls.
 */
#include "tui/terminal/console_look.h"

namespace tui {

namespace {

// xterm's order (1 red, 2 green, 4 blue) to the console's (1 blue, 4 red).
std::uint16_t consoleColour(std::uint8_t xterm) {
    // Bits 0 and 2 trade places, green and bright stay: xterm 3, yellow, becomes 6.
    const unsigned red = (xterm & 1U) << 2;
    const unsigned green = xterm & 2U;
    const unsigned blue = (xterm & 4U) >> 2;
    const unsigned bright = xterm & 8U;
    return static_cast<std::uint16_t>(red | green | blue | bright);
}

}  // namespace

std::uint16_t consoleAttributeOf(TColor role) {
    // The 16-colour numbers fit in four bits, so the two halves cannot overlap: 7 on 4 gives 0x17.
    const TColorPair colours = colorsOf(role, TColorDepth::Colors16);
    return static_cast<std::uint16_t>(consoleColour(colours.fg) | (consoleColour(colours.bg) << 4));
}

std::uint16_t consoleMonoAttributeOf(TColor role) {
    constexpr std::uint16_t kGrey = 0x07, kDarkGrey = 0x08, kWhite = 0x0F;
    constexpr std::uint16_t kUnderscore = 0x8000;  // COMMON_LVB_UNDERSCORE
    const std::uint8_t mono = styleOf(role).mono;
    const std::uint16_t ink = (mono & monoBold) ? kWhite : (mono & monoDim) ? kDarkGrey : kGrey;
    // Reversed, the ink is the paper and the letters black on it.
    std::uint16_t attribute = (mono & monoReverse) ? static_cast<std::uint16_t>(ink << 4) : ink;
    // Set after the shift, so that reversing cannot move it: reverse, bold and underline give
    // 0x80F0.
    if (mono & monoUnderline) attribute |= kUnderscore;
    return attribute;
}

char16_t consoleUnitOf(char32_t c) {
    const bool control = c < 0x20 || (c >= 0x7F && c < 0xA0);
    // Half a surrogate pair is no character, and one above 0xFFFF would need two units.
    if (control || (c >= 0xD800 && c < 0xE000) || c > 0xFFFF) return u'?';
    return static_cast<char16_t>(c);
}

}  // namespace tui
