/*
 * Tests the system error prompt with scripted keys: what it shows while open, which answer each
 * key gives, and that it leaves the screen afterwards. The script is queued before
 * SystemErrorRetry is called, because that call returns only once the prompt is answered.
 */
#include "tui/controls/sys_error.h"

#include <gtest/gtest.h>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

struct Answer {
    TEvent key;
    bool retry;
};

// The key alone makes the name, so two rows with the same key would clash.
std::string NameOf(const Answer& a) { return test::KeyName(a.key.keyDown.keyCode); }

class SystemErrorPrompt : public ::testing::TestWithParam<Answer> {};

TEST_P(SystemErrorPrompt, NamesTheProblemAndAnswersRetryOrCancel) {
    test::HeadlessApp h;
    h.backend.then([&] {
        EXPECT_TRUE(h.backend.contains("Disk is full writing new.dbs"));
        EXPECT_TRUE(h.backend.contains("Retry"));
        EXPECT_TRUE(h.backend.contains("Cancel"));
    });
    h.backend.push(GetParam().key);
    EXPECT_EQ(SystemErrorRetry("Disk is full writing new.dbs"), GetParam().retry);
    EXPECT_FALSE(h.screen().find("Disk is full") != std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Keys, SystemErrorPrompt,
                         ::testing::Values(Answer{TEvent::key(kbEnter), true},
                                           Answer{TEvent::key(kbAltR), true},
                                           Answer{TEvent::key(kbEsc), false}),
                         test::CaseName());

TEST(SystemErrorPromptName, ShowsControlCharactersAndStrayBytesOfTheNameEscaped) {
    test::HeadlessApp h;
    bool shown = false;
    // Three bytes have to be escaped: ESC, the carriage return, and 0xe9, which is not well-formed
    // UTF-8 with a "." after it. The "[2J" is plain text and stays.
    h.backend.then(
        [&] { shown = h.backend.contains("Drive not ready reading \\x1b[2J\\x0d\\xe9.dbs"); });
    h.backend.pushKey(kbEsc);
    EXPECT_FALSE(SystemErrorRetry("Drive not ready reading \x1b[2J\r\xe9.dbs"));
    EXPECT_TRUE(shown) << h.backend.text();
}

}  // namespace
