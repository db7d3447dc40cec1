#pragma once

#include "tui/core/group.h"

namespace tui {

// The area between menu bar and status line where windows live.
class TDeskTop : public TGroup {
  public:
    explicit TDeskTop(const TRect& bounds);

    void handleEvent(TEvent& event) override;
    void changeBounds(const TRect& bounds) override;

    static constexpr char32_t kPattern = U'░';

  protected:
    void drawBackground(TDrawSurface& surface) override;
};

}  // namespace tui
