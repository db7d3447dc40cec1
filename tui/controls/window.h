#pragma once

#include <string>

#include "tui/core/group.h"

namespace tui {

class TFrame;

enum : std::uint8_t { wfMove = 0x01, wfGrow = 0x02, wfClose = 0x04, wfZoom = 0x08 };
enum : short { wnNoNumber = 0 };

// A framed, movable group on the desktop.
class TWindow : public TGroup {
  public:
    TWindow(const TRect& bounds, std::string title, short number);

    // The title as shown: at most maxSize characters (80 by default).
    std::string getTitle(int maxSize = 80) const;
    // A short text the frame shows at the right of its bottom line (a hint
    // about the focused control, say); none by default.
    virtual std::string frameNote() const { return {}; }
    // Validates for cmClose and, when valid, asks the program to destroy the window.
    virtual void close();
    void handleEvent(TEvent& event) override;
    void setState(std::uint16_t aState, bool enable) override;
    void sizeLimits(TPoint& min, TPoint& max) override;

    // Keyboard move (Ctrl-F5): arrows move, Enter or Esc ends.
    void moveByKeyboard();
    // Mouse move while the button is held, from a press at where.
    void dragByMouse(TEvent& event);

    std::string title;
    short number;
    std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
    TFrame* frame = nullptr;

  protected:
    void drawBackground(TDrawSurface& surface) override;
    virtual TColor backgroundColor() const { return TColor::DialogBack; }
};

}  // namespace tui
