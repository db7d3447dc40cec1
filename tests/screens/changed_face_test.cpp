// A value that differs from the saved game has a face of its own on the
// character screen, with the focus too, on every kind of terminal.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "screens/char_screen.h"
#include "tests/support/editor_harness.h"
#include "tui/controls/input_line.h"
#include "tui/core/keys.h"
#include "tui/core/palette.h"
#include "tui/terminal/console_look.h"

using namespace tui;
using test::EditorHarness;

namespace {

// The 70 by 20 window centred below the menu bar: field k on screen row
// 4 + k, a blank of it at column 41.
constexpr int kBlankColumn = 41;
int fieldRow(int k) { return 4 + k; }

// The role of a blank of field K (its text may be selected).
TColor faceOf(const EditorHarness& h, int k) {
    return h.backend.screen().at(kBlankColumn, fieldRow(k)).color;
}

// What a terminal shows for a role, as one number: colours, the Windows
// console's attribute, or the monochrome attributes every terminal has.
struct TLook {
    const char* name;
    std::function<int(TColor)> of;
};
int pair(TColorPair p) { return p.fg << 8 | p.bg; }
const TLook kLooks[] = {
    {"256 colours", [](TColor c) { return pair(colorsOf(c, TColorDepth::Colors256)); }},
    {"16 colours", [](TColor c) { return pair(colorsOf(c, TColorDepth::Colors16)); }},
    {"8 colours", [](TColor c) { return pair(colorsOf(c, TColorDepth::Colors8)); }},
    {"the Windows console", [](TColor c) { return int{consoleAttributeOf(c)}; }},
    {"monochrome", [](TColor c) { return styleOf(c).mono & ~monoDim; }},
};

// Item 1 (loaded 13) typed over, looked at with the focus and without,
// recorded and shown again, typed back, and set back from the changes window.
TEST(ChangedFace, AChangedValueLooksChangedWithAndWithoutTheFocusUntilItIsSetBack) {
    EditorHarness h;
    h.openFirstScreen();
    const auto expectFaces = [&](TColor item1, TColor item2, const char* when) {
        h.check([&h, item1, item2, when] {
            EXPECT_EQ(faceOf(h, 1), item1) << when;
            EXPECT_EQ(faceOf(h, 2), item2) << when;
            for (const TLook& look : kLooks) {
                EXPECT_NE(look.of(item1), look.of(item2)) << when << ", in " << look.name;
            }
        });
    };
    h.retype("200");
    expectFaces(TColor::InputChangedFocused, TColor::InputNormal, "typed, focused");
    h.key(kbDown);
    expectFaces(TColor::InputChanged, TColor::InputFocused, "typed, the next field focused");
    h.key(kbF5);
    h.answerBox();  // Making Change
    h.key(kbF6);
    expectFaces(TColor::InputChangedFocused, TColor::InputNormal, "recorded, shown again");
    h.retype("13");
    expectFaces(TColor::InputFocused, TColor::InputNormal, "typed back to the saved game's");
    h.key(kbDown);
    expectFaces(TColor::InputNormal, TColor::InputFocused, "typed back, the next field focused");
    h.key(kbUp);
    h.retype("200");
    h.key(kbF2);
    h.key(kbDel);  // its one line: set back
    h.key(kbEsc);
    expectFaces(TColor::InputFocused, TColor::InputNormal, "set back in the changes window");
    h.runLoop();
}

// The changed faces stand apart from each other and from the fields'
// other faces in every look.
TEST(ChangedFace, TheChangedFacesDifferFromEveryOtherFieldFaceInEveryLook) {
    const TColor faces[] = {TColor::InputNormal, TColor::InputFocused, TColor::InputSelection,
                            TColor::InputChanged, TColor::InputChangedFocused};
    for (const TLook& look : kLooks) {
        for (const TColor a : faces) {
            for (const TColor b : faces) {
                if (a == b) continue;
                EXPECT_NE(look.of(a), look.of(b))
                    << static_cast<int>(a) << " and " << static_cast<int>(b) << " in " << look.name;
            }
        }
    }
}

}  // namespace
