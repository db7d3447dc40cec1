#include "tui/controls/button.h"

#include <algorithm>
#include <vector>

#include "tui/core/group.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TButton::TButton(const TRect& bounds, std::string title, std::uint16_t command, std::uint8_t flags)
    : TView(bounds), title_(std::move(title)), command_(command), amDefault_(flags & bfDefault) {
    // The pre- and post-process options let the button see keys while another view has the focus;
    // hotKeyMatches() relies on the post-process pass for plain letters.
    options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
    if (!commandEnabled(command_)) state |= sfDisabled;
}

void TButton::draw(TDrawSurface& s) {
    const bool disabled = state & sfDisabled;
    TColor face = TColor::ButtonNormal;
    if (disabled)
        face = TColor::ButtonDisabled;
    else if (state & sfSelected && owner && (owner->state & sfActive))
        face = TColor::ButtonSelected;
    else if (showsDefault())
        face = TColor::ButtonDefault;
    const bool defaultFace = face == TColor::ButtonDefault;
    const TColor hot = disabled      ? TColor::ButtonDisabled
                       : defaultFace ? TColor::ButtonDefaultHot
                                     : TColor::ButtonHot;
    const int faceWidth = size.x - 1;
    const int shift = down_ ? 1 : 0;
    // The shadow goes away while the button is held down.
    if (!down_) {
        s.put(size.x - 1, 0, U'▄', TColor::ButtonShadow);
        for (int x = 1; x < size.x; ++x) s.put(x, 1, U'▀', TColor::ButtonShadow);
    } else {
        s.put(0, 0, U' ', TColor::ButtonShadow);
        for (int x = 0; x < size.x; ++x) s.put(x, 1, U' ', TColor::ButtonShadow);
    }
    s.fill(TRect(shift, 0, shift + faceWidth, 1), U' ', face);
    const int len = hotTextWidth(title_);
    int x = (faceWidth - len + 1) / 2;
    if (x < 0) x = 0;
    s.hotText(shift + x, 0, title_, face, hot, faceWidth - x);
    if (showsDefault() && !disabled) {
        // Markers for the button that Enter presses, where there is room.
        // On the default face they take the colour of its hot letter.
        const TColor marker = defaultFace ? TColor::ButtonDefaultHot : TColor::ButtonMarker;
        if (len + 2 < faceWidth) {
            s.put(shift + x - 1, 0, U'»', marker);
            s.put(shift + x + len, 0, U'«', marker);
        }
    }
}

bool TButton::showsDefault() const {
    if (!amDefault_) return false;
    return !(owner && owner->current != this && dynamic_cast<const TButton*>(owner->current));
}

void TButton::stepAlongRow(int step) {
    if (!owner) return;
    std::vector<TButton*> row;
    for (const auto& child : owner->children()) {
        auto* button = dynamic_cast<TButton*>(child.get());
        if (button && button->origin.y == origin.y &&
            (button == this || ((button->state & (sfVisible | sfDisabled)) == sfVisible &&
                                (button->options & ofSelectable))))
            row.push_back(button);
    }
    std::sort(row.begin(), row.end(),
              [](const TButton* a, const TButton* b) { return a->origin.x < b->origin.x; });
    const auto at = std::find(row.begin(), row.end(), this) - row.begin();
    const auto n = static_cast<long>(row.size());
    row[static_cast<std::size_t>(((at + step) % n + n) % n)]->select();
}

bool TButton::hotKeyMatches(const TEvent& event) const {
    const char hot = hotKeyOf(title_);
    if (!hot) return false;
    // The Alt combination counts in any phase, so it works even while an input line has the focus.
    if (event.keyDown.keyCode == getAltCode(static_cast<unsigned char>(hot))) return true;
    // The plain letter works where the focused view takes no text: it reaches
    // the buttons in the post-process phase only when nothing consumed it.
    if (owner && owner->phase == TGroup::phPostProcess && event.keyDown.charCode < 0x80 &&
        event.keyDown.charCode != 0) {
        const char c = static_cast<char>(event.keyDown.charCode);
        // Only a to z are folded to upper case before the comparison with the hot key.
        return (c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c) == hot;
    }
    return false;
}

void TButton::handleEvent(TEvent& event) {
    if (event.what == evMouseDown) {
        if (state & sfDisabled) {
            clearEvent(event);
            return;
        }
        if (!(state & sfSelected) && (options & ofSelectable)) select();
        down_ = true;
        TEvent e = event;
        bool inside = true;
        while (mouseEvent(e, evMouseMove)) {
            inside = getExtent().contains(makeLocal(e.mouse.where));
            down_ = inside;
        }
        if (e.what == evMouseUp) inside = getExtent().contains(makeLocal(e.mouse.where));
        down_ = false;
        if (inside) press();
        clearEvent(event);
        return;
    }
    TView::handleEvent(event);
    if (event.what == evKeyDown) {
        if (state & sfDisabled) return;
        if (hotKeyMatches(event) || ((state & sfFocused) && (event.keyDown.keyCode == kbEnter ||
                                                             event.keyDown.charCode == ' '))) {
            press();
            clearEvent(event);
        } else if ((state & sfFocused) &&
                   (event.keyDown.keyCode == kbLeft || event.keyDown.keyCode == kbRight)) {
            stepAlongRow(event.keyDown.keyCode == kbLeft ? -1 : 1);
            clearEvent(event);
        }
    } else if (event.what == evBroadcast) {
        switch (event.message.command) {
            case cmDefault:
                if (amDefault_ && !(state & sfDisabled)) {
                    press();
                    clearEvent(event);
                }
                break;
            case cmCommandSetChanged:
                setState(sfDisabled, !commandEnabled(command_));
                break;
            default:
                break;
        }
    }
}

const TButton* EnterButton(const TGroup& group) {
    const auto usable = [](const TButton* b) { return b && !(b->state & sfDisabled); };
    if (const auto* focused = dynamic_cast<const TButton*>(group.current); usable(focused))
        return focused;
    for (const auto& child : group.children()) {
        const auto* button = dynamic_cast<const TButton*>(child.get());
        if (usable(button) && button->isDefault()) return button;
    }
    return nullptr;
}

void TButton::press() {
    if (state & sfDisabled) return;
    putEvent(TEvent::command(command_, this));
}

}  // namespace tui
