#include "tui/controls/input_line.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/headless_app.h"
#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

using namespace tui;

namespace {

// The line's cells on the screen: the dialog sits at the desktop's corner
// (screen row 1), the line at (2, 2) in it, 14 wide, so 12 cells of text.
constexpr int kRow = 3;
constexpr int kFirstCell = 3;
constexpr int kRoom = 12;

class InputLineBytes : public ::testing::Test {
  protected:
    // Runs a dialog of one line holding bytes; Enter ends it with the line's bytes in rec.
    std::uint16_t run(TDataRecord& rec) {
        auto d = std::make_unique<TDialog>(TRect(0, 0, 30, 7), "Line");
        line = d->insertView(std::make_unique<TInputLine>(TRect(2, 2, 16, 3), 100));
        d->insert(std::make_unique<TButton>(TRect(2, 4, 12, 6), "O~K~", cmOK, bfDefault));
        line->select();
        return h.app.executeDialog(std::move(d), &rec);
    }
    std::string shown() const {
        const std::u32string row = decodeUtf8(h.backend.row(kRow));
        return encodeUtf8(row.substr(kFirstCell, kRoom));
    }

    test::HeadlessApp h;
    TInputLine* line = nullptr;
};

TEST_F(InputLineBytes, ControlCharactersAndStrayBytesShowEscapedAndComeBackAsTheyWere) {
    const std::string bytes =
        "a\x1b"
        "b\xe9";
    TDataRecord rec{bytes};
    std::string before;
    h.backend.then([&] { before = shown(); });
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmOK);
    EXPECT_EQ(before, "a\\x1bb\\xe9  ");
    EXPECT_EQ(rec, (TDataRecord{bytes}));
}

TEST_F(InputLineBytes, AnEscapeIsOneCharacterForTheCursorAndEditsKeepTheOtherBytes) {
    TDataRecord rec{
        "a\x1b"
        "b\xe9"};
    TPoint afterTwo{}, clickedInEscape{};
    h.backend.pushKey(kbEnd);
    h.backend.pushKey(kbBack);  // takes the whole stray byte
    h.backend.pushKey(kbHome);
    h.backend.pushKey(kbRight);
    h.backend.pushKey(kbRight);  // past "a" and the four cells of ESC
    h.backend.then([&] { afterTwo = h.backend.cursor(); });
    h.backend.pushText("Z");
    h.backend.pushClick({kFirstCell + 3, kRow});  // on the "1" of "\x1b"
    h.backend.then([&] { clickedInEscape = h.backend.cursor(); });
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmOK);
    EXPECT_EQ(afterTwo, (TPoint{kFirstCell + 5, kRow}));
    EXPECT_EQ(clickedInEscape, (TPoint{kFirstCell + 1, kRow}));
    EXPECT_EQ(rec, (TDataRecord{"a\x1bZb"}));
}

TEST_F(InputLineBytes, ALineOfEscapesScrollsSoThatTheCursorStaysInside) {
    TDataRecord rec{std::string(10, '\x01')};  // 40 cells of "\x01"
    TPoint atEnd{}, atHome{};
    std::string endShown, homeShown;
    h.backend.pushKey(kbEnd);
    h.backend.then([&] {
        atEnd = h.backend.cursor();
        endShown = shown();
    });
    h.backend.pushKey(kbHome);
    h.backend.then([&] {
        atHome = h.backend.cursor();
        homeShown = shown();
    });
    h.backend.pushKey(kbEnter);
    EXPECT_EQ(run(rec), cmOK);
    EXPECT_LT(atEnd.x, kFirstCell + kRoom);
    EXPECT_GE(atEnd.x, kFirstCell);
    EXPECT_EQ(endShown.substr(0, 8), "\\x01\\x01");
    EXPECT_EQ(atHome, (TPoint{kFirstCell, kRow}));
    EXPECT_EQ(homeShown, "\\x01\\x01\\x01");
    EXPECT_EQ(rec, (TDataRecord{std::string(10, '\x01')}));
}

}  // namespace
