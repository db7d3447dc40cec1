/*
 * Prints which cells of the 80 by 25 screen change when Tab is pressed on the first screen, then
 * the cursor and the whole text; it compares nothing with an expected result.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include "tests/support/editor_harness.h"
#include "tui/core/keys.h"
using namespace tui;
TEST(Probe, Tab) {
    test::EditorHarness h;
    h.openFirstScreen();
    TScreenBuffer before;
    // Takes a copy, as the Tab queued next changes the backend's screen.
    h.check([&] { before = h.backend.screen(); });
    h.key(kbTab);
    h.check([&] {
        const TScreenBuffer& after = h.backend.screen();
        for (int y = 0; y < 25; ++y) for (int x = 0; x < 80; ++x)
            if (!(before.at(x,y) == after.at(x,y)))
                std::printf("(%d,%d) '%lc' %d -> '%lc' %d\n", x, y, (wint_t)before.at(x,y).ch, (int)before.at(x,y).color, (wint_t)after.at(x,y).ch, (int)after.at(x,y).color);
        std::printf("cursor %d,%d\n", h.backend.cursor().x, h.backend.cursor().y);
        std::printf("%s\n", h.screen().c_str());
    });
    h.runLoop();
}
