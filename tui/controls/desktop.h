#pragma once

#include <unordered_map>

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

  private:
    // A window moved or shrunk to fit a smaller desktop: where it belongs,
    // and the bounds it was given, which tell whether anything moved it since.
    struct TPlacement {
        TRect home;
        TRect given;
    };
    std::unordered_map<const TView*, TPlacement> placements_;
};

}  // namespace tui
