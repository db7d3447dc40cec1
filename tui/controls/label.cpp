/*
 * Draws a caption and hands a click or its Alt letter on to the linked view. The label is not
 * selectable itself.
 */
#include "tui/controls/label.h"

#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TLabel::TLabel(const TRect& bounds, std::string text, TView* link, Light light)
    : TView(bounds), text_(std::move(text)), link_(link), light_(light) {
    options |= ofPreProcess | ofPostProcess;
}

void TLabel::draw(TDrawSurface& s) {
    const bool lit = light_ == Light::WithLink && link_ && (link_->state & sfFocused);
    const TColor c = lit ? TColor::LabelSelected : TColor::LabelNormal;
    s.fill(getExtent(), U' ', c);
    s.hotText(1, 0, text_, c, TColor::LabelHot, size.x - 1);
}

void TLabel::focusLink(TEvent& event) {
    // A missing, disabled or unselectable link is left alone, yet the event is cleared all the
    // same.
    if (link_ && (link_->options & ofSelectable) && !(link_->state & sfDisabled)) link_->select();
    clearEvent(event);
}

void TLabel::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (event.what == evMouseDown) {
        focusLink(event);
    } else if (event.what == evKeyDown) {
        const char hot = hotKeyOf(text_);
        // A zero from hotKeyOf means the caption has no hot letter, so no key can match.
        if (hot && event.keyDown.keyCode == getAltCode(static_cast<unsigned char>(hot)))
            focusLink(event);
    }
}

}  // namespace tui
