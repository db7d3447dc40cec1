/*
 * Tests moving, dragging and closing windows and the note in a window's frame, mostly with
 * scripted keys and mouse events on a headless application. The application owns an inserted
 * window, so the pointers kept here are good only until it is closed. Closing takes two steps,
 * hiding during the event and destruction after it, and WatchedWindow records both. The frame note
 * needs no application: its windows are rendered directly.
 */
#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "tests/support/render.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

struct WindowApp : test::HeadlessApp {
    TWindow* win = nullptr;
    WindowApp() { win = app.insertWindow(std::make_unique<TDialog>(TRect(10, 5, 40, 15), "Win")); }
    // Reads through win, so call it only while the window is open.
    TPoint at() const { return win->origin; }
};

TEST(Window, MovesWithCtrlF5AndArrowsAndEscPutsItBack) {
    WindowApp h;
    h.backend.pushKey(kbCtrlF5);
    h.backend.pushKey(kbRight);
    h.backend.pushKey(kbRight);
    h.backend.pushKey(kbDown);
    h.backend.pushKey(kbEnter);
    // Two steps right and one down from (10, 5), kept by Enter.
    h.backend.then([&] { EXPECT_EQ(h.at(), (TPoint{12, 6})); });
    h.backend.pushKey(kbCtrlF5);
    h.backend.pushKey(kbLeft);
    h.backend.pushKey(kbEsc);
    h.runScript();
    // Esc goes back to where this second move began, column 12, and not to the first position at
    // column 10.
    EXPECT_EQ(h.at(), (TPoint{12, 6}));
}

TEST(Window, DragsByItsTitleLine) {
    WindowApp h;
    // The desktop starts on row 1: the title line is on screen row 6.
    h.backend.push(TEvent::mouseEvent(evMouseDown, {20, 6}));
    h.backend.push(TEvent::mouseEvent(evMouseMove, {25, 9}));
    h.backend.push(TEvent::mouseEvent(evMouseUp, {25, 9}, 0));
    h.runScript();
    // The pointer went 25 - 20 = 5 columns and 9 - 6 = 3 rows, and the window follows by the same
    // amount from (10, 5).
    EXPECT_EQ(h.at(), (TPoint{15, 8}));
}

TEST(Window, CloseIconAndAltF3CloseAModelessWindow) {
    for (bool byMouse : {true, false}) {
        WindowApp h;
        // The close icon is clicked 3 columns in from the window's left edge at 10; desktop row 5
        // is screen row 6.
        if (byMouse)
            h.backend.pushClick({10 + 3, 6});
        else
            h.backend.pushKey(kbAltF3);
        h.runScript();
        EXPECT_TRUE(h.app.deskTop->children().empty()) << byMouse;
        // With no window left to close, the command itself is switched off.
        EXPECT_FALSE(TView::commandEnabled(cmClose));
    }
}

// A window that notes, right after it has handled its close command, whether
// it is still whole, and when it is destroyed.
struct WatchedWindow : TDialog {
    WatchedWindow(bool* destroyed, std::vector<std::string>* seen)
        : TDialog(TRect(10, 5, 40, 15), "Watched"), destroyed_(destroyed), seen_(seen) {}
    ~WatchedWindow() override { *destroyed_ = true; }
    void handleEvent(TEvent& event) override {
        // Noted beforehand, since the base class may change the event while handling it.
        const bool closing = event.what == evCommand && event.message.command == cmClose;
        TDialog::handleEvent(event);
        // Members are still used after the close was handled, which works only because destruction
        // waits until the event is over.
        if (closing)
            seen_->push_back(std::string(*destroyed_ ? "destroyed" : "whole") +
                             (state & sfVisible ? ", shown" : ", hidden"));
    }
    bool* destroyed_;
    std::vector<std::string>* seen_;
};

TEST(Window, AClosedWindowIsHiddenAtOnceAndDestroyedAfterTheEvent) {
    // Both are declared before the application, so they outlive the window that writes to them,
    // even if it is destroyed only with the application.
    bool destroyed = false;
    std::vector<std::string> seen;
    test::HeadlessApp h;
    h.app.insertWindow(std::make_unique<WatchedWindow>(&destroyed, &seen));
    h.backend.pushKey(kbAltF3);
    // A later step of the script, so the close event is finished by then.
    h.backend.then([&] {
        EXPECT_TRUE(destroyed);
        EXPECT_TRUE(h.app.deskTop->children().empty());
        EXPECT_EQ(h.app.deskTop->current, nullptr);
    });
    h.runScript();
    EXPECT_EQ(seen, std::vector<std::string>{"whole, hidden"});
}

}  // namespace

namespace {

// A window that says something in its bottom frame line.
class TNotedWindow : public TDialog {
  public:
    TNotedWindow(int width, std::string note)
        : TDialog(TRect(0, 0, width, 4), "N"), note_(std::move(note)) {}
    std::string frameNote() const override { return note_; }

  private:
    std::string note_;
};

TEST(Window, FrameShowsItsNoteAtTheRightOfTheBottomLineWhereItFits) {
    struct Case {
        int width;
        const char* note;
        const char* bottom;
    };
    // The note takes its 7 characters, a blank on each side, a line piece at each end and two
    // corners: 7 + 2 + 2 + 2 = 13. That is the least width that shows it, and at 12 the line stays
    // plain.
    const Case cases[] = {
        {20, "0 to 20", "└──────── 0 to 20 ─┘"},
        {20, "", "└──────────────────┘"},
        {12, "0 to 20", "└──────────┘"},  // no room: not shown
        {13, "0 to 20", "└─ 0 to 20 ─┘"},
    };
    for (const Case& c : cases) {
        TNotedWindow w(c.width, c.note);
        // Row 3 is the bottom line of a window 4 rows high.
        EXPECT_EQ(test::Render(w, {c.width, 4})[3], c.bottom) << c.width << " " << c.note;
    }
}

}  // namespace
