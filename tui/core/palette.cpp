#include "tui/core/palette.h"

#include <array>

namespace tui {

namespace {
// The classic look: blue desktop pattern, grey dialogs, green buttons,
// grey status line with red hot keys.
constexpr std::array<TColorStyle, static_cast<std::size_t>(TColor::Count)> kStyles = {{
    /* Default        */ {7, 0, monoPlain},
    /* Desktop        */ {1, 7, monoPlain},
    /* MenuBar        */ {0, 7, monoReverse},
    /* StatusNormal   */ {0, 7, monoReverse},
    /* StatusHot      */ {4, 7, monoReverse | monoBold},
    /* StatusDisabled */ {8, 7, monoReverse | monoDim},
    /* FramePassive   */ {8, 7, monoPlain},
    /* FrameActive    */ {15, 7, monoBold},
    /* FrameIcon      */ {10, 7, monoBold},
    /* DialogBack     */ {0, 7, monoPlain},
    /* StaticText     */ {0, 7, monoPlain},
    /* LabelNormal    */ {0, 7, monoPlain},
    /* LabelSelected  */ {15, 7, monoBold},
    /* LabelHot       */ {14, 7, monoUnderline},
    /* ButtonNormal   */ {0, 2, monoPlain},
    /* ButtonDefault  */ {11, 2, monoBold},
    /* ButtonSelected */ {15, 2, monoReverse | monoBold},
    /* ButtonDisabled */ {8, 7, monoDim},
    /* ButtonHot      */ {14, 2, monoUnderline},
    /* ButtonShadow   */ {0, 7, monoPlain},
    /* InputNormal    */ {15, 1, monoUnderline},
    /* InputFocused   */ {15, 1, monoReverse},
    /* InputSelection */ {0, 2, monoBold},
    /* InputArrow     */ {10, 1, monoBold},
    /* ListNormal     */ {0, 3, monoPlain},
    /* ListFocused    */ {15, 2, monoReverse},
    /* ListSelected   */ {14, 3, monoBold},
    /* InfoPane       */ {15, 1, monoPlain},
    /* Shadow         */ {8, 0, monoDim},
}};
}  // namespace

const TColorStyle& styleOf(TColor c) { return kStyles[static_cast<std::size_t>(c)]; }

}  // namespace tui
