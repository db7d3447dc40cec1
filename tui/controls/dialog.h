#pragma once

#include "tui/controls/window.h"

namespace tui {

// A window for controls: Esc gives cmCancel, Enter presses the default button,
// and when modal it ends on cmOK, cmCancel, cmYes or cmNo.
class TDialog : public TWindow {
  public:
    TDialog(const TRect& bounds, std::string title);

    void handleEvent(TEvent& event) override;
    bool valid(std::uint16_t command) override;
};

}  // namespace tui
