/*
 * Opens message boxes on a headless application and checks their place, title, text and marked
 * button, and the command each key ends them with. MessageBox returns only when the box has ended,
 * so the events and the screen checks are queued before the call. Their order matters: a check
 * placed after the closing key would no longer find the box. Each case builds an application of
 * its own, which must exist before MessageBox is called.
 */
#include "tui/controls/message_box.h"

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/case_name.h"
#include "tests/support/headless_app.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

struct BoxCase {
    std::uint16_t options;
    const char* title;
    TEvent key;
    std::uint16_t expected;
};

// The title alone would not do: two cases are titled "Information" and differ only in their key,
// and googletest needs distinct names.
std::string NameOf(const BoxCase& c) {
    return std::string(c.title) + "By" + test::KeyName(c.key.keyDown.keyCode);
}

class MessageBoxTest : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxTest, CentredFortyByNineTitledByKindEndedByKey) {
    const BoxCase c = GetParam();
    test::HeadlessApp h;
    std::string shown, title, text;
    h.check([&] {
        shown = h.backend.text();
        title = h.boxTitle();
        text = h.boxText();
    });
    h.backend.push(c.key);
    const std::uint16_t result = MessageBox("Making Change", c.options);
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(title, c.title);
    EXPECT_EQ(text, "Making Change");
    // Desktop rows 1..23 (23 rows), box 9 rows: top at 1 + 7 = 8; 80 columns: left at 20.
    std::istringstream lines(shown);
    std::vector<std::string> rows;
    for (std::string l; std::getline(lines, l);) rows.push_back(l);
    // The rows are indexed up to 16 below, so a short screen has to stop the test here.
    ASSERT_EQ(rows.size(), 25u);
    EXPECT_NE(rows[8].find(c.title), std::string::npos) << rows[8];
    // The frame's characters take several bytes each in UTF-8, so the place is counted in
    // characters; a byte offset would be wrong after the first of them.
    EXPECT_EQ(test::ColumnOf(rows[8], "╔"), 20) << rows[8];
    // The opposite corner confirms the size: 20 + 40 - 1 = 59 across and 8 + 9 - 1 = 16 down.
    EXPECT_EQ(test::ColumnOf(rows[16], "╝"), 59) << rows[16];
    EXPECT_NE(rows[10].find("Making Change"), std::string::npos);
    EXPECT_NE(rows[14].find("OK"), std::string::npos);
    // The box is gone afterwards.
    EXPECT_EQ(h.screen().find("Making Change"), std::string::npos);
}

// Esc gives cmCancel even though the box has only an OK button, and a space presses the focused
// button just as Enter does.
INSTANTIATE_TEST_SUITE_P(Kinds, MessageBoxTest,
                         ::testing::Values(BoxCase{mfInformation | mfOKButton, "Information",
                                                   TEvent::key(kbEnter), cmOK},
                                           BoxCase{mfError | mfOKButton, "Error",
                                                   TEvent::key(kbEsc), cmCancel},
                                           BoxCase{mfInformation | mfOKButton, "Information",
                                                   TEvent::character(' '), cmOK}),
                         test::CaseName());

// Enter presses the default button, which is marked and holds the focus: the
// first one, or No where the question asks for it.
TEST(MessageBoxDefault, EnterPressesTheFirstButtonOrNoWhereNoIsTheDefault) {
    struct Case {
        std::uint16_t options;
        std::uint16_t expected;
        const char* marked;
    };
    // The third case asks for No as the default in a box without a No button: the first button,
    // OK, stays the default.
    for (const Case& c :
         {Case{mfConfirmation | mfYesButton | mfNoButton, cmYes, "»Yes«"},
          Case{mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo, cmNo, "»No«"},
          Case{mfInformation | mfOKButton | mfDefaultNo, cmOK, "»OK«"}}) {
        test::HeadlessApp h;
        std::string shown;
        h.check([&] { shown = h.backend.text(); });
        h.backend.push(TEvent::key(kbEnter));
        EXPECT_EQ(MessageBox("Quit?", c.options), c.expected) << c.marked;
        EXPECT_NE(shown.find(c.marked), std::string::npos) << shown;
    }
}

// Left and Right move the focus along the row of buttons, round its ends;
// Enter then presses the button reached, and the default one loses its marks.
TEST(MessageBoxDefault, LeftAndRightMoveAlongTheButtonsAndEnterPressesTheOneReached) {
    struct Case {
        std::uint16_t options;
        std::uint16_t arrow;
        std::uint16_t expected;
        const char* what;
    };
    // With two buttons either arrow leads to the other one, so Left from Yes and Right from Yes
    // both end on No; the cases differ in whether the move goes round the end.
    for (const Case& c :
         {Case{mfConfirmation | mfYesButton | mfNoButton, kbRight, cmNo, "Yes, Right: No"},
          Case{mfConfirmation | mfYesButton | mfNoButton, kbLeft, cmNo, "Yes, Left: round to No"},
          Case{mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo, kbRight, cmYes,
               "No, Right: round to Yes"},
          Case{mfConfirmation | mfOKButton | mfCancelButton, kbLeft, cmCancel,
               "OK, Left: round to Cancel"}}) {
        test::HeadlessApp h;
        std::string shown;
        // The arrow comes before the check, so the screen is captured with the focus already moved
        // and the box still open.
        h.backend.push(TEvent::key(c.arrow));
        h.check([&] { shown = h.backend.text(); });
        h.backend.push(TEvent::key(kbEnter));
        EXPECT_EQ(MessageBox("Quit?", c.options), c.expected) << c.what;
        // No button at all may carry the marks: the default has lost them and the one reached does
        // not take them over.
        EXPECT_EQ(shown.find("»"), std::string::npos) << c.what << "\n" << shown;
    }
}

}  // namespace
