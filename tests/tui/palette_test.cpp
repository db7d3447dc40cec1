// The palette read as a table of colour pairs: every role readable on every
// kind of terminal, by WCAG's contrast ratio of the colours a terminal shows
// for the numbers the backend sends.
#include "tui/core/palette.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

namespace tui {
namespace {

struct TRgb {
    int r, g, b;
};

// What xterm shows for colour number n: its default table for 0 to 15, the
// 6x6x6 cube and the grey ramp above.
TRgb rgbOf(int n) {
    static constexpr std::array<TRgb, 16> kBase = {{{0x00, 0x00, 0x00},
                                                    {0xcd, 0x00, 0x00},
                                                    {0x00, 0xcd, 0x00},
                                                    {0xcd, 0xcd, 0x00},
                                                    {0x00, 0x00, 0xee},
                                                    {0xcd, 0x00, 0xcd},
                                                    {0x00, 0xcd, 0xcd},
                                                    {0xe5, 0xe5, 0xe5},
                                                    {0x7f, 0x7f, 0x7f},
                                                    {0xff, 0x00, 0x00},
                                                    {0x00, 0xff, 0x00},
                                                    {0xff, 0xff, 0x00},
                                                    {0x5c, 0x5c, 0xff},
                                                    {0xff, 0x00, 0xff},
                                                    {0x00, 0xff, 0xff},
                                                    {0xff, 0xff, 0xff}}};
    if (n < 16) return kBase[static_cast<std::size_t>(n)];
    if (n >= 232) {
        const int v = 8 + 10 * (n - 232);
        return {v, v, v};
    }
    static constexpr int kLevel[6] = {0, 95, 135, 175, 215, 255};
    const int i = n - 16;
    return {kLevel[i / 36], kLevel[i / 6 % 6], kLevel[i % 6]};
}

double luminance(TRgb c) {
    auto lin = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

double contrast(int fg, int bg) {
    double a = luminance(rgbOf(fg));
    double b = luminance(rgbOf(bg));
    if (a < b) std::swap(a, b);
    return (a + 0.05) / (b + 0.05);
}

// WCAG's floors: text, and large text or parts of the interface.
constexpr double kText = 4.5;
constexpr double kPart = 3.0;

struct TPairCase {
    TColor role;
    const char* name;
    double floor;
};

// Labels, field values, messages, file names and button texts are text;
// titles (drawn in the frame's colour), hot letters, focus marks, frames,
// shadows, patterns and disabled items are parts.
constexpr TPairCase kPairs[] = {
    {TColor::Default, "Default", kText},
    {TColor::Desktop, "Desktop", kPart},
    {TColor::MenuBar, "MenuBar", kText},
    {TColor::StatusNormal, "StatusNormal", kText},
    {TColor::StatusHot, "StatusHot", kPart},
    {TColor::StatusDisabled, "StatusDisabled", kPart},
    {TColor::FramePassive, "FramePassive", kPart},
    {TColor::FrameActive, "FrameActive", kPart},
    {TColor::FrameIcon, "FrameIcon", kPart},
    {TColor::DialogBack, "DialogBack", kText},
    {TColor::StaticText, "StaticText", kText},
    {TColor::LabelNormal, "LabelNormal", kText},
    {TColor::LabelSelected, "LabelSelected", kText},
    {TColor::LabelHot, "LabelHot", kPart},
    {TColor::ButtonNormal, "ButtonNormal", kText},
    {TColor::ButtonDefault, "ButtonDefault", kText},
    {TColor::ButtonSelected, "ButtonSelected", kText},
    {TColor::ButtonDisabled, "ButtonDisabled", kPart},
    {TColor::ButtonHot, "ButtonHot", kPart},
    {TColor::ButtonDefaultHot, "ButtonDefaultHot", kPart},
    {TColor::ButtonMarker, "ButtonMarker", kPart},
    {TColor::ButtonShadow, "ButtonShadow", kPart},
    {TColor::InputNormal, "InputNormal", kText},
    {TColor::InputFocused, "InputFocused", kText},
    {TColor::InputChanged, "InputChanged", kText},
    {TColor::InputChangedFocused, "InputChangedFocused", kText},
    {TColor::InputSelection, "InputSelection", kText},
    {TColor::InputArrow, "InputArrow", kPart},
    {TColor::ListNormal, "ListNormal", kText},
    {TColor::ListFocused, "ListFocused", kText},
    {TColor::ListSelected, "ListSelected", kText},
    {TColor::InfoPane, "InfoPane", kText},
    {TColor::Shadow, "Shadow", kPart},
};
static_assert(std::size(kPairs) == static_cast<std::size_t>(TColor::Count),
              "every role has its row");

constexpr struct {
    TColorDepth depth;
    const char* name;
    int colours;
} kDepths[] = {{TColorDepth::Colors256, "256", 256},
               {TColorDepth::Colors16, "16", 16},
               {TColorDepth::Colors8, "8", 8}};

TEST(Palette, EveryPairIsReadableOnEveryKindOfTerminal) {
    for (std::size_t i = 0; i < std::size(kPairs); ++i) {
        const TPairCase& c = kPairs[i];
        ASSERT_EQ(static_cast<std::size_t>(c.role), i) << c.name << " is out of order";
        for (const auto& d : kDepths) {
            const TColorPair p = colorsOf(c.role, d.depth);
            // With 8 colours a bright foreground is drawn as its colour in bold.
            EXPECT_LT(p.fg, d.colours == 8 ? 16 : d.colours) << c.name << " on " << d.name;
            EXPECT_LT(p.bg, d.colours) << c.name << " on " << d.name << " colours";
            EXPECT_GE(contrast(p.fg, p.bg), c.floor)
                << c.name << " on " << d.name << " colours: " << int{p.fg} << " on " << int{p.bg};
        }
    }
}

// The 256-colour look is the PC text palette, as the cube's nearest entries.
TEST(Palette, TwoHundredFiftySixColoursAreThePcPaletteNearestEntries) {
    auto nearest = [](TRgb want) {
        int best = 16;
        double bestDistance = 1e9;
        for (int n = 16; n < 256; ++n) {
            const TRgb c = rgbOf(n);
            const double d =
                std::pow(c.r - want.r, 2) + std::pow(c.g - want.g, 2) + std::pow(c.b - want.b, 2);
            if (d < bestDistance) {
                bestDistance = d;
                best = n;
            }
        }
        return best;
    };
    const struct {
        TColor role;
        bool foreground;
        TRgb pc;
        const char* what;
    } kClassic[] = {
        {TColor::Desktop, true, {0x00, 0x00, 0xAA}, "desktop pattern: blue"},
        {TColor::Desktop, false, {0xAA, 0xAA, 0xAA}, "desktop: light grey"},
        {TColor::StatusNormal, false, {0xAA, 0xAA, 0xAA}, "status line: light grey"},
        {TColor::StatusHot, true, {0xAA, 0x00, 0x00}, "status keys: red"},
        {TColor::InputNormal, false, {0x00, 0x00, 0xAA}, "fields: blue"},
        {TColor::InputNormal, true, {0xFF, 0xFF, 0xFF}, "field text: white"},
        {TColor::ListNormal, false, {0x00, 0xAA, 0xAA}, "file list: cyan"},
        {TColor::InputSelection, false, {0x00, 0xAA, 0x00}, "selection: green"},
        {TColor::LabelHot, true, {0xFF, 0xFF, 0x55}, "hot letters: yellow"},
        {TColor::FrameIcon, true, {0x55, 0xFF, 0x55}, "close icon: light green"},
        {TColor::ButtonMarker, true, {0x55, 0xFF, 0xFF}, "default marks: light cyan"},
        {TColor::LabelNormal, true, {0x00, 0x00, 0x00}, "labels: black"},
    };
    for (const auto& c : kClassic) {
        const TColorPair p = colorsOf(c.role, TColorDepth::Colors256);
        EXPECT_EQ(c.foreground ? p.fg : p.bg, nearest(c.pc)) << c.what;
    }
}

// The focused field and a disabled button stand out by colour on every kind
// of terminal and by attributes a monochrome terminal has (dim is not one
// that every terminal has, so it does not count).
TEST(Palette, FocusedFieldAndDisabledButtonStandOut) {
    const struct {
        TColor role, from;
        const char* what;
    } kCases[] = {
        {TColor::InputFocused, TColor::InputNormal, "focused field"},
        {TColor::ButtonDisabled, TColor::ButtonNormal, "disabled button"},
        {TColor::ButtonDisabled, TColor::ButtonDefault, "disabled default button"},
        {TColor::ButtonSelected, TColor::ButtonNormal, "focused button"},
        {TColor::ButtonSelected, TColor::ButtonDefault, "focused default button"},
        {TColor::ButtonDefault, TColor::ButtonNormal, "default button"},
        {TColor::LabelSelected, TColor::LabelNormal, "focused label"},
        {TColor::InputChanged, TColor::InputNormal, "changed field"},
        {TColor::InputChangedFocused, TColor::InputFocused, "focused changed field"},
        {TColor::InputChangedFocused, TColor::InputChanged, "changed field, focused"},
    };
    for (const auto& c : kCases) {
        for (const auto& d : kDepths) {
            const TColorPair a = colorsOf(c.role, d.depth);
            const TColorPair b = colorsOf(c.from, d.depth);
            EXPECT_TRUE(a.fg != b.fg || a.bg != b.bg) << c.what << " on " << d.name;
        }
        const auto seen = [](TColor role) { return styleOf(role).mono & ~monoDim; };
        EXPECT_NE(seen(c.role), seen(c.from)) << c.what << " in monochrome";
    }
    // The face of an empty focused field differs too: its background; and
    // a changed field's under the focus, where its text is selected.
    for (const auto& d : kDepths) {
        EXPECT_NE(colorsOf(TColor::InputFocused, d.depth).bg,
                  colorsOf(TColor::InputNormal, d.depth).bg)
            << d.name;
        EXPECT_NE(colorsOf(TColor::InputChangedFocused, d.depth).bg,
                  colorsOf(TColor::InputFocused, d.depth).bg)
            << d.name;
        EXPECT_NE(colorsOf(TColor::InputChangedFocused, d.depth).bg,
                  colorsOf(TColor::InputSelection, d.depth).bg)
            << d.name;
    }
}

// A hot letter and the default marks sit on their button's face: the
// default face has its own, the focused default button the marks of the
// common face.
TEST(Palette, HotLettersAndMarksShareTheirFace) {
    for (const auto& d : kDepths) {
        const auto bg = [&](TColor role) { return colorsOf(role, d.depth).bg; };
        for (TColor face : {TColor::ButtonNormal, TColor::ButtonSelected}) {
            EXPECT_EQ(bg(TColor::ButtonHot), bg(face)) << d.name;
            EXPECT_EQ(bg(TColor::ButtonMarker), bg(face)) << d.name;
        }
        EXPECT_EQ(bg(TColor::ButtonDefaultHot), bg(TColor::ButtonDefault)) << d.name;
        EXPECT_EQ(bg(TColor::LabelHot), bg(TColor::LabelNormal)) << d.name;
        EXPECT_EQ(bg(TColor::StatusHot), bg(TColor::StatusNormal)) << d.name;
        EXPECT_EQ(bg(TColor::FrameActive), bg(TColor::DialogBack)) << d.name;
    }
}

// The default button (the one Enter presses) is told from its neighbours by
// its face alone, where its marks do not fit ("Prev Char" fills its face):
// at least 3:1 against the faces of the other buttons, focused or not, and
// in monochrome an attribute of its own (see above).
TEST(Palette, DefaultButtonFaceStandsOutFromItsNeighbours) {
    for (const auto& d : kDepths) {
        const int face = colorsOf(TColor::ButtonDefault, d.depth).bg;
        for (TColor neighbour : {TColor::ButtonNormal, TColor::ButtonSelected})
            EXPECT_GE(contrast(face, colorsOf(neighbour, d.depth).bg), kPart)
                << d.name << ": " << face << " beside " << int{colorsOf(neighbour, d.depth).bg};
        EXPECT_NE(face, colorsOf(TColor::ButtonDisabled, d.depth).bg) << d.name;
    }
}

bool isGrey(int n) {
    const TRgb c = rgbOf(n);
    return c.r == c.g && c.g == c.b;
}

// Disabled buttons and status items are greyed: drawn in a grey, with less
// contrast than the enabled ones, in every palette; dim and never bold in
// monochrome.
TEST(Palette, DisabledLooksDimmerThanEnabled) {
    const struct {
        TColor disabled, enabled;
        const char* what;
    } kCases[] = {
        {TColor::ButtonDisabled, TColor::ButtonNormal, "button"},
        {TColor::ButtonDisabled, TColor::ButtonDefault, "default button"},
        {TColor::StatusDisabled, TColor::StatusNormal, "status item"},
    };
    for (const auto& c : kCases) {
        for (const auto& d : kDepths) {
            const TColorPair off = colorsOf(c.disabled, d.depth);
            const TColorPair on = colorsOf(c.enabled, d.depth);
            EXPECT_TRUE(isGrey(off.fg)) << c.what << " on " << d.name << ": " << int{off.fg};
            EXPECT_LT(contrast(off.fg, off.bg), contrast(on.fg, on.bg))
                << c.what << " on " << d.name;
        }
        EXPECT_TRUE(styleOf(c.disabled).mono & monoDim) << c.what;
        EXPECT_FALSE(styleOf(c.disabled).mono & monoBold) << c.what;
    }
}

}  // namespace
}  // namespace tui
