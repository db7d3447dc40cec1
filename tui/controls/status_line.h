#pragma once

#include <string>
#include <vector>

#include "tui/core/view.h"

namespace tui {

struct TStatusItem {
    std::string text;  // empty: a key binding that is not shown
    std::uint16_t keyCode;
    std::uint16_t command;
};

struct TStatusDef {
    std::uint16_t min;
    std::uint16_t max;
    std::vector<TStatusItem> items;
};

TStatusItem NewStatusKey(std::string text, std::uint16_t keyCode, std::uint16_t command);
TStatusDef NewStatusDef(std::uint16_t min, std::uint16_t max, std::vector<TStatusItem> items);
// The standard keys: Alt-X, F10, Alt-F3, F5, Ctrl-F5, F6, Shift-F6.
std::vector<TStatusItem> StdStatusKeys();
// Items of a followed by the items of b.
std::vector<TStatusItem> operator+(std::vector<TStatusItem> a, const std::vector<TStatusItem>& b);

// The bottom line. It sees every key before the focused window does and
// turns a key into the command of the first item, in order, whose key
// matches and whose command is enabled.
class TStatusLine : public TView {
  public:
    TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

    void draw(TDrawSurface& surface) override;
    void handleEvent(TEvent& event) override;

    // The definition for a help context.
    const TStatusDef* defFor(std::uint16_t context) const;
    // The item under column x of the shown line, or null.
    const TStatusItem* itemAt(int x) const;

  private:
    const TStatusDef* currentDef() const;

    std::vector<TStatusDef> defs_;
};

}  // namespace tui
