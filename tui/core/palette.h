#pragma once

#include <cstdint>

namespace tui {

// What a cell shows, by role; a backend turns a role into colours or, on a
// monochrome terminal, into plain, bold, reverse or dim text.
enum class TColor : std::uint8_t {
    Default,
    Desktop,
    MenuBar,
    StatusNormal,
    StatusHot,
    StatusDisabled,
    FramePassive,
    FrameActive,
    FrameIcon,
    DialogBack,
    StaticText,
    LabelNormal,
    LabelSelected,
    LabelHot,
    ButtonNormal,
    ButtonDefault,
    ButtonSelected,
    ButtonDisabled,
    ButtonHot,
    ButtonDefaultHot,
    ButtonMarker,
    ButtonShadow,
    InputNormal,
    InputFocused,
    // A field whose value differs from the one it was given (setChangedTest).
    InputChanged,
    InputChangedFocused,
    InputSelection,
    InputArrow,
    ListNormal,
    ListFocused,
    ListSelected,
    InfoPane,
    Shadow,
    Count
};

enum : std::uint8_t {
    monoPlain = 0,
    monoBold = 1,
    monoReverse = 2,
    monoDim = 4,
    monoUnderline = 8
};

// How many colours the terminal has to draw with.
enum class TColorDepth : std::uint8_t { Colors8, Colors16, Colors256 };

// Foreground and background as terminal colour numbers, in xterm's order:
// 0 black, 1 red, 2 green, 3 yellow, 4 blue, 5 magenta, 6 cyan, 7 white,
// 8 to 15 their bright forms, 16 to 231 the 6x6x6 colour cube, 232 to 255
// the grey ramp. With 8 colours a bright foreground is drawn as its colour
// in bold, which such terminals show bright.
struct TColorPair {
    std::uint8_t fg;
    std::uint8_t bg;
};

// A role's look on each kind of terminal; mono holds the mono* flags.
struct TColorStyle {
    TColorPair c256;
    TColorPair c16;
    TColorPair c8;
    std::uint8_t mono;
};

const TColorStyle& styleOf(TColor c);
TColorPair colorsOf(TColor c, TColorDepth depth);

// Whether the user asked for no colours: NO_COLOR's value (null when it is
// not set) is set and not empty (no-color.org). Every backend asks this.
bool coloursTurnedOff(const char* noColor);

}  // namespace tui
