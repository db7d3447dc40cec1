// The editing flow: choose a saved game, find the party, edit, report.
#include <memory>

#include "app/editor_app.h"
#include "app/navigation.h"
#include "app/notice.h"
#include "app/progress_meter.h"
#include "runtime/io_error.h"
#include "savegame/change_list.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "savegame/patched_copy.h"
#include "screens/char_screen.h"
#include "tui/controls/button.h"
#include "tui/controls/desktop.h"
#include "tui/controls/dialog.h"
#include "tui/controls/file_dialog.h"
#include "tui/controls/input_line.h"
#include "tui/controls/sys_error.h"

namespace app {

using namespace tui;
using namespace savegame;

namespace {
constexpr int kNameCapacity = 21;
constexpr const char* kSavedGamePattern = "*.dbs";
}  // namespace

void TEditorApp::run() {
    FileOpened = false;
    // Critical disk errors of the saved game and of the copy ask Retry or Cancel.
    rt::SetSystemErrorHandler(SystemErrorRetry);
    Changes.Init();
    if (!chooseSaveGame()) return;
    FileOpened = true;
    if (!findParty()) {
        // The name prompt was cancelled: nothing to edit, nothing to report.
        Changes.Done();
        return;
    }
    CurChar = 1;
    CurScreen = 1;
    disableCommands(TCommandSet{screens::cmPrevChar, screens::cmPrevScr});
    screens::OpenCharScreen(CurChar, CurScreen);
    TApplication::run();
    closeOpenScreen();
    reportAndWrite();
    SaveFile.Close();
    Changes.Done();
}

bool TEditorApp::chooseSaveGame() {
    if (!GivenSaveGame.empty()) {
        SaveFileName = GivenSaveGame;
        return true;
    }
    SaveFileName = kSavedGamePattern;
    TDataRecord record{SaveFileName};
    auto dialog = std::make_unique<TFileDialog>(kSavedGamePattern, "Saved Game", "~F~ile name",
                                                fdOpenButton, 1);
    if (executeDialog(std::move(dialog), &record) == cmCancel) return false;
    SaveFileName = record.empty() ? std::string() : record.front();
    return true;
}

bool TEditorApp::findParty() {
    SaveFile.Assign(SaveFileName);
    SaveFile.Reset();
    for (;;) {
        FirstName.clear();
        if (!AskFirstName()) {
            SaveFile.Close();
            return false;
        }
        UpcaseStr(FirstName);
        if (LocateWithProgress()) break;
        ShowNotice(FirstName.empty() ? "\x03"
                                       "Please Type The Name Of\r\x03"
                                       "The First Character"
                                     : "\x03"
                                       "No Party Found For\r\x03" +
                                           FirstName);
    }
    SetCharOffsets(PartyBase);
    LoadParty();
    // Stays open: the copy is made from this file, as it was loaded.
    return true;
}

bool TEditorApp::LocateWithProgress() {
    TProgressMeter meter("Searching the saved game");
    LocateProgress = meter.reporter();
    const bool found = LocateParty();
    LocateProgress = {};
    meter.finish();
    return found;
}

bool TEditorApp::AskFirstName() {
    auto dialog = std::make_unique<TDialog>(TRect(10, 2, 70, 10), "Enter First Character's Name");
    auto nameLine = std::make_unique<TInputLine>(TRect(10, 2, 50, 3), kNameCapacity);
    nameLine->setAsciiOnly(true);  // names in the saved game are ASCII
    dialog->insert(std::move(nameLine));
    dialog->insert(std::make_unique<TButton>(TRect(15, 4, 45, 6), "~D~one", cmOK, bfNormal));
    dialog->selectNext(false);
    TDataRecord record{std::string()};
    if (executeDialog(std::move(dialog), &record) == cmCancel) return false;
    FirstName = record.empty() ? std::string() : record.front();
    return true;
}

void TEditorApp::closeOpenScreen() {
    // The last screen's edits count too: it is recorded before the report.
    // The loop accepted Alt-X only with every field valid, so this commits.
    if (ScreenOpen()) CloseCharScreen();
}

void TEditorApp::reportAndWrite() {
    ShowNotice("Checking for Changes");
    if (Changes.AtEnd()) {
        ShowNotice("No Were Changes Made");
        return;
    }
    ShowNotice("Changes will appear in NEW.DBS");
    TCopyHooks hooks;
    hooks.notice = ShowNotice;
    TProgressMeter meter("Writing NEW.DBS");
    hooks.progress = meter.reporter();
    WritePatchedCopy(hooks);
    meter.finish();
}

}  // namespace app
