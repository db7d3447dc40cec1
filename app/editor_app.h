#pragma once

#include <memory>
#include <string>

#include "savegame/session.h"
#include "screens/screen_host.h"
#include "tui/controls/program.h"

namespace app {

// The editor: its status line, the editing flow (run) and the moves
// between characters and screens (handleEvent).
class TEditorApp : public tui::TApplication, public screens::TScreenHost {
  public:
    // Builds the screen and shows the start notice; returns once it is dismissed.
    explicit TEditorApp(tui::TBackend& backend);
    ~TEditorApp() override;

    std::unique_ptr<tui::TStatusLine> initStatusLine(const tui::TRect& r) override;
    void handleEvent(tui::TEvent& event) override;
    void run() override;
    bool CloseCharScreen() override;

    // A saved game was chosen in this run.
    bool FileOpened = false;
    // The saved game being edited, from the file chosen to the changes.
    savegame::TSession Session;
    // The position in the party: character 1..6 and screen 1..6.
    std::int16_t CurChar = 0;
    std::int16_t CurScreen = 0;
    // Given on the command line: taken as chosen, without the file dialog.
    std::string GivenSaveGame;

  private:
    bool chooseSaveGame();
    // Asks for the first character's name until the party is found in the
    // saved game, then loads it; false when the name prompt is cancelled.
    bool findParty();
    bool AskFirstName();
    // LocateParty, with a progress box if it takes long.
    bool LocateWithProgress();
    void closeOpenScreen();
    // Records the open screen's changes and asks for the window to go.
    void commitAndRemoveScreen();
    void reportAndWrite();
};

// The start notice's text: three centred lines.
extern const char* const StartNotice;

}  // namespace app
