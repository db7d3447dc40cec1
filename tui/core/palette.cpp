#include "tui/core/palette.h"

#include <array>

namespace tui {

namespace {

// 256 colours: the PC text colours as their nearest entries of the colour
// cube, and a few shades of them chosen so that text stays readable.
enum : std::uint8_t {
    xBlack = 16,       // #000000
    xBlue = 19,        // #0000af for #0000AA
    xGreen = 34,       // #00af00 for #00AA00
    xCyan = 37,        // #00afaf for #00AAAA
    xRed = 124,        // #af0000 for #AA0000
    xLightGreen = 83,  // #5fff5f for #55FF55
    xLightCyan = 87,   // #5fffff for #55FFFF
    xYellow = 227,     // #ffff5f for #FFFF55
    xWhite = 231,      // #ffffff
    xLightGrey = 248,  // #a8a8a8 for #AAAAAA
    // Shades: a grey dark enough for white and still light enough for black
    // text, the matching green for button faces, and the greys of disabled
    // text and shadows.
    xDialogGrey = 243,  // #767676
    xButtonGreen = 29,  // #00875f
    xDimGrey = 239,     // #4e4e4e, on light grey
    xPaleGrey = 253,    // #dadada, on the dialog grey
    xShadowGrey = 241,  // #606060, on black
};

// 8 and 16 colours: the terminal's own table, lighter than the PC's, so
// dialogs are light grey with dark text and buttons and fields blue.
enum : std::uint8_t {
    cBlack = 0,
    cRed = 1,
    cGreen = 2,
    cYellow = 3,
    cBlue = 4,
    cMagenta = 5,
    cCyan = 6,
    cGrey = 7,
    cDarkGrey = 8,
    cLightGreen = 10,
    cLightYellow = 11,
};

// The focused field, where typing happens, takes the terminal's own black
// and cyan on every terminal: their codes are the short ones, so a typed
// character costs no more than a colour change of ten bytes.
//
// The classic look: blue-patterned desktop, grey dialogs, green buttons,
// blue fields, grey status line with red hot keys. The default button (the
// one Enter presses) has a face of its own, black in 256 colours and green
// with 16 or 8, so that it stands out from its neighbours even where its
// marks do not fit. Disabled items are grey. A changed value's field has
// yellow of its own: its text on the blue of the fields, its face where it
// has the focus (bold, and underlined under the focus, in monochrome).
constexpr std::array<TColorStyle, static_cast<std::size_t>(TColor::Count)> kStyles = {{
    // clang-format off
    //                     256 colours                 16 colours               8 colours            monochrome
    /* Default        */ {{xLightGrey, xBlack},       {cGrey, cBlack},         {cGrey, cBlack},     monoPlain},
    /* Desktop        */ {{xBlue, xLightGrey},        {cBlue, cGrey},          {cBlue, cGrey},      monoPlain},
    /* MenuBar        */ {{xBlack, xLightGrey},       {cBlack, cGrey},         {cBlack, cGrey},     monoReverse},
    /* StatusNormal   */ {{xBlack, xLightGrey},       {cBlack, cGrey},         {cBlack, cGrey},     monoReverse},
    /* StatusHot      */ {{xRed, xLightGrey},         {cRed, cGrey},           {cRed, cGrey},       monoReverse | monoBold},
    /* StatusDisabled */ {{xDimGrey, xLightGrey},     {cDarkGrey, cGrey},      {cDarkGrey, cGrey},  monoReverse | monoDim},
    /* FramePassive   */ {{xBlack, xDialogGrey},      {cBlack, cGrey},         {cBlack, cGrey},     monoPlain},
    /* FrameActive    */ {{xWhite, xDialogGrey},      {cBlue, cGrey},          {cBlue, cGrey},      monoBold},
    /* FrameIcon      */ {{xLightGreen, xDialogGrey}, {cRed, cGrey},           {cRed, cGrey},       monoBold},
    /* DialogBack     */ {{xBlack, xDialogGrey},      {cBlack, cGrey},         {cBlack, cGrey},     monoPlain},
    /* StaticText     */ {{xBlack, xDialogGrey},      {cBlack, cGrey},         {cBlack, cGrey},     monoPlain},
    /* LabelNormal    */ {{xBlack, xDialogGrey},      {cBlack, cGrey},         {cBlack, cGrey},     monoPlain},
    /* LabelSelected  */ {{xWhite, xDialogGrey},      {cBlue, cGrey},          {cBlue, cGrey},      monoBold},
    /* LabelHot       */ {{xYellow, xDialogGrey},     {cRed, cGrey},           {cRed, cGrey},       monoUnderline},
    /* ButtonNormal   */ {{xBlack, xButtonGreen},     {cGrey, cBlue},          {cGrey, cBlue},      monoReverse},
    /* ButtonDefault  */ {{xLightCyan, xBlack},       {cBlack, cGreen},        {cBlack, cGreen},    monoReverse | monoBold},
    /* ButtonSelected */ {{xWhite, xButtonGreen},     {cLightYellow, cBlue},   {cYellow, cBlue},    monoReverse | monoBold | monoUnderline},
    /* ButtonDisabled */ {{xPaleGrey, xDialogGrey},   {cDarkGrey, cGrey},      {cDarkGrey, cGrey},  monoDim},
    /* ButtonHot      */ {{xYellow, xButtonGreen},    {cLightGreen, cBlue},    {cGreen, cBlue},     monoReverse | monoUnderline},
    /* ButtonDefaultHot*/{{xYellow, xBlack},          {cBlue, cGreen},         {cBlue, cGreen},     monoReverse | monoBold | monoUnderline},
    /* ButtonMarker   */ {{xLightCyan, xButtonGreen}, {cCyan, cBlue},          {cCyan, cBlue},      monoReverse | monoBold},
    /* ButtonShadow   */ {{xBlack, xDialogGrey},      {cBlack, cGrey},         {cBlack, cGrey},     monoPlain},
    /* InputNormal    */ {{xWhite, xBlue},            {cGrey, cBlue},          {cGrey, cBlue},      monoUnderline},
    /* InputFocused   */ {{cBlack, cCyan},            {cBlack, cCyan},         {cBlack, cCyan},     monoReverse},
    /* InputChanged   */ {{xYellow, xBlue},           {cLightYellow, cBlue},   {cLightYellow, cBlue}, monoUnderline | monoBold},
    /* InputChangedFocused */ {{cBlack, cYellow},     {cBlack, cYellow},       {cBlack, cYellow},   monoReverse | monoUnderline},
    /* InputSelection */ {{xBlack, xGreen},           {cBlack, cGreen},        {cBlack, cGreen},    monoBold},
    /* InputArrow     */ {{xLightGreen, xBlue},       {cLightGreen, cBlue},    {cGreen, cBlue},     monoBold},
    /* ListNormal     */ {{xBlack, xCyan},            {cBlack, cCyan},         {cBlack, cCyan},     monoPlain},
    /* ListFocused    */ {{xWhite, xButtonGreen},     {cBlack, cGreen},        {cBlack, cGreen},    monoReverse},
    /* ListSelected   */ {{xWhite, xBlue},            {cGrey, cBlue},          {cGrey, cBlue},      monoBold},
    /* InfoPane       */ {{xWhite, xBlue},            {cGrey, cBlue},          {cGrey, cBlue},      monoPlain},
    /* Shadow         */ {{xShadowGrey, xBlack},      {cDarkGrey, cBlack},     {cGrey, cBlack},     monoDim},
    // clang-format on
}};

}  // namespace

const TColorStyle& styleOf(TColor c) { return kStyles[static_cast<std::size_t>(c)]; }

bool coloursTurnedOff(const char* noColor) { return noColor != nullptr && *noColor != '\0'; }

TColorPair colorsOf(TColor c, TColorDepth depth) {
    const TColorStyle& s = styleOf(c);
    switch (depth) {
        case TColorDepth::Colors256:
            return s.c256;
        case TColorDepth::Colors16:
            return s.c16;
        case TColorDepth::Colors8:
            break;
    }
    return s.c8;
}

}  // namespace tui
