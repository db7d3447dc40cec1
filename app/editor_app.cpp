#include "app/editor_app.h"

#include "app/changes_window.h"
#include "app/key_table.h"
#include "app/navigation.h"
#include "app/notice.h"
#include "savegame/recording.h"
#include "screens/char_screen.h"
#include "tui/controls/desktop.h"
#include "tui/controls/status_line.h"
#include "tui/core/keys.h"

namespace app {

using namespace tui;
const char* const StartNotice =
    "\x03"
    "Party Editor for Saved Games\r"
    "\x03"
    "Edits Items, Attributes, Skills\r"
    "\x03"
    "Press Alt-X When Done";

TEditorApp::TEditorApp(TBackend& backend, savegame::TSession& session)
    : TApplication(backend), Session(session) {
    // The character screen with its shadow, the menu bar and the status line.
    setMinimumSize({80, 24});
    // There are changes to show only once a party is loaded.
    disableCommand(cmChanges);
    initViews();
    try {
        ShowNotice(StartNotice);
    } catch (const TQuitWithoutWriting&) {
        // Ctrl-C on the start notice: the run ends before it begins.
        quitAtStart_ = true;
    }
}

TEditorApp::~TEditorApp() {
    // Whatever is still on the desktop goes without being recorded: the
    // flow has recorded the last screen before the report.
    shutDown();
}

std::unique_ptr<TStatusLine> TEditorApp::initStatusLine(const TRect& r) {
    std::vector<TStatusItem> items;
    for (const TEditorKey& key : EditorKeys()) {
        for (const TKeyBinding& binding : key.bindings) {
            if (binding.statusText.empty()) continue;
            items.push_back(
                NewStatusKey(std::string(binding.statusText), binding.keyCode, binding.command));
        }
    }
    // The framework's keys after the editor's: the first item of a key takes it.
    items = std::move(items) + StdStatusKeys();
    return std::make_unique<TStatusLine>(
        statusLineBounds(r), std::vector<TStatusDef>{NewStatusDef(0, 0xFFFF, std::move(items))});
}

void TEditorApp::handleEvent(TEvent& event) {
    TApplication::handleEvent(event);
    if (event.what != evCommand) return;
    const std::uint16_t command = event.message.command;
    const EAction action = ActionOf(EActs::Editing, 0, command);
    if (action == EAction::None) return;
    clearEvent(event);
    if (action == EAction::Changes) {
        showChanges();
        return;
    }
    // A screen with an invalid field keeps the user, and every edit, where they are.
    if (ScreenOpen() && !CloseCharScreen()) return;
    MovePosition(command, CurChar, CurScreen);
    screens::OpenCharScreen(*this, Session, CurChar, CurScreen);
}

bool TEditorApp::CloseCharScreen() {
    if (!CharScreen()->valid(cmClose)) return false;
    commitAndRemoveScreen();
    return true;
}

void TEditorApp::commitAndRemoveScreen() {
    savegame::CommitScreen(
        Session, CharScreen()->CharNo, CharScreen()->ScreenNo,
        [this] {
            TDataRecord record;
            CharScreen()->getData(record);
            return record;
        },
        ShowNotice);
    destroyLater(TakeScreen());
}

screens::TCharScreen* TEditorApp::InsertScreen(std::unique_ptr<screens::TCharScreen> screen) {
    return static_cast<screens::TCharScreen*>(insertWindow(std::move(screen)));
}

}  // namespace app
