#include "tui/controls/dialog.h"

#include <gtest/gtest.h>

#include "tests/support/headless_app.h"
#include "tui/controls/button.h"
#include "tui/controls/desktop.h"
#include "tui/controls/input_line.h"
#include "tui/controls/label.h"
#include "tui/controls/range_validator.h"
#include "tui/core/keys.h"

using namespace tui;

namespace {

// A dialog of three range-checked fields with a label each and an OK button.
std::unique_ptr<TDialog> threeFields(std::vector<TInputLine*>& fields) {
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Fields");
    // Centring replaces the position 0, 0 given above; the click in the label test is worked out
    // from the centred place.
    d->options |= ofCentered;
    for (int k = 0; k < 3; ++k) {
        auto* f = d->insertView(std::make_unique<TInputLine>(
            TRect(15, 2 + k, 25, 3 + k), 8, std::make_unique<TRangeValidator>(0, 9)));
        // The label is given its field, so the field must exist first. Labels and the button take
        // no entry in the data record, which has three strings for the three fields.
        d->insert(std::make_unique<TLabel>(TRect(2, 2 + k, 14, 3 + k),
                                           "Field " + std::to_string(k + 1), f));
        // The dialog owns the fields, so the tests use these pointers only in steps that run while
        // it is up.
        fields.push_back(f);
    }
    d->insert(std::make_unique<TButton>(TRect(15, 6, 25, 8), "O~K~", cmOK, bfDefault));
    // Focus starts on field 1; the tests count their Tabs from there.
    fields.front()->select();
    return d;
}

TEST(Dialog, RecordGoesInAndOutInInsertionOrder) {
    test::HeadlessApp h;
    std::vector<TInputLine*> fields;
    auto d = threeFields(fields);
    TDataRecord rec{"1", "2", "3"};
    // Moves from field 1 to field 2, so the 7 lands in the middle entry of the record.
    h.backend.pushKey(kbTab);
    h.backend.pushText("7");     // replaces the selected "2"
    h.backend.pushKey(kbEnter);  // presses the default button
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(rec, (TDataRecord{"1", "7", "3"}));
}

TEST(Dialog, ValidationAsksFromTheLastFieldAndStopsAtTheFirstFailure) {
    test::HeadlessApp h;
    std::vector<TInputLine*> fields;
    auto d = threeFields(fields);
    TDataRecord rec{"x", "1", "y"};  // fields 1 and 3 invalid
    int boxes = 0;
    h.backend.pushKey(kbEnter);  // OK: validation fails on field 3 only
    // Adds 1 if the message is on the screen at this step.
    h.backend.then([&] { boxes += h.backend.contains("Value not in the range 0 to 9"); });
    h.backend.pushKey(kbEnter);  // dismisses the box
    h.backend.then([&] {
        // No second box follows although field 1 is invalid too, which shows that the validation
        // stopped at field 3.
        EXPECT_FALSE(h.backend.contains("Value not in the range"));
        EXPECT_TRUE(fields[2]->state & sfFocused);
    });
    // Cancelling works with invalid fields still there, and the record is not written back.
    h.backend.pushKey(kbEsc);
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmCancel);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(rec, (TDataRecord{"x", "1", "y"}));  // cancelled: untouched
}

TEST(Dialog, AFieldThatFailedValidationHasItsTextSelectedSoTypingReplacesIt) {
    test::HeadlessApp h;
    std::vector<TInputLine*> fields;
    auto d = threeFields(fields);
    TDataRecord rec{"1", "2", "3"};
    h.backend.pushKey(kbTab);
    h.backend.pushKey(kbTab);
    h.backend.pushText("30");    // field 3, out of range, keeps the focus
    h.backend.pushKey(kbEnter);  // OK: field 3 fails
    h.backend.pushKey(kbEnter);  // dismisses the box
    h.backend.then([&] {
        EXPECT_TRUE(fields[2]->state & sfFocused);
        EXPECT_TRUE(fields[2]->hasSelection());
    });
    // If the 30 were not selected, the 4 would join it and give a number still out of range, and
    // the next Enter would not close the dialog.
    h.backend.pushText("4");
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(rec, (TDataRecord{"1", "2", "4"}));
}

TEST(Dialog, LabelLightsWithItsFieldAndAClickOnItFocusesTheField) {
    test::HeadlessApp h;
    std::vector<TInputLine*> fields;
    auto d = threeFields(fields);
    TDataRecord rec{"1", "2", "3"};
    // The dialog is centred: 40x10 on the 80x23 desktop at (20, 1+6).
    h.backend.pushClick({20 + 4, 7 + 4});  // label of field 3
    h.backend.then([&] {
        EXPECT_TRUE(fields[2]->state & sfFocused);
        // Labels start at column 2 of the dialog, so column 3 lies inside them; row 4 is the label
        // of field 3 and row 2 that of field 1.
        EXPECT_EQ(h.backend.screen().at(20 + 3, 7 + 4).color, TColor::LabelSelected);
        EXPECT_EQ(h.backend.screen().at(20 + 3, 7 + 2).color, TColor::LabelNormal);
    });
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(d), &rec);
}

// Counts the commands a dialog receives.
struct CountingDialog : TDialog {
    std::uint16_t watched;
    int seen = 0;
    CountingDialog(std::uint16_t cmd) : TDialog(TRect(0, 0, 30, 8), "Go"), watched(cmd) {}
    void handleEvent(TEvent& e) override {
        // Counted before the base class sees the event, so the count does not depend on what it
        // does with it.
        if (e.what == evCommand && e.message.command == watched) ++seen;
        TDialog::handleEvent(e);
    }
};

TEST(Dialog, DisabledButtonIsGreyedAndNeverPressed) {
    test::HeadlessApp h;
    constexpr std::uint16_t cmGo = 200;
    // The command set is shared by all views, so it is changed through TView and not on the
    // button.
    TView::disableCommand(cmGo);
    auto d = std::make_unique<CountingDialog>(cmGo);
    // Kept because the dialog is moved away below, while the steps still read its count.
    CountingDialog* dialog = d.get();
    auto* b = d->insertView(std::make_unique<TButton>(TRect(5, 3, 15, 5), "~G~o", cmGo, bfDefault));
    h.backend.pushKey(kbEnter);
    h.backend.pushKey(kbAltG);
    h.backend.then([&] {
        EXPECT_TRUE(b->state & sfDisabled);
        // Turns a point in the button's top row into screen coordinates, since the dialog's place
        // is not fixed by the test.
        const TPoint face = b->makeGlobal({2, 0});
        EXPECT_EQ(h.backend.screen().at(face.x, face.y).color, TColor::ButtonDisabled);
        EXPECT_EQ(dialog->seen, 0);
        TView::enableCommand(cmGo);
    });
    h.backend.pushKey(kbF12);    // an idle key: the change of the set reaches the button
    h.backend.pushKey(kbAltG);   // enabled again: pressed
    h.backend.pushKey(kbEnter);  // and as the default button
    // One press from Alt-G and one from Enter; the two keys sent while the command was disabled
    // added nothing.
    h.backend.then([&] { EXPECT_EQ(dialog->seen, 2); });
    // The watched command does not close the dialog, so Esc has to.
    h.backend.pushKey(kbEsc);
    h.app.executeDialog(std::move(d), nullptr);
}

// A click that brings the focus into a field, on it or on its label,
// selects the text as Tab does; a click in the focused field places the cursor.
TEST(Dialog, AClickIntoAFieldSelectsItsTextAndTheNextPlacesTheCursor) {
    test::HeadlessApp h;
    // At the desktop's corner (screen row 1): field k (0..2) on screen row
    // 3 + k from column 15, its text from column 16; the label from column 2.
    auto d = std::make_unique<TDialog>(TRect(0, 0, 40, 10), "Fields");
    std::vector<TInputLine*> fields;
    for (int k = 0; k < 3; ++k) {
        auto* f = d->insertView(std::make_unique<TInputLine>(TRect(15, 2 + k, 25, 3 + k), 8));
        d->insert(std::make_unique<TLabel>(TRect(2, 2 + k, 14, 3 + k),
                                           "Field " + std::to_string(k + 1), f));
        fields.push_back(f);
    }
    d->insert(std::make_unique<TButton>(TRect(15, 6, 25, 8), "O~K~", cmOK, bfDefault));
    fields.front()->select();
    TDataRecord rec{"16", "16", "16"};
    h.backend.pushClick({17, 4});  // into field 2, on its "6"
    h.backend.then([&] {
        EXPECT_TRUE(fields[1]->state & sfFocused);
        EXPECT_TRUE(fields[1]->hasSelection());
    });
    h.backend.pushText("20");      // replaces the text: 20
    h.backend.pushClick({17, 4});  // the focused field: the cursor before its "0"
    h.backend.pushText("5");       // 250
    h.backend.pushClick({4, 5});   // the label of field 3
    h.backend.pushText("7");       // 7
    h.backend.pushClick({16, 3});  // field 1, before its text
    h.backend.pushText("9");       // 9
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(h.app.executeDialog(std::move(d), &rec), cmOK);
    EXPECT_EQ(rec, (TDataRecord{"9", "250", "7"}));
}

}  // namespace
