// The editor's own keys around the specified ones, as the key table routes
// them: F1 help and Ctrl-C (quit without writing) in every box and dialog.
#include "app/changes_window.h"
#include "app/editor_app.h"
#include "app/help.h"
#include "app/key_table.h"
#include "savegame/layout.h"
#include "savegame/party_table.h"
#include "screens/char_screen.h"
#include "tui/controls/button.h"
#include "tui/controls/input_line.h"
#include "tui/controls/message_box.h"
#include "tui/core/keys.h"

namespace app {

using namespace tui;

// Help and quitting are taken out here, before an event is dispatched, so the view that has the
// focus doesn't see them. ActionOf() gets either the command or the key, with 0 for the other: F1
// matches by cmHelp, Ctrl-C by its key code.
void TEditorApp::getEvent(TEvent& event) {
    TApplication::getEvent(event);
    EAction action = EAction::None;
    if (event.what == evCommand) action = ActionOf(EActs::Everywhere, 0, event.message.command);
    if (event.what == evKeyDown) action = ActionOf(EActs::Everywhere, event.keyDown.keyCode, 0);
    if (action == EAction::Help) {
        clearEvent(event);
        showHelp();
    } else if (action == EAction::Quit) {
        // Cleared first, because askToQuit() may leave by an exception.
        clearEvent(event);
        askToQuit();
    }
}

std::optional<savegame::TOpenScreen> TEditorApp::openScreen() const {
    if (!ScreenOpen()) return std::nullopt;
    savegame::TOpenScreen open{CharScreen()->CharNo, CharScreen()->ScreenNo, {}};
    CharScreen()->getData(open.Texts);
    return open;
}

// Passes the open screen's texts along, so edits not yet recorded count as well. The pointer
// refers to the local copy and is good only for this call; null stands for no open screen.
std::vector<savegame::TValueChange> TEditorApp::differingValues() const {
    const std::optional<savegame::TOpenScreen> open = openScreen();
    return savegame::DifferingValues(Session, open ? &*open : nullptr);
}

namespace {

// What Enter does on SCREEN now, for its help.
std::string enterDoes(const screens::TCharScreen& screen) {
    const TButton* button = EnterButton(screen);
    if (button == nullptr) {
        // The default button, Prev Char, is off.
        return screen.CharNo == 1 ? "does nothing: no previous character" : "does nothing here";
    }
    // Titles mark their hot key with tildes: "~P~rev Char" is shown as "Prev Char".
    std::string title = button->title();
    std::erase(title, '~');
    return "presses \"" + title + "\", " +
           (button == screen.current ? "the focused button" : "the marked button");
}

}  // namespace

void TEditorApp::showHelp() {
    const std::uint16_t context = currentHelpCtx();
    TFocusedField field;
    if (context == screens::hcCharScreen && ScreenOpen()) {
        field.range = CharScreen()->frameNote();
        // Field numbers start at 1; 0 means a button has the focus, and the label then stays
        // empty.
        if (const int k = CharScreen()->focusedField()) {
            field.label = savegame::FieldLabel(CharScreen()->ScreenNo, k);
            while (!field.label.empty() && field.label.back() == ' ') field.label.pop_back();
        }
        field.enter = enterDoes(*CharScreen());
    }
    // The help window's own context, hcHelp, has no lines, so F1 inside it doesn't open a second
    // one.
    const std::vector<std::string> lines = HelpLines(context, field);
    if (!lines.empty()) executeDialog(MakeHelpWindow(lines), nullptr);
}

void TEditorApp::showChanges() {
    executeDialog(std::make_unique<TChangesWindow>(
                      Session, [this] { return differingValues(); },
                      [this](const savegame::TValueChange& change) { revert(change); }),
                  nullptr);
}

void TEditorApp::revert(const savegame::TValueChange& change) {
    savegame::RevertValue(Session, change);
    if (ScreenOpen() && CharScreen()->CharNo == change.CharNo &&
        CharScreen()->ScreenNo == change.ScreenNo) {
        // The open screen holds its own text for the field. Without this, an edit of 12 to 15
        // would be undone in the session, yet the field's "15" would still count as a change.
        if (TInputLine* field = CharScreen()->field(change.Field))
            field->setText(savegame::ByteToText(change.Loaded));
    }
}

void TEditorApp::askToQuit() {
    // File work is finished (or given up) first.
    if (fileWork_ || askingToQuit_) return;
    // The message box reads its events through getEvent() too, so askingToQuit_ keeps a second
    // Ctrl-C from stacking another question on the first.
    if (!differingValues().empty()) {
        askingToQuit_ = true;
        const std::uint16_t answer =
            MessageBox("Quit without writing NEW.DBS?",
                       mfConfirmation | mfYesButton | mfNoButton | mfDefaultNo);
        askingToQuit_ = false;
        if (answer != cmYes) return;
    }
    // Caught in run(), or in the constructor while the start notice is up.
    throw TQuitWithoutWriting{};
}

}  // namespace app
