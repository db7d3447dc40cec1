#pragma once

namespace screens {

class TCharScreen;
extern TCharScreen* CharScreen;

// What the character screen needs of the application that shows it: the
// closing of a screen, and whether one is open.
class TScreenHost {
  public:
    // A character screen is open: CharScreen designates it.
    bool ScreenOpen() const { return CharScreen != nullptr; }
    // Validates CharScreen and, when it is valid, records its changes while
    // it is whole, then asks for the window to go and clears CharScreen.
    // False when a field is invalid: then nothing is recorded and the screen stays.
    virtual bool CloseCharScreen() = 0;

  protected:
    ~TScreenHost() = default;
};

// The application that hosts the screens; null while none does.
extern TScreenHost* ScreenHost;

}  // namespace screens
