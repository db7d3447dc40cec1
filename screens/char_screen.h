#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "savegame/session.h"
#include "screens/screen_host.h"
#include "tui/controls/dialog.h"

namespace tui {
class TInputLine;
}

namespace screens {

// Commands of the four ways to move between characters and screens.
enum : std::uint16_t { cmNextChar = 251, cmPrevChar = 252, cmNextScr = 253, cmPrevScr = 254 };

inline constexpr std::uint16_t hcCharScreen = 0xF000;

// The window in which one value group of one character is edited: a field
// per value, a label beside each, and the four navigation buttons.
//
// A screen is left through the host's CloseCharScreen, which records the
// changes while the window is whole and then asks for it to go; its
// destructor only releases.
class TCharScreen : public tui::TDialog {
  public:
    // A screen of HOST, titled with the character's name.
    TCharScreen(TScreenHost& host, const std::string& ScreenTitle);
    ~TCharScreen() override;

    // The close icon and Alt-F3: the host's CloseCharScreen.
    void close() override;
    // Up and Down, and the wheel over the fields, move among the value
    // fields (as Shift-Tab and Tab do, but never onto a button).
    void handleEvent(tui::TEvent& event) override;
    // The range of the fields ("0 to 20"), in the bottom frame line.
    std::string frameNote() const override;

    // Adds the next value field, with its range validator and its label.
    tui::TInputLine* addField(const std::string& label, long maximum);
    // The value field k (1..count) and how many there are.
    tui::TInputLine* field(int k) const;
    int fieldCount() const { return static_cast<int>(fields_.size()); }
    // The number of the field that holds the focus, or 0 when a button has it.
    int focusedField() const;

    std::int16_t CharNo = 0;
    std::int16_t ScreenNo = 0;

  private:
    // Moves the focus to the field `step` places on, round the fields.
    void stepField(int step);

    TScreenHost& host_;
    std::vector<tui::TInputLine*> fields_;
};

// Builds the screen of a character (1..6) and screen (1..6) from the
// session's party table and has the host show it; a field whose value
// differs from the saved game's byte as loaded shows it by its face. Called
// only when no screen is open.
void OpenCharScreen(TScreenHost& host, const savegame::TSession& session, std::int16_t CharNo,
                    std::int16_t ScreenNo);

}  // namespace screens
