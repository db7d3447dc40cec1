/*
 * Tests how the status line turns keys and clicks into commands and how it colours its items.
 * TwoKeyApp puts two items ahead of the standard ones and records each command event before
 * passing it on. Most tests queue one event, run the loop and compare that record with the
 * expected commands; the drawing test looks at the screen instead.
 */
#include "tui/controls/status_line.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

constexpr std::uint16_t cmA = 251, cmB = 253;

// A program whose status line binds F3 and F5 ahead of the standard keys.
struct TwoKeyApp : TApplication {
    std::vector<std::uint16_t> commands;
    // initViews is called in this body because virtual calls reach the overrides of this class
    // only once the base constructor is done.
    explicit TwoKeyApp(TBackend& b) : TApplication(b) { initViews(); }
    std::unique_ptr<TStatusLine> initStatusLine(const TRect& r) override {
        // The order of the items matters: F5 can also give cmZoom, and the first enabled item with
        // the key wins, so the two own items go before StdStatusKeys.
        return std::make_unique<TStatusLine>(
            statusLineBounds(r),
            std::vector<TStatusDef>{
                NewStatusDef(0, 0xFFFF,
                             std::vector<TStatusItem>{NewStatusKey("~F3~ First", kbF3, cmA),
                                                      NewStatusKey("~F5~ Second", kbF5, cmB)} +
                                 StdStatusKeys())});
    }
    void handleEvent(TEvent& e) override {
        // Recorded before the base class gets the event, which it may change through the
        // reference.
        if (e.what == evCommand) commands.push_back(e.message.command);
        TApplication::handleEvent(e);
    }
};

struct KeyCase {
    bool bEnabled;
    bool zoomEnabled;
    std::uint16_t key;
    std::vector<std::uint16_t> expected;
};

std::string NameOf(const KeyCase& c) {
    // Only departures from the usual state are added, which keeps the three F5 rows apart:
    // "SecondOffZoomOn" follows the key name when cmB is off and cmZoom on.
    return test::KeyName(c.key) + (c.bEnabled ? "" : "SecondOff") + (c.zoomEnabled ? "ZoomOn" : "");
}

class StatusKeys : public ::testing::TestWithParam<KeyCase> {};

TEST_P(StatusKeys, FirstEnabledItemWithTheKeyWins) {
    const KeyCase c = GetParam();
    THeadlessBackend backend;
    TwoKeyApp app(backend);
    if (!c.bEnabled) TView::disableCommand(cmB);
    if (c.zoomEnabled) TView::enableCommand(cmZoom);
    backend.pushKey(c.key);
    ::test::RunScript(backend, [&] { app.run(); });
    EXPECT_EQ(app.commands, c.expected);
}

// The F5 rows show the search going on past a disabled item: cmB when it is enabled, else cmZoom,
// and no command when both are off.
INSTANTIATE_TEST_SUITE_P(
    Table, StatusKeys,
    ::testing::Values(KeyCase{true, false, kbF3, {cmA}}, KeyCase{true, true, kbF5, {cmB}},
                      KeyCase{false, true, kbF5, {cmZoom}}, KeyCase{false, false, kbF5, {}},
                      KeyCase{true, false, kbAltF3, {}}, KeyCase{true, false, kbF10, {cmMenu}}),
    test::CaseName());

TEST(StatusLine, DrawsItemsWithHotKeysAndGreysDisabledOnes) {
    THeadlessBackend backend;
    TwoKeyApp app(backend);
    TView::disableCommand(cmB);
    // No event loop runs in this test, so the changed state has to be drawn by hand.
    app.redraw();
    EXPECT_EQ(backend.row(24).substr(0, 21), " F3 First  F5 Second ");
    const auto& s = backend.screen();
    // In the text above, "F3" starts at column 1, "First" at 4, "F5" at 11 and "Second" at 14. A
    // disabled item loses the hot colour of its key too.
    EXPECT_EQ(s.at(1, 24).color, TColor::StatusHot);
    EXPECT_EQ(s.at(4, 24).color, TColor::StatusNormal);
    EXPECT_EQ(s.at(11, 24).color, TColor::StatusDisabled);
    EXPECT_EQ(s.at(14, 24).color, TColor::StatusDisabled);
}

TEST(StatusLine, AClickOnAnItemGivesItsCommand) {
    THeadlessBackend backend;
    TwoKeyApp app(backend);
    // Column 13 is the blank between "F5" and "Second", so the whole width of an item takes
    // clicks.
    backend.pushClick({13, 24});
    ::test::RunScript(backend, [&] { app.run(); });
    EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmB});
}

TEST(StatusLine, AltXQuitsTheEventLoop) {
    THeadlessBackend backend;
    TwoKeyApp app(backend);
    backend.pushKey(kbAltX);
    app.run();  // returns: no exception from an exhausted script
    EXPECT_EQ(app.commands, std::vector<std::uint16_t>{cmQuit});
}

}  // namespace
