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
    ButtonShadow,
    InputNormal,
    InputFocused,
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

// PC text colours: 0 black, 1 blue, 2 green, 3 cyan, 4 red, 5 magenta,
// 6 brown, 7 light grey, 8 to 15 their bright forms.
struct TColorStyle {
    std::uint8_t fg;
    std::uint8_t bg;
    std::uint8_t mono;
};

const TColorStyle& styleOf(TColor c);

}  // namespace tui
