/*
 * Checks the box that reports the progress of long work: it appears only after half a second,
 * shows the percentage and leaves the screen as it found it. A test moves the clock by hand and
 * calls the reporter as the work would, then reads what reached the in-memory terminal. No event
 * loop runs, so whatever appears was drawn from within a report or finish.
 */
#include "app/progress_meter.h"

#include <gtest/gtest.h>

#include <chrono>

#include "tui/controls/desktop.h"
#include "tui/controls/program.h"
#include "tui/terminal/headless_backend.h"

namespace {

using app::TProgressMeter;
using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// A program on an in-memory terminal and a clock the test moves.
class ProgressMeterTest : public ::testing::Test {
  protected:
    ProgressMeterTest() { program.initViews(); }

    // The closure reads the fixture's time at each call, so adding to now is all it takes to let
    // time pass for a meter already built.
    TProgressMeter::TClock clock() {
        return [this] { return Clock::time_point{} + now; };
    }
    // What the terminal shows now (only what was handed to it).
    bool shows(const std::string& text) const { return backend.contains(text); }

    // Must stay above program, which is constructed with a reference to it.
    tui::THeadlessBackend backend{tui::TPoint{80, 25}};
    tui::TApplication program{backend};
    milliseconds now{1000};
};

TEST_F(ProgressMeterTest, WorkLongerThanHalfASecondShowsTheBoxWithThePercentage) {
    program.redraw();
    const std::string before = backend.text();
    TProgressMeter meter("Searching the saved game", clock());
    const rt::TProgress report = meter.reporter();

    now += milliseconds(100);
    report(10, 200);
    EXPECT_FALSE(meter.boxShown());
    EXPECT_FALSE(shows("Please Wait"));

    // Brings the total to 550 ms, just over the limit; 100 of 200 is the 50% expected below.
    now += milliseconds(450);
    report(100, 200);
    ASSERT_TRUE(meter.boxShown());
    EXPECT_TRUE(shows("Please Wait"));
    EXPECT_TRUE(shows("Searching the saved game"));
    EXPECT_TRUE(shows("50%"));

    // 199 of 200 is 99.5%, shown rounded down. The clock stands still here, so a new percentage is
    // drawn without waiting.
    report(199, 200);
    EXPECT_TRUE(shows("99%"));
    EXPECT_FALSE(shows("50%"));

    meter.finish();
    EXPECT_FALSE(meter.boxShown());
    EXPECT_EQ(backend.text(), before) << "the screen is as it was";
}

TEST_F(ProgressMeterTest, ShortWorkShowsNothing) {
    program.redraw();
    const std::string before = backend.text();
    {
        TProgressMeter meter("Writing NEW.DBS", clock());
        const rt::TProgress report = meter.reporter();
        // Eleven reports 40 ms apart end at 440 ms, still under half a second although the work
        // reaches 100%.
        for (int done = 0; done <= 100; done += 10) {
            now += milliseconds(40);
            report(done, 100);
        }
        EXPECT_FALSE(meter.boxShown());
        meter.finish();
    }
    EXPECT_EQ(backend.text(), before);
    EXPECT_FALSE(shows("Please Wait"));
}

// The terminal changes size while the work runs and reads no events: the
// next report draws the screen for the new size, or says it is too small.
TEST_F(ProgressMeterTest, AResizeDuringTheWorkIsDrawnAtOnce) {
    program.setMinimumSize({80, 24});
    TProgressMeter meter("Searching the saved game", clock());
    const rt::TProgress report = meter.reporter();
    now += milliseconds(600);
    report(10, 100);
    ASSERT_TRUE(shows("Please Wait"));

    backend.resizeNow({50, 15});
    // Repeats the earlier 10%, so only the new size can be the cause of the redraw.
    report(10, 100);
    EXPECT_TRUE(shows("Terminal too small: 50x15, needs 80x24")) << backend.text();

    backend.resizeNow({100, 30});
    report(20, 100);
    EXPECT_EQ(backend.screen().size(), (tui::TPoint{100, 30}));
    EXPECT_FALSE(shows("Terminal too small"));
    EXPECT_TRUE(shows("20%"));
    EXPECT_TRUE(shows("Please Wait"));
    // The desktop follows the new size as well: 30 rows less the two it doesn't cover.
    EXPECT_EQ(program.deskTop->size, (tui::TPoint{100, 28}));
    meter.finish();
    EXPECT_FALSE(shows("Please Wait"));
}

}  // namespace
