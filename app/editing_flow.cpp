// The editing flow: choose a saved game, find the party, edit, report.
#include <memory>

#include "app/changes_window.h"
#include "app/editor_app.h"
#include "app/help.h"
#include "app/navigation.h"
#include "app/notice.h"
#include "app/progress_meter.h"
#include "runtime/file_system.h"
#include "runtime/io_error.h"
#include "savegame/change_list.h"
#include "savegame/party_loader.h"
#include "savegame/party_table.h"
#include "savegame/patched_copy.h"
#include "screens/char_screen.h"
#include "text/utf8.h"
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
    setEndLine(kInterruptedLine);
    std::string line = kNoChangesLine;
    try {
        if (quitAtStart_) throw TQuitWithoutWriting{};
        if (editSavedGame()) {
            const std::size_t changed = differingValues().size();
            // Where the working folder has no name to be had, new.dbs is named
            // as it stands.
            std::string copy = kCopyName;
            rt::AbsoluteName(kCopyName, copy);
            line = "partyedit: wrote " + utf8::escape(copy) + " (" + std::to_string(changed) +
                   (changed == 1 ? " value" : " values") + " changed, verified)";
        }
    } catch (const TQuitWithoutWriting&) {
        interrupted_ = true;
        line = kInterruptedLine;
    }
    // Outside the event loop nothing else destroys a screen asked to go.
    afterEvent();
    setEndLine(std::move(line));
}

void TEditorApp::setEndLine(std::string line) {
    endLine_ = std::move(line);
    if (EndLineChanged) EndLineChanged(endLine_);
}

void TEditorApp::StartEditing(std::int16_t CharNo) {
    CurChar = CharNo;
    CurScreen = 1;
    SetPositionCommands(CurChar, CurScreen);
    screens::OpenCharScreen(*this, Session, CurChar, CurScreen);
    enableCommand(cmChanges);
}

bool TEditorApp::editSavedGame() {
    fileOpened_ = false;
    // Critical disk errors of the saved game and of the copy ask Retry or Cancel.
    rt::SetSystemErrorHandler(SystemErrorRetry);
    Session.Changes.Init();
    if (!chooseSaveGame()) return false;
    fileOpened_ = true;
    if (!findParty()) {
        // The name prompt was cancelled: nothing to edit, nothing to report.
        Session.Changes.Done();
        return false;
    }
    // The character whose name was typed: a later one's opens its own screen.
    StartEditing(Session.NamedChar);
    TApplication::run();
    disableCommand(cmChanges);
    closeOpenScreen();
    const bool written = reportAndWrite();
    Session.SaveFile.Close();
    Session.Changes.Done();
    return written;
}

bool TEditorApp::chooseSaveGame() {
    if (!GivenSaveGame.empty()) {
        Session.SaveFileName = GivenSaveGame;
        return true;
    }
    Session.SaveFileName = kSavedGamePattern;
    TDataRecord record{Session.SaveFileName};
    auto dialog = std::make_unique<TFileDialog>(files_, kSavedGamePattern, "Saved Game",
                                                "~F~ile name", fdOpenButton, 1);
    dialog->helpCtx = hcFileDialog;
    if (executeDialog(std::move(dialog), &record) == cmCancel) return false;
    Session.SaveFileName = record.empty() ? std::string() : record.front();
    return true;
}

bool TEditorApp::findParty() {
    asFileWork([this] {
        Session.SaveFile.Assign(Session.SaveFileName);
        Session.SaveFile.Reset();
    });
    for (;;) {
        Session.FirstName.clear();
        if (!AskFirstName()) {
            Session.SaveFile.Close();
            return false;
        }
        UpcaseStr(Session.FirstName);
        if (asFileWork([this] { return LocateWithProgress(); })) break;
        ShowNotice(Session.FirstName.empty() ? "\x03"
                                               "Please Type The Name Of\r\x03"
                                               "The First Character"
                                             : "\x03"
                                               "No Party Found For\r\x03" +
                                                   Session.FirstName);
    }
    SetCharOffsets(Session, Session.PartyBase);
    asFileWork([this] { LoadParty(Session); });
    if (const std::string note = NamedCharNote(Session); !note.empty()) ShowNotice(note);
    // Stays open: the copy is made from this file, as it was loaded.
    return true;
}

bool TEditorApp::LocateWithProgress() {
    TProgressMeter meter("Searching the saved game");
    const bool found = LocateParty(Session, meter.reporter());
    meter.finish();
    return found;
}

bool TEditorApp::AskFirstName() {
    auto dialog = std::make_unique<TDialog>(TRect(10, 2, 70, 10), "Enter First Character's Name");
    dialog->helpCtx = hcNameDialog;
    auto nameLine = std::make_unique<TInputLine>(TRect(10, 2, 50, 3), kNameCapacity);
    nameLine->setAsciiOnly(true);  // names in the saved game are ASCII
    dialog->insert(std::move(nameLine));
    dialog->insert(std::make_unique<TButton>(TRect(15, 4, 45, 6), "~D~one", cmOK, bfNormal));
    dialog->selectNext(false);
    TDataRecord record{std::string()};
    if (executeDialog(std::move(dialog), &record) == cmCancel) return false;
    Session.FirstName = record.empty() ? std::string() : record.front();
    return true;
}

void TEditorApp::closeOpenScreen() {
    // The last screen's edits count too: it is recorded before the report.
    // The loop accepted Alt-X only after every field was found valid, so it
    // is not asked again.
    if (ScreenOpen()) commitAndRemoveScreen();
}

bool TEditorApp::reportAndWrite() {
    ShowNotice("Checking for Changes");
    // From the head, wherever the last operation left the cursor.
    Session.Changes.Rewind();
    if (Session.Changes.AtEnd()) {
        ShowNotice("No Were Changes Made");
        return false;
    }
    ShowNotice("Changes will appear in NEW.DBS");
    TCopyHooks hooks;
    hooks.notice = ShowNotice;
    TProgressMeter meter("Writing NEW.DBS");
    hooks.progress = meter.reporter();
    asFileWork([&] { WritePatchedCopy(Session, hooks); });
    meter.finish();
    return true;
}

}  // namespace app
