#pragma once

#include "tui/core/view.h"

namespace tui {

// The top line. This framework's menu bar holds no menus; it keeps its row.
class TMenuBar : public TView {
  public:
    explicit TMenuBar(const TRect& bounds);
    void draw(TDrawSurface& surface) override;
};

}  // namespace tui
