/*
 * Shows the values that differ from the saved game in a modal list and has them set back, one or
 * all. The window changes no value itself: refresh() fetches the values through one callback into
 * shown_ and makes one text line of each, so a line's index is also its index in shown_. The
 * Revert buttons and Del end in the other callback, and refresh() follows to bring the list and
 * shown_ back in step.
 */
#include "app/changes_window.h"

#include <cstdio>

#include "app/help.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "tui/controls/button.h"
#include "tui/controls/message_box.h"
#include "tui/controls/static_text.h"
#include "tui/controls/string_list.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace app {

using namespace tui;

namespace {

constexpr int kWidth = 76;
constexpr int kHeight = 20;
// Bottoms are exclusive: the list has 15 - 3 = 12 rows, and the buttons fill rows 16 and 17 of the
// 20.
constexpr int kListTop = 3;
constexpr int kListBottom = 15;
constexpr int kButtonRow = 16;

// The columns of a line and of the heading above the list.
std::string columns(const std::string& name, const std::string& label, const std::string& loaded,
                    const char* arrow, const std::string& now, const std::string& offset,
                    const char* mark) {
    char line[160];
    // The precisions cut long texts so that later columns stay in place. The arrow is three bytes
    // but one column, so it goes through a plain %s, where no byte count can upset the padding.
    std::snprintf(line, sizeof line, "%-10.10s %-15.15s %6.6s %s %-8.8s %8s %s", name.c_str(),
                  label.c_str(), loaded.c_str(), arrow, now.c_str(), offset.c_str(), mark);
    std::string out = line;
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string trimmed(std::string text) {
    while (!text.empty() && text.back() == ' ') text.pop_back();
    return text;
}

}  // namespace

std::string ChangeLine(const savegame::TSession& session, const savegame::TValueChange& change) {
    // Names and labels are ASCII, so the printf widths are columns.
    return columns(session.PartyText[change.CharNo].Name,
                   trimmed(savegame::FieldLabel(change.ScreenNo, change.Field)),
                   savegame::ByteToText(change.Loaded), "\xE2\x86\x92", change.Text,
                   std::to_string(change.Offset), change.Pending ? "not yet recorded" : "");
}

// The session is kept by reference and must outlive the window. LIST is called before the
// constructor returns, through refresh().
TChangesWindow::TChangesWindow(const savegame::TSession& session, TListFn list, TRevertFn revert)
    : TDialog(TRect(0, 0, kWidth, kHeight), "Changes"),
      session_(session),
      list_(std::move(list)),
      revert_(std::move(revert)) {
    options |= ofCentered;
    helpCtx = hcChanges;
    // Built by the same columns() as the lines, with a blank for the arrow, so each title stands
    // over its column.
    insert(std::make_unique<TStaticText>(
        TRect(3, 2, kWidth - 2, 3),
        columns("Character", "Value", "Loaded", " ", "New", "Offset", "")));
    lines_ = insertView(std::make_unique<TStringList>(TRect(2, kListTop, kWidth - 2, kListBottom)));
    insert(std::make_unique<TButton>(TRect(2, kButtonRow, 14, kButtonRow + 2), "~R~evert", cmRevert,
                                     bfNormal));
    insert(std::make_unique<TButton>(TRect(15, kButtonRow, 29, kButtonRow + 2), "Revert ~A~ll",
                                     cmRevertAll, bfNormal));
    insert(std::make_unique<TButton>(TRect(30, kButtonRow, 42, kButtonRow + 2), "~C~lose", cmCancel,
                                     bfDefault));
    lines_->select();
    refresh();
}

void TChangesWindow::refresh() {
    shown_ = list_();
    std::vector<std::string> text;
    for (const savegame::TValueChange& change : shown_)
        text.push_back(ChangeLine(session_, change));
    // This line has no entry in shown_, so focusing it must not lead to a revert; revertFocused()
    // checks for that.
    if (text.empty()) text.emplace_back(kNothingChanged);
    lines_->setLines(std::move(text));
}

void TChangesWindow::revertFocused() {
    const int item = lines_->focused();
    // With nothing changed, the placeholder is item 0 and shown_ has size 0, so 0 >= 0 returns
    // here.
    if (item < 0 || item >= static_cast<int>(shown_.size())) return;
    revert_(shown_[static_cast<std::size_t>(item)]);
    refresh();
}

void TChangesWindow::revertAll() {
    if (shown_.empty()) return;
    const std::string question =
        shown_.size() == 1
            ? std::string("\x03Set the 1 value back to the saved game's?")
            : "\x03Set all " + std::to_string(shown_.size()) + " values back to the saved game's?";
    if (MessageBox(question, mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo) != cmYes)
        return;
    // The loop walks shown_ itself, which refresh() replaces, so the list is refreshed only after
    // the last revert.
    for (const savegame::TValueChange& change : shown_) revert_(change);
    refresh();
}

void TChangesWindow::handleEvent(TEvent& event) {
    TDialog::handleEvent(event);
    if (event.what == evKeyDown && event.keyDown.keyCode == kbDel) {
        clearEvent(event);
        revertFocused();
    } else if (event.what == evCommand) {
        switch (event.message.command) {
            case cmRevert:
                clearEvent(event);
                revertFocused();
                break;
            case cmRevertAll:
                clearEvent(event);
                revertAll();
                break;
            // F2 sends the command that opened the window; here it closes it, with the same result
            // as the Close button.
            case cmChanges:
                clearEvent(event);
                endModal(cmCancel);
                break;
            default:
                break;
        }
    }
}

}  // namespace app
