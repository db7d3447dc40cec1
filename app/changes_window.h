#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "savegame/session.h"
#include "savegame/value_changes.h"
#include "tui/controls/dialog.h"

namespace tui {
class TStringList;
}

namespace app {

// F2: the changes window. Its buttons' commands.
inline constexpr std::uint16_t cmChanges = 250;
inline constexpr std::uint16_t cmRevert = 248;
inline constexpr std::uint16_t cmRevertAll = 249;

// The list of every value that differs from the saved game, one line each,
// with Revert (or Del) for the focused line and Revert All for every line.
// It asks its owner for the values each time it shows them, and has it
// revert them. Modal; Esc, F2 and its Close button close it.
class TChangesWindow : public tui::TDialog {
  public:
    using TListFn = std::function<std::vector<savegame::TValueChange>()>;
    using TRevertFn = std::function<void(const savegame::TValueChange&)>;

    TChangesWindow(const savegame::TSession& session, TListFn list, TRevertFn revert);

    void handleEvent(tui::TEvent& event) override;
    // The values as last shown.
    const std::vector<savegame::TValueChange>& shown() const { return shown_; }

    static constexpr const char* kNothingChanged = "No value differs from the saved game.";

  private:
    void refresh();
    void revertFocused();
    void revertAll();

    const savegame::TSession& session_;
    TListFn list_;
    TRevertFn revert_;
    tui::TStringList* lines_ = nullptr;
    std::vector<savegame::TValueChange> shown_;
};

// One line of the list: character, label, loaded → new value, offset, and
// whether the change is still to be recorded.
std::string ChangeLine(const savegame::TSession& session, const savegame::TValueChange& change);

}  // namespace app
