#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/controls/message_box.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

constexpr std::uint16_t cmLeave = 200;

// A window that, on the command or broadcast cmLeave, asks to go and then (if told to) shows a
// message box from the same handler; it writes down when it is destroyed.
struct LeavingWindow : TDialog {
    LeavingWindow(TRect bounds, std::vector<std::string>* log, std::string name)
        : TDialog(bounds, name), log_(log), name_(std::move(name)) {}
    ~LeavingWindow() override { log_->push_back(name_ + " destroyed"); }
    void handleEvent(TEvent& event) override {
        TDialog::handleEvent(event);
        if (!(event.what & (evCommand | evBroadcast)) || event.message.command != cmLeave) return;
        if (event.what == evCommand) clearEvent(event);
        TProgram::application->destroyLater(this);
        log_->push_back(name_ + (state & sfVisible ? " shown" : " hidden"));
        if (withBox) {
            MessageBox("Going", mfInformation | mfOKButton);
            log_->push_back(name_ + " after the box");
        }
    }
    bool withBox = false;

  private:
    std::vector<std::string>* log_;
    std::string name_;
};

// The log outlives the program, whose teardown destroys the windows still there.
struct Log {
    std::vector<std::string> log;
};

struct TwoWindows : Log, test::HeadlessApp {
    LeavingWindow* below = nullptr;
    LeavingWindow* above = nullptr;
    TwoWindows() {
        below = insert(TRect(2, 2, 30, 10), "below");
        above = insert(TRect(10, 5, 40, 15), "above");
    }
    LeavingWindow* insert(TRect bounds, const std::string& name) {
        return static_cast<LeavingWindow*>(
            app.insertWindow(std::make_unique<LeavingWindow>(bounds, &log, name)));
    }
};

// Asked to go from its own handler, a window is hidden at once and the
// focus moves on; it is destroyed only when the program's loop has finished
// the event, so a handler that runs a modal box after asking still runs in
// a whole view, and the box's own loop does not destroy it.
TEST(DestroyLater, TheViewIsHiddenAtOnceAndDestroyedAfterTheEventEvenAcrossAModalBox) {
    TwoWindows h;
    h.above->withBox = true;
    h.backend.pushCommand(cmLeave);
    h.backend.then([&] {
        h.log.push_back("box up");
        EXPECT_EQ(h.app.deskTop->children().size(), 3u);
        EXPECT_TRUE(h.below->state & sfSelected);
    });
    h.backend.pushKey(kbEnter);
    h.backend.then([&] {
        EXPECT_EQ(h.app.deskTop->children().size(), 1u);
        EXPECT_EQ(h.app.deskTop->current, h.below);
        EXPECT_TRUE(h.below->state & sfFocused);
    });
    h.runScript();
    EXPECT_EQ(h.log, (std::vector<std::string>{"above hidden", "box up", "above after the box",
                                               "above destroyed"}));
}

// Several views asked to go during one event all go after it, in the order
// they were first asked, each once however often it was asked.
TEST(DestroyLater, EveryViewAskedDuringOneEventGoesAfterItOnce) {
    TwoWindows h;
    // Asked before the event reaches it, and once more by itself.
    h.backend.then([&] { h.app.destroyLater(h.above); });
    h.backend.push(TEvent::broadcast(cmLeave));
    h.backend.then([&] { h.log.push_back("next event"); });
    h.runScript();
    EXPECT_EQ(h.log, (std::vector<std::string>{"below hidden", "above hidden", "above destroyed",
                                               "below destroyed", "next event"}));
    EXPECT_TRUE(h.app.deskTop->children().empty());
    EXPECT_EQ(h.app.deskTop->current, nullptr);
}

}  // namespace
