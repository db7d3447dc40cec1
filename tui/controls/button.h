#pragma once

#include <string>

#include "tui/core/view.h"

namespace tui {

enum : std::uint8_t { bfNormal = 0x00, bfDefault = 0x01 };

class TGroup;

// A push button: its face and, below and to the right, its shadow. It posts
// its command when pressed; while that command is disabled it is greyed and
// never pressed, not even as the default button. The default button wears
// the face of the button Enter presses only while no other button has the
// focus (Enter presses the focused one). Left and Right move the focus to
// the previous and next button of its row, round the row's ends.
class TButton : public TView {
  public:
    TButton(const TRect& bounds, std::string title, std::uint16_t command, std::uint8_t flags);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;
    virtual void press();

    const std::string& title() const { return title_; }
    std::uint16_t command() const { return command_; }
    bool isDefault() const { return amDefault_; }

  private:
    bool hotKeyMatches(const TEvent& event) const;
    // The default button, and no other button is its owner's current view.
    bool showsDefault() const;
    // The focus to the button STEP places on in this one's row.
    void stepAlongRow(int step);

    std::string title_;
    std::uint16_t command_;
    bool amDefault_;
    bool down_ = false;
};

// The button Enter presses in GROUP now: the current view when it is an
// enabled button, otherwise the enabled default button; null when none.
const TButton* EnterButton(const TGroup& group);

}  // namespace tui
