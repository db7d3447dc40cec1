#include "screens/char_screen.h"

#include <memory>
#include <optional>

#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "savegame/recording.h"
#include "tui/controls/button.h"
#include "tui/controls/input_line.h"
#include "tui/controls/label.h"
#include "tui/controls/range_validator.h"
#include "tui/core/keys.h"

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

TCharScreen::~TCharScreen() { host_.Forget(this); }

void TCharScreen::close() { host_.CloseCharScreen(); }

TInputLine* TCharScreen::addField(const std::string& label, long maximum) {
    const int row = kFirstFieldRow + fieldCount();
    auto field = std::make_unique<TInputLine>(TRect(28, row, 40, row + 1),
                                              static_cast<int>(savegame::MaxValueTextLength));
    field->setValidator(std::make_unique<TRangeValidator>(0, maximum));
    TInputLine* placed = insertView(std::move(field));
    // The field shows the focus; its label stays still, so that Tab
    // redraws only the two fields.
    insert(
        std::make_unique<TLabel>(TRect(2, row, 27, row + 1), label, placed, TLabel::Light::Never));
    fields_.push_back(placed);
    return placed;
}

TInputLine* TCharScreen::field(int k) const {
    return k >= 1 && k <= fieldCount() ? fields_[static_cast<std::size_t>(k - 1)] : nullptr;
}

int TCharScreen::focusedField() const {
    for (int k = 1; k <= fieldCount(); ++k)
        if (current == field(k)) return k;
    return 0;
}

void TCharScreen::stepField(int step) {
    const int k = focusedField();
    if (k == 0 || fieldCount() == 0) return;
    // Leaving is never refused (fields are checked when the screen is left),
    // but ask as Tab does.
    if (!current->valid(cmReleasedFocus)) return;
    field((k - 1 + step + fieldCount()) % fieldCount() + 1)->select();
}

void TCharScreen::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evKeyDown &&
        (event.keyDown.keyCode == kbUp || event.keyDown.keyCode == kbDown)) {
        stepField(event.keyDown.keyCode == kbUp ? -1 : 1);
        clearEvent(event);
    } else if (event.what == evMouseWheel) {
        // Over the rows of the fields and their labels.
        const TPoint at = makeLocal(event.mouse.where);
        if (at.y >= kFirstFieldRow && at.y < kFirstFieldRow + fieldCount()) {
            stepField(event.mouse.wheel < 0 ? -1 : 1);
            clearEvent(event);
        }
    }
}

std::string TCharScreen::frameNote() const {
    // Every field of a screen has the same range.
    const auto* range = fields_.empty()
                            ? nullptr
                            : dynamic_cast<const TRangeValidator*>(fields_.front()->validator());
    if (!range) return {};
    return std::to_string(range->min()) + " to " + std::to_string(range->max());
}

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
    for (int k = 1; k <= count; ++k) {
        TInputLine* field = screen->addField(savegame::FieldLabel(ScreenNo, k), maximum);
        // Changed is what the changes window lists and the copy writes: a
        // byte other than the one loaded.
        const std::optional<std::uint8_t> loaded = session.LoadedParty.ByteAt(
            session.CharOffset[CharNo] + savegame::FieldOffset(ScreenNo, k));
        if (loaded) {
            field->setChangedTest([byte = *loaded](const std::string& text) {
                return savegame::TextToByte(text) != byte;
            });
        }
    }

    const auto group = savegame::GroupOf(session.PartyText[CharNo], ScreenNo);
    const TDataRecord record(group.begin(), group.end());
    std::size_t index = 0;
    screen->setData(record, index);
    if (TInputLine* first = screen->field(1)) first->select();

    host.showScreen(std::move(screen));
}

void TScreenHost::showScreen(std::unique_ptr<TCharScreen> screen) {
    screen_ = InsertScreen(std::move(screen));
}

}  // namespace screens
