// Whole screens as the user sees them, written out in full.
#include <gtest/gtest.h>

#include "app/editor_app.h"
#include "app/notice.h"
#include "screens/char_screen.h"
#include "tests/support/editor_harness.h"
#include "tests/support/render.h"
#include "tests/support/screen_text.h"
#include "tui/controls/status_line.h"
#include "tui/core/keys.h"

using namespace tui;
using test::EditorHarness;

namespace {

// Screen 1 of character 1 as it opens: the 70 by 20 window centred on the
// desktop, ten fields with their labels, the four buttons, the status line.
const std::vector<std::string> kFirstScreen = test::ScreenRows(R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░╔═[■]══════════════════════════ ALDRIC ══════════════════════════════╗░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║  1. Item:                  13                                      ║░░░░░
░░░░░║  2. Item:                  14                                      ║░░░░░
░░░░░║  3. Item:                  15                                      ║░░░░░
░░░░░║  4. Item:                  16                                      ║░░░░░
░░░░░║  5. Item:                  17                                      ║░░░░░
░░░░░║  6. Item:                  18                                      ║░░░░░
░░░░░║  7. Item:                  19                                      ║░░░░░
░░░░░║  8. Item:                  20                                      ║░░░░░
░░░░░║  9. Item:                  21                                      ║░░░░░
░░░░░║  10. Item:                 22                                      ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║ Next Char▄ Prev Char▄  Next Scr▄  Prev Scr▄                        ║░░░░░
░░░░░║  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀                        ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░╚═════════════════════════════════════════════════════════ 0 to 255 ═╝░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes)");

// Screen 5 of character 2: six fields; the buttons stay where they are.
const std::vector<std::string> kFifthScreen = test::ScreenRows(R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░╔═[■]═════════════════════════ BRONWEN ══════════════════════════════╗░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║  1. FireArms               40                                      ║░░░░░
░░░░░║  2. Reflextion             41                                      ║░░░░░
░░░░░║  3. Snake Speed            42                                      ║░░░░░
░░░░░║  4. Eagle Eye              43                                      ║░░░░░
░░░░░║  5. PowerStrike            44                                      ║░░░░░
░░░░░║  6. MindControl            45                                      ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║ Next Char▄ Prev Char▄  Next Scr▄  Prev Scr▄                        ║░░░░░
░░░░░║  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀                        ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░╚═════════════════════════════════════════════════════════ 0 to 100 ═╝░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes)");

// The notice shown while a changed screen is left, over the screen still whole.
const std::vector<std::string> kMakingChange = test::ScreenRows(R"(

░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░╔═[■]══════════════════════════ ALDRIC ══════════════════════════════╗░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║  1. Item:                  42                                      ║░░░░░
░░░░░║  2. Item:                  14                                      ║░░░░░
░░░░░║  3. Item:                  15                                      ║░░░░░
░░░░░║  4. Item:    ╔═[■]════════ Information ═════════════╗              ║░░░░░
░░░░░║  5. Item:    ║                                      ║              ║░░░░░
░░░░░║  6. Item:    ║  Making Change                       ║              ║░░░░░
░░░░░║  7. Item:    ║                                      ║              ║░░░░░
░░░░░║  8. Item:    ║                                      ║              ║░░░░░
░░░░░║  9. Item:    ║                                      ║              ║░░░░░
░░░░░║  10. Item:   ║                 »OK«  ▄              ║              ║░░░░░
░░░░░║              ║               ▀▀▀▀▀▀▀▀▀              ║              ║░░░░░
░░░░░║ Next Char▄ Pr╚══════════════════════════════════════╝              ║░░░░░
░░░░░║  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀  ▀▀▀▀▀▀▀▀▀                        ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░║                                                                    ║░░░░░
░░░░░╚═════════════════════════════════════════════════════════ 0 to 255 ═╝░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░░
 F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes)");

// Splits the harness's screen into one string a row, the form the expected screens above are kept
// in. Called inside a check, it reads the screen as it stands at that step of the script; called
// after runLoop, it would see whatever the last step left. Only characters are compared this way,
// not colours.
std::vector<std::string> shown(const EditorHarness& h) { return test::Lines(h.screen()); }

// The values come from the harness's sample party: field k of screen s for character c holds c * 7
// + s * 5 + k, modulo the screen's maximum plus one. For character 1 on screen 1 that is 12 + k,
// so the ten fields read 13 to 22.
TEST(GoldenScreen, FirstScreenOfTheFirstCharacter) {
    EditorHarness h;
    h.openFirstScreen();
    // Only queues the comparison; it runs when runLoop reaches this step. The lambda holds h by
    // reference, which is valid because the loop has ended before h goes out of scope.
    h.check([&] { EXPECT_TRUE(test::SameScreen(shown(h), kFirstScreen)); });
    // Without this call the check would stay in the script, and the harness's destructor would
    // fail the test for the step left over.
    h.runLoop();
}

// The sample values for character 2 on screen 5 start at 2 * 7 + 5 * 5 + 1 = 40 and end at 45 for
// the sixth field. They lie below the maximum of 100, so the modulo leaves them as they are.
TEST(GoldenScreen, FifthScreenOfTheSecondCharacter) {
    EditorHarness h;
    h.openFirstScreen();
    // Goes from character 1 to character 2. No field has been edited, so no notice is expected and
    // the script holds no Enter to close one.
    h.key(kbF3);
    // Screens count from 1 and the first one is open, so four steps forward reach screen 5.
    for (int i = 0; i < 4; ++i) h.key(kbF5);
    h.check([&] { EXPECT_TRUE(test::SameScreen(shown(h), kFifthScreen)); });
    h.runLoop();
}

// Edits a value, leaves the screen and compares while the notice is still open. The expected title
// and range are those of screen 1, so the test also pins down that the next screen does not appear
// until the notice is answered.
TEST(GoldenScreen, MakingChangeNoticeOverTheScreen) {
    EditorHarness h;
    h.openFirstScreen();
    // The first field has the focus when the screen opens, so its 13 becomes 42. The new text
    // differs from the loaded one and lies within the 0 to 255 shown in the frame.
    h.retype("42");
    // Leaving the edited screen is what brings up the notice; the same key on an unedited screen,
    // as in the test before, just moves on.
    h.key(kbF5);
    h.check([&] { EXPECT_TRUE(test::SameScreen(shown(h), kMakingChange)); });
    // Answers the notice's OK button. It has to be queued after the check, since an earlier Enter
    // would close the notice before the comparison.
    h.key(kbEnter);
    h.runLoop();
}

// Needs no event loop: the line is drawn straight into a buffer by Render. The test queues no
// steps, so the harness's destructor finds none left.
TEST(GoldenScreen, StatusLineAloneAtFullWidthAndCutShort) {
    EditorHarness h;  // the editor's status line, drawn on its own
    auto line = h.editor->initStatusLine(TRect(0, 0, 80, 25));
    // The labels take 68 columns. SameScreen does not count the 12 blanks after them, so the
    // expected row can end with the last label.
    EXPECT_TRUE(
        test::SameScreen(test::Render(*line, {80, 1}),
                         {" F3 NxtChar  F4 PrvChar  F5 NxtScrn  F6 PrvScrn  F1 Help  F2 Changes"}));
    // The same view is drawn again and keeps its own size; only the area shrinks. The text
    // therefore breaks off after exactly 30 characters, in the middle of the F5 label, and no
    // label is dropped or moved to fit.
    EXPECT_TRUE(test::SameScreen(test::Render(*line, {30, 1}), {" F3 NxtChar  F4 PrvChar  F5 Nx"}));
}

}  // namespace
