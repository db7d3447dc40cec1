#pragma once

#include <string>

namespace screens {

// What the character screen needs of the application that shows it: the
// flag that tells whether a screen exists, and the closing of a screen.
class TScreenHost {
  public:
    // A character screen exists. Set by the screen itself.
    bool ScreenOpen = false;
    // Validates CharScreen, records its changes and takes it off the desktop.
    // False when a field is invalid: then nothing is recorded.
    virtual bool CloseCharScreen() = 0;

  protected:
    ~TScreenHost() = default;
};

// The application that hosts the screens; null while none does (at teardown).
extern TScreenHost* ScreenHost;

}  // namespace screens
