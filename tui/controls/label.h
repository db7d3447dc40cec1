#pragma once

#include <string>

#include "tui/core/view.h"

namespace tui {

// The caption of another view: highlighted while that view has the focus
// (unless asked to stay still); a click on it, or Alt with its ~hot~ letter,
// moves the focus there.
class TLabel : public TView {
  public:
    // Never: for a form whose fields show the focus themselves, where a
    // focus move then changes only the two fields.
    enum class Light : unsigned char { WithLink, Never };

    TLabel(const TRect& bounds, std::string text, TView* link, Light light = Light::WithLink);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    const std::string& text() const { return text_; }
    TView* link() const { return link_; }

  private:
    void focusLink(TEvent& event);

    std::string text_;
    TView* link_;
    Light light_;
};

}  // namespace tui
