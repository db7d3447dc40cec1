#include <gtest/gtest.h>

#include "tests/tui/headless_app.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

struct WindowApp : test::HeadlessApp {
    TWindow* win = nullptr;
    WindowApp() { win = app.insertWindow(std::make_unique<TDialog>(TRect(10, 5, 40, 15), "Win")); }
    TPoint at() const { return win->origin; }
};

TEST(Window, MovesWithCtrlF5AndArrowsAndEscPutsItBack) {
    WindowApp h;
    h.backend.pushKey(kbCtrlF5);
    h.backend.pushKey(kbRight);
    h.backend.pushKey(kbRight);
    h.backend.pushKey(kbDown);
    h.backend.pushKey(kbEnter);
    h.backend.then([&] { EXPECT_EQ(h.at(), (TPoint{12, 6})); });
    h.backend.pushKey(kbCtrlF5);
    h.backend.pushKey(kbLeft);
    h.backend.pushKey(kbEsc);
    h.runScript();
    EXPECT_EQ(h.at(), (TPoint{12, 6}));
}

TEST(Window, DragsByItsTitleLine) {
    WindowApp h;
    // The desktop starts on row 1: the title line is on screen row 6.
    h.backend.push(TEvent::mouseEvent(evMouseDown, {20, 6}));
    h.backend.push(TEvent::mouseEvent(evMouseMove, {25, 9}));
    h.backend.push(TEvent::mouseEvent(evMouseUp, {25, 9}, 0));
    h.runScript();
    EXPECT_EQ(h.at(), (TPoint{15, 8}));
}

TEST(Window, CloseIconAndAltF3CloseAModelessWindow) {
    for (bool byMouse : {true, false}) {
        WindowApp h;
        if (byMouse)
            h.backend.pushClick({10 + 3, 6});
        else
            h.backend.pushKey(kbAltF3);
        h.runScript();
        EXPECT_TRUE(h.app.deskTop->children().empty()) << byMouse;
        EXPECT_FALSE(TView::commandEnabled(cmClose));
    }
}

}  // namespace
