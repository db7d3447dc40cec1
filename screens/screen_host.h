#pragma once

namespace screens {

class TCharScreen;

// What the character screen needs of the application that shows it: the
// closing of a screen, and where the open one is kept.
class TScreenHost {
  public:
    // A character screen is open: CharScreen designates it.
    bool ScreenOpen() const { return CharScreen != nullptr; }
    // Validates CharScreen and, when it is valid, records its changes while
    // it is whole, then asks for the window to go and clears CharScreen.
    // False when a field is invalid: then nothing is recorded and the screen stays.
    virtual bool CloseCharScreen() = 0;

    // The open screen, or null: set when a screen is put on the desktop,
    // cleared when it is closed or destroyed. Not an owner.
    TCharScreen* CharScreen = nullptr;

  protected:
    ~TScreenHost() = default;
};

}  // namespace screens
