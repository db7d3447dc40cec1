#pragma once

#include "tui/core/view.h"

namespace tui {

class TWindow;

// The border of a window: title, close icon, and dragging by the top line.
class TFrame : public TView {
  public:
    explicit TFrame(const TRect& bounds);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    // Where the close icon lies on the top line (columns, frame-local).
    static constexpr int kCloseIconLeft = 2;
    static constexpr int kCloseIconRight = 5;

  private:
    TWindow* window() const;
};

}  // namespace tui
