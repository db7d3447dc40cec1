#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/system_files.h"
#include "savegame/session.h"
#include "savegame/value_changes.h"
#include "screens/screen_host.h"
#include "tui/controls/program.h"

namespace app {

// The editor: its status line, the editing flow (run) and the moves
// between characters and screens (handleEvent).
class TEditorApp : public tui::TApplication, public screens::TScreenHost {
  public:
    // Builds the screen and shows the start notice; returns once it is
    // dismissed. SESSION is what the editing works on, from the file chosen
    // to the changes; it outlives the application.
    TEditorApp(tui::TBackend& backend, savegame::TSession& session);
    ~TEditorApp() override;

    std::unique_ptr<tui::TStatusLine> initStatusLine(const tui::TRect& r) override;
    // F1 (help) and Ctrl-C (quit without writing) act in every box and dialog.
    void getEvent(tui::TEvent& event) override;
    void handleEvent(tui::TEvent& event) override;
    void run() override;
    bool CloseCharScreen() override;

    // The one line the run leaves for the user on the restored terminal.
    static constexpr const char* kInterruptedLine =
        "partyedit: interrupted; new.dbs was not written";
    static constexpr const char* kNoChangesLine = "partyedit: no changes; nothing written";
    // The line for the way the run ends: kInterruptedLine while it runs (what a
    // signal that ends it means), then what it did.
    const std::string& EndLine() const { return endLine_; }
    // Hears each new end line (to leave it for a signal's handler).
    std::function<void(const std::string&)> EndLineChanged;
    // Ended by Ctrl-C, without writing.
    bool Interrupted() const { return interrupted_; }
    // A saved game was chosen in this run.
    bool FileOpened() const { return fileOpened_; }

    // Given on the command line: taken as chosen, without the file dialog.
    std::string GivenSaveGame;

    // With the party loaded in Session: the first screen of character
    // CHAR_NO opened, with the navigation and F2 set for it.
    void StartEditing(std::int16_t CharNo);

  private:
    // The saved game being edited, from the file chosen to the changes.
    savegame::TSession& Session;
    // The position in the party: character 1..6 and screen 1..6.
    std::int16_t CurChar = 0;
    std::int16_t CurScreen = 0;
    bool interrupted_ = false;
    bool fileOpened_ = false;

    screens::TCharScreen* InsertScreen(std::unique_ptr<screens::TCharScreen> screen) override;

    // What the file dialog lists, through the one door to files.
    TSystemFiles files_;

    // Thrown from getEvent by Ctrl-C when the user chose to quit: it unwinds
    // every event loop up to run().
    struct TQuitWithoutWriting {};

    // The flow from the file dialog to the report; true when NEW.DBS was written.
    bool editSavedGame();
    void setEndLine(std::string line);
    bool chooseSaveGame();
    // Asks for the first character's name until the party is found in the
    // saved game, then loads it; false when the name prompt is cancelled.
    bool findParty();
    bool AskFirstName();
    // LocateParty, with a progress box if it takes long.
    bool LocateWithProgress();
    // Runs a piece of file work with fileWork_ set.
    template <class Work>
    auto asFileWork(Work&& work) {
        fileWork_ = true;
        struct TReset {
            bool& flag;
            ~TReset() { flag = false; }
        } reset{fileWork_};
        return work();
    }
    void closeOpenScreen();
    // Records the open screen's changes and asks for the window to go.
    void commitAndRemoveScreen();
    // True when the copy was written.
    bool reportAndWrite();

    // The open screen's field texts, when a screen is open.
    std::optional<savegame::TOpenScreen> openScreen() const;
    std::vector<savegame::TValueChange> differingValues() const;
    void showHelp();
    void showChanges();
    // Sets a value back to the loaded one, also in the open screen's field.
    void revert(const savegame::TValueChange& change);
    // Ctrl-C: quits (throws TQuitWithoutWriting) at once when no value
    // differs from the saved game, after a Yes otherwise.
    void askToQuit();

    std::string endLine_ = kInterruptedLine;
    // The saved game is being opened, searched, loaded or copied: Ctrl-C
    // waits for that (and for its Retry/Cancel prompt) to end.
    bool fileWork_ = false;
    bool askingToQuit_ = false;
    bool quitAtStart_ = false;
};

// The start notice's text: three centred lines.
extern const char* const StartNotice;

}  // namespace app
