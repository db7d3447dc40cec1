#include "screens/char_screen.h"

#include <memory>

#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "tui/controls/button.h"
#include "tui/controls/input_line.h"
#include "tui/controls/label.h"
#include "tui/controls/program.h"
#include "tui/controls/range_validator.h"

namespace screens {

using namespace tui;

namespace {

struct ButtonSpec {
    TRect bounds;
    const char* title;
    std::uint16_t command;
    std::uint8_t flags;
};

// Field k stands at row k + 2 of the window; the buttons come a blank row below the
// largest screen's last field, inside the window's 20 rows.
constexpr int kFirstFieldRow = 3;
constexpr int kButtonRow = kFirstFieldRow + savegame::MaxFieldCount + 1;
constexpr int kWindowRows = 20;
static_assert(kButtonRow + 2 < kWindowRows, "the buttons must fit inside the frame");

const ButtonSpec kButtons[] = {
    {TRect(2, kButtonRow, 12, kButtonRow + 2), "~N~ext Char", cmNextChar, bfNormal},
    {TRect(13, kButtonRow, 23, kButtonRow + 2), "~P~rev Char", cmPrevChar, bfDefault},
    {TRect(24, kButtonRow, 34, kButtonRow + 2), "Ne~x~t Scr", cmNextScr, bfNormal},
    {TRect(35, kButtonRow, 45, kButtonRow + 2), "Pre~v~ Scr", cmPrevScr, bfNormal},
};

}  // namespace

TCharScreen::TCharScreen(TScreenHost& host, const std::string& ScreenTitle)
    : TDialog(TRect(0, 0, 70, kWindowRows), ScreenTitle), host_(host) {}

TCharScreen::~TCharScreen() {
    if (host_.CharScreen == this) host_.CharScreen = nullptr;
}

void TCharScreen::close() { host_.CloseCharScreen(); }

void OpenCharScreen(TScreenHost& host, const savegame::TSession& session, std::int16_t CharNo,
                    std::int16_t ScreenNo) {
    auto screen = std::make_unique<TCharScreen>(host, session.PartyText[CharNo].Name);
    screen->CharNo = CharNo;
    screen->ScreenNo = ScreenNo;
    screen->options |= ofCentered;
    screen->helpCtx = hcCharScreen;

    for (const ButtonSpec& b : kButtons)
        screen->insert(std::make_unique<TButton>(b.bounds, b.title, b.command, b.flags));

    const int count = savegame::FieldCount(ScreenNo);
    const long maximum = savegame::FieldMaximum(ScreenNo);
    TInputLine* firstField = nullptr;
    for (int k = 1; k <= count; ++k) {
        const int row = kFirstFieldRow + k - 1;
        auto field = std::make_unique<TInputLine>(TRect(28, row, 40, row + 1),
                                                  static_cast<int>(savegame::MaxValueTextLength));
        field->setValidator(std::make_unique<TRangeValidator>(0, maximum));
        TInputLine* placed = screen->insertView(std::move(field));
        if (k == 1) firstField = placed;
        screen->insert(std::make_unique<TLabel>(TRect(2, row, 27, row + 1),
                                                savegame::FieldLabel(ScreenNo, k), placed));
    }

    const auto group = savegame::GroupOf(session.PartyText[CharNo], ScreenNo);
    const TDataRecord record(group.begin(), group.end());
    std::size_t index = 0;
    screen->setData(record, index);
    if (firstField) firstField->select();

    // A window the program refuses is destroyed at once, and no screen is open.
    host.CharScreen =
        static_cast<TCharScreen*>(TProgram::application->insertWindow(std::move(screen)));
}

}  // namespace screens
