/*
 * Runs the application on a headless backend and changes the terminal's size under it, to check
 * that layout, windows and a modal box come through. Resizes, keys and checks are queued on the
 * backend first and take effect in that order once the script runs, so a check passed to then()
 * sees the screen as the earlier steps left it. Those checks refer to locals of the test, which
 * must outlive the run.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "tui/controls/button.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/controls/frame.h"
#include "tui/controls/input_line.h"
#include "tui/controls/message_box.h"
#include "tui/controls/status_line.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

// The window starts at row 15, below everything a 15-row terminal can show, so it has to be moved.
// The desktop gets 13 rows, two fewer than the screen, and the status line takes row 14, counted
// from 0.
TEST(Resize, StatusLineFollowsTheLastRowAndWindowsStayReachable) {
    test::HeadlessApp h;
    auto w = std::make_unique<TDialog>(TRect(50, 15, 75, 20), "Far");
    TWindow* win = h.app.insertWindow(std::move(w));
    h.backend.resize({60, 15});
    h.backend.then([&] {
        EXPECT_EQ(h.backend.screen().size(), (TPoint{60, 15}));
        EXPECT_EQ(h.app.statusLine->origin.y, 14);
        EXPECT_EQ(h.app.deskTop->size, (TPoint{60, 13}));
        // The title line is still on the desktop.
        EXPECT_LT(win->origin.x, 60 - 3);
        EXPECT_LT(win->origin.y, 13);
    });
    h.runScript();
}

TEST(Resize, TerminalSmallerThanTheLayoutClipsAndKeepsWorking) {
    THeadlessBackend backend({30, 8});
    TApplication app(backend);
    app.initViews();
    auto d = std::make_unique<TDialog>(TRect(0, 0, 70, 20), "Wide");
    d->options |= ofCentered;
    app.insertWindow(std::move(d));
    backend.pushKey(kbTab);
    backend.pushKey(kbAltF3);
    backend.then([&] { EXPECT_TRUE(app.deskTop->children().empty()); });
    ::test::RunScript(backend, [&] { app.run(); });
    EXPECT_EQ(backend.screen().size(), (TPoint{30, 8}));
}

// A window like the character screen: 70 by 20, centred, a field and a button.
TWindow* InsertScreen(TApplication& app) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 70, 20), "MIRELDA");
    d->options |= ofCentered;
    d->insertView(std::make_unique<TButton>(TRect(2, 14, 12, 16), "~N~ext Char", cmOK, bfNormal));
    d->insertView(std::make_unique<TInputLine>(TRect(28, 3, 40, 4), 8));
    // The application takes over the window; the pointer returned is only for looking at it and
    // must not be used once the window is closed.
    return app.insertWindow(std::move(d));
}

// Each shrink to 1 by 1 is followed by a larger size before anything is checked, so bounds cut
// down by the first step and then kept would show up. At 40 by 12 the desktop is 40 by 10 and the
// window fills it; back at 80 by 25 it must match what was recorded at the start.
TEST(Resize, AfterShrinkingToOneByOneEveryWindowHasItsOwnSizeAndPlace) {
    test::HeadlessApp h;
    TWindow* win = InsertScreen(h.app);
    const TRect home = win->getBounds();
    const std::string before = h.screen();
    h.backend.resize({1, 1});
    h.backend.resize({40, 12});
    h.backend.then([&] {
        // Only while the desktop is smaller: moved and cut to lie on it.
        const TRect r = win->getBounds();
        EXPECT_EQ(r, TRect(0, 0, 40, 10));
        EXPECT_EQ(win->frame->size, r.b - r.a);
    });
    h.backend.resize({1, 1});
    h.backend.resize({80, 25});
    h.backend.then([&] {
        EXPECT_EQ(win->getBounds(), home);
        EXPECT_EQ(win->frame->getBounds(), win->getExtent());
        EXPECT_EQ(h.backend.text(), before);
    });
    h.runScript();
}

// MessageBox runs the script itself, so all steps are queued before the call, and the Enter at the
// end closes the box. The first picture is taken inside a step because the box is not on the
// screen any earlier.
TEST(Resize, ANoticeOpenWhileTheTerminalShrinksKeepsItsBorderAndButton) {
    test::HeadlessApp h;
    InsertScreen(h.app);
    std::string before;
    h.backend.then([&] { before = h.backend.text(); });
    for (const TPoint size : {TPoint{1, 1}, TPoint{20, 5}, TPoint{1, 1}, TPoint{80, 25}})
        h.backend.resize(size);
    h.backend.then([&] {
        EXPECT_EQ(h.backend.text(), before);
        EXPECT_NE(h.backend.row(14).find("OK"), std::string::npos);
        EXPECT_EQ(test::ColumnOf(h.backend.row(8), "╔"), 20) << h.backend.text();
    });
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(MessageBox("Making Change", mfInformation | mfOKButton), cmOK);
    test::ExpectScriptUsedUp(h.backend);
}

// The sizes sit on either side of each change of wording: the longest text that fits is shown.
// With "37x3" the full text has exactly 37 characters, so at width 36 the next shorter one, 28
// characters long, takes over.
TEST(Resize, ATerminalTooSmallKeepsTheSizesInViewAtAnyWidth) {
    const struct {
        TPoint size;
        const char* shown;
    } cases[] = {
        {{79, 24}, "Terminal too small: 79x24, needs 80x24"},
        {{37, 3}, "Terminal too small: 37x3, needs 80x24"},
        {{36, 3}, "Too small: 36x3, needs 80x24"},
        {{28, 5}, "Too small: 28x5, needs 80x24"},
        {{27, 5}, "Too small, needs 80x24"},
        {{22, 5}, "Too small, needs 80x24"},
        {{21, 5}, "Needs 80x24"},
        {{20, 5}, "Needs 80x24"},
        {{12, 1}, "Needs 80x24"},
        {{11, 1}, "Needs 80x24"},
        {{10, 1}, "80x24"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y));
        THeadlessBackend backend(c.size);
        TApplication app(backend);
        app.setMinimumSize({80, 24});
        app.initViews();
        backend.then([&] {
            const std::string shown = c.shown;
            // The number of blanks is computed unsigned, so the expected text of a new case must
            // not be longer than its width.
            EXPECT_EQ(backend.row(0), shown + std::string(c.size.x - shown.size(), ' '));
        });
        ::test::RunScript(backend, [&] { app.run(); });
    }
}

TEST(Resize, ATerminalTooSmallShowsOneLineIgnoresInputAndCarriesOnWhenItGrows) {
    THeadlessBackend backend({50, 15});
    TApplication app(backend);
    app.setMinimumSize({80, 24});
    app.initViews();
    // Laid out at the minimum size meanwhile.
    EXPECT_EQ(app.deskTop->size, (TPoint{80, 22}));
    TWindow* win = InsertScreen(app);
    const TRect home = win->getBounds();
    backend.then([&] {
        EXPECT_EQ(backend.screen().size(), (TPoint{50, 15}));
        EXPECT_EQ(backend.row(0).substr(0, 38), "Terminal too small: 50x15, needs 80x24");
        EXPECT_EQ(backend.text().find("MIRELDA"), std::string::npos);
    });
    backend.pushKey(kbAltF3);  // would close the window
    backend.pushText("7");
    backend.resize({79, 30});
    backend.then(
        [&] { EXPECT_EQ(backend.row(0).substr(0, 38), "Terminal too small: 79x30, needs 80x24"); });
    backend.resize({80, 24});
    backend.then([&] {
        // ASSERT leaves this step at once if the window has been closed, before the next line
        // would use a dangling pointer.
        ASSERT_EQ(app.deskTop->children().size(), 1u);
        EXPECT_EQ(win->getBounds(), home);
        EXPECT_NE(backend.text().find(" MIRELDA "), std::string::npos) << backend.text();
        EXPECT_EQ(backend.text().find("Terminal too small"), std::string::npos);
        EXPECT_EQ(backend.row(5).substr(35, 8), "        ") << "the 7 was typed";
    });
    // The same key now closes the window, which shows that it was the small size that made the
    // first one go unheard.
    backend.pushKey(kbAltF3);
    backend.then([&] { EXPECT_TRUE(app.deskTop->children().empty()); });
    ::test::RunScript(backend, [&] { app.run(); });
}

}  // namespace
