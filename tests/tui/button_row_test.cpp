// A dialog's buttons as Enter and the arrow keys reach them: the face of the
// button Enter presses, and Left and Right along a row of buttons.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/headless_app.h"
#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/input_line.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

enum : std::uint16_t { cmFirst = 200 };

// A dialog that notes the buttons' commands it receives in INTO, which
// outlives it (executeDialog destroys the dialog).
struct NotingDialog : TDialog {
    std::vector<std::uint16_t>& pressed;
    explicit NotingDialog(std::vector<std::uint16_t>& into)
        : TDialog(TRect(0, 0, 60, 12), "Row"), pressed(into) {}
    void handleEvent(TEvent& e) override {
        if (e.what == evCommand && e.message.command >= cmFirst)
            pressed.push_back(e.message.command);
        TDialog::handleEvent(e);
    }
};

// A field, then a row of COUNT buttons (the second the default one), each
// 10 wide; another button below the row.
struct RowDialog {
    explicit RowDialog(int count)
        : owned(std::make_unique<NotingDialog>(pressed)), dialog(owned.get()) {
        field = dialog->insertView(std::make_unique<TInputLine>(TRect(2, 2, 20, 3), 8));
        for (int i = 0; i < count; ++i) {
            const int x = 2 + 12 * i;
            buttons.push_back(dialog->insertView(std::make_unique<TButton>(
                TRect(x, 5, x + 10, 7), "B" + std::to_string(i + 1),
                static_cast<std::uint16_t>(cmFirst + i), i == 1 ? bfDefault : bfNormal)));
        }
        below = dialog->insertView(
            std::make_unique<TButton>(TRect(2, 8, 12, 10), "Below", cmFirst + 50, bfNormal));
        field->setText("123");
        field->select();
    }
    std::vector<std::uint16_t> pressed;
    std::unique_ptr<NotingDialog> owned;
    NotingDialog* dialog;
    TInputLine* field;
    std::vector<TButton*> buttons;
    TButton* below;
};

// The colour of a button's face, and whether its row shows the default marks.
TColor faceOf(test::HeadlessApp& h, const TButton* b) {
    h.app.redraw();
    const TPoint at = b->makeGlobal({1, 0});
    return h.backend.screen().at(at.x, at.y).color;
}
bool marked(test::HeadlessApp& h, const TButton* b) {
    h.app.redraw();
    const TPoint at = b->makeGlobal({0, 0});
    return h.backend.row(at.y).find("»") != std::string::npos;
}

TEST(ButtonRow, TheDefaultFaceIsWornOnlyWhileEnterPressesThatButton) {
    test::HeadlessApp h;
    RowDialog r(3);
    TButton* defaultButton = r.buttons[1];
    const auto expect = [&](const TButton* enter, TColor face, bool marks, const char* where) {
        EXPECT_EQ(EnterButton(*r.dialog), enter) << where;
        EXPECT_EQ(faceOf(h, defaultButton), face) << where;
        EXPECT_EQ(marked(h, defaultButton), marks) << where;
    };
    h.backend.then([&] { expect(defaultButton, TColor::ButtonDefault, true, "in the field"); });
    h.backend.pushKey(kbEnter);  // the default button
    h.backend.pushKey(kbTab);    // onto the first button
    h.backend.then(
        [&] { expect(r.buttons[0], TColor::ButtonNormal, false, "another button focused"); });
    h.backend.pushKey(kbEnter);  // the focused button
    h.backend.pushKey(kbTab);    // onto the default button itself
    h.backend.then([&] { expect(defaultButton, TColor::ButtonSelected, true, "itself focused"); });
    h.backend.pushKey(kbEnter);
    h.backend.pushKey(kbShiftTab);
    h.backend.pushKey(kbShiftTab);  // back in the field
    h.backend.then(
        [&] { expect(defaultButton, TColor::ButtonDefault, true, "in the field again"); });
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(r.owned), nullptr);
    EXPECT_EQ(r.pressed, (std::vector<std::uint16_t>{cmFirst + 1, cmFirst, cmFirst + 1}));
}

TEST(ButtonRow, EnterPressesNothingInAFieldWhileTheDefaultButtonIsDisabled) {
    test::HeadlessApp h;
    TView::disableCommand(cmFirst + 1);
    RowDialog r(3);
    h.backend.then([&] { EXPECT_EQ(EnterButton(*r.dialog), nullptr); });
    h.backend.pushKey(kbEnter);
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(r.owned), nullptr);
    TView::enableCommand(cmFirst + 1);
    EXPECT_TRUE(r.pressed.empty());
}

// Left and Right go round the row's enabled buttons, never to another row;
// in a field they move the cursor.
TEST(ButtonRow, LeftAndRightMoveAlongTheRowRoundItsEnds) {
    test::HeadlessApp h;
    TView::disableCommand(cmFirst + 2);
    RowDialog r(4);
    const auto focused = [&](const TView* v, const char* where) {
        h.backend.then([&, v, where] { EXPECT_EQ(r.dialog->current, v) << where; });
    };
    h.backend.pushKey(kbLeft);
    h.backend.then([&] {
        EXPECT_EQ(r.dialog->current, r.field);
        EXPECT_EQ(r.field->cursorPos(), 2);
    });
    h.backend.pushKey(kbRight);
    h.backend.then([&] { EXPECT_EQ(r.field->cursorPos(), 3); });
    h.backend.pushKey(kbTab);
    focused(r.buttons[0], "Tab");
    h.backend.pushKey(kbLeft);
    focused(r.buttons[3], "Left from the first: the last");
    h.backend.pushKey(kbLeft);
    focused(r.buttons[1], "Left: the disabled third is passed");
    h.backend.pushKey(kbRight);
    focused(r.buttons[3], "Right");
    h.backend.pushKey(kbRight);
    focused(r.buttons[0], "Right from the last: the first");
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(r.owned), nullptr);
    TView::enableCommand(cmFirst + 2);
    EXPECT_TRUE(r.pressed.empty());
}

}  // namespace
