#pragma once

#include <string>

#include "tui/core/view.h"

namespace tui {

enum : std::uint8_t { bfNormal = 0x00, bfDefault = 0x01 };

// A push button: its face and, below and to the right, its shadow. It posts
// its command when pressed; while that command is disabled it is greyed and
// never pressed, not even as the default button.
class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;
    virtual void press();

    const std::string& title() const { return title_; }
    std::uint16_t command() const { return command_; }

  private:
    bool hotKeyMatches(const TEvent& event) const;

    std::string title_;
    std::uint16_t command_;
    bool amDefault_;
    bool down_ = false;
};

}  // namespace tui
