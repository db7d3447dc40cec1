#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/controls/status_line.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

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

}  // namespace
