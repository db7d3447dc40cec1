#pragma once

#include <cstdint>
#include <string>

#include "savegame/session.h"
#include "screens/screen_host.h"
#include "tui/controls/dialog.h"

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

    std::int16_t CharNo = 0;
    std::int16_t ScreenNo = 0;

  private:
    TScreenHost& host_;
};

// Builds the screen of a character (1..6) and screen (1..6) from the
// session's party table, puts it on the desktop and makes it the host's
// CharScreen. Called only when no screen exists.
void OpenCharScreen(TScreenHost& host, const savegame::TSession& session, std::int16_t CharNo,
                    std::int16_t ScreenNo);

}  // namespace screens
