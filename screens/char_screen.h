#pragma once

#include <cstdint>
#include <string>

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
    TCharScreen();
    ~TCharScreen() override;

    // The close icon and Alt-F3: the host's CloseCharScreen.
    void close() override;

    std::int16_t CharNo = 0;
    std::int16_t ScreenNo = 0;
};

// The open screen, or null: set when a screen is put on the desktop, cleared
// when it is closed or destroyed. Not an owner.
extern TCharScreen* CharScreen;
// The title for the next screen: the character's name.
extern std::string ScreenTitle;

// Builds the screen of a character (1..6) and screen (1..6) from the party
// table and puts it on the desktop. Called only when no screen exists.
void OpenCharScreen(std::int16_t CharNo, std::int16_t ScreenNo);

}  // namespace screens
