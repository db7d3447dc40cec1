#pragma once

#include <memory>
#include <utility>

namespace screens {

class TCharScreen;

// What the character screen needs of the application that shows it: the
// closing of a screen, and the one place the open one is known. The host
// puts each screen on its desktop itself (showScreen); only it and the
// screen's own destructor change which screen is open.
class TScreenHost {
  public:
    // A character screen is open.
    bool ScreenOpen() const { return screen_ != nullptr; }
    // The open screen, or null. Not an owner: the desktop holds the window.
    TCharScreen* CharScreen() const { return screen_; }
    // Validates the open screen and, when it is valid, records its changes
    // while it is whole, then asks for the window to go; no screen is open
    // then. False when a field is invalid: then nothing is recorded and the
    // screen stays.
    virtual bool CloseCharScreen() = 0;
    // Puts SCREEN on the host's desktop and makes it the open screen. A
    // window the program refuses is destroyed at once, and no screen is open.
    // Called only when no screen is open.
    void showScreen(std::unique_ptr<TCharScreen> screen);

  protected:
    ~TScreenHost() = default;
    // No screen is open any more; the one that was, for the caller to have
    // destroyed.
    TCharScreen* TakeScreen() { return std::exchange(screen_, nullptr); }

  private:
    friend class TCharScreen;
    // Inserts SCREEN into the desktop: the window inserted, or null.
    virtual TCharScreen* InsertScreen(std::unique_ptr<TCharScreen> screen) = 0;
    // SCREEN is being destroyed.
    void Forget(const TCharScreen* screen) {
        if (screen_ == screen) screen_ = nullptr;
    }

    TCharScreen* screen_ = nullptr;
};

}  // namespace screens
