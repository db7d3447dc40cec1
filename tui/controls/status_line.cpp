/*
 * Shows the key hints for the current help context and turns keys and clicks into commands.
 * Drawing, key handling and hit testing all look up the definition anew through currentDef, so
 * they follow the focused view without being told of a change. A key is rewritten in place as its
 * command, while a click is used up and its command queued with putEvent.
 */
#include "tui/controls/status_line.h"

#include "tui/controls/program.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TStatusItem NewStatusKey(std::string text, std::uint16_t keyCode, std::uint16_t command) {
    return TStatusItem{std::move(text), keyCode, command};
}

TStatusDef NewStatusDef(std::uint16_t min, std::uint16_t max, std::vector<TStatusItem> items) {
    return TStatusDef{min, max, std::move(items)};
}

std::vector<TStatusItem> StdStatusKeys() {
    // The empty texts make these bindings work as keys without taking any room on the line or
    // reacting to the mouse.
    return {{"", kbAltX, cmQuit},   {"", kbF10, cmMenu},      {"", kbAltF3, cmClose},
            {"", kbF5, cmZoom},     {"", kbCtrlF5, cmResize}, {"", kbF6, cmNext},
            {"", kbShiftF6, cmPrev}};
}

std::vector<TStatusItem> operator+(std::vector<TStatusItem> a, const std::vector<TStatusItem>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
    options |= ofPreProcess;
    // Keeps the line on the bottom row and as wide as the screen when its owner grows.
    growMode = gfGrowLoY | gfGrowHiX | gfGrowHiY;
}

// Both ends of a range count, and where ranges overlap the earlier definition wins, so a narrow
// range must come before a wide one. Null means no definition fits; the callers then show and do
// nothing.
const TStatusDef* TStatusLine::defFor(std::uint16_t context) const {
    for (const auto& d : defs_)
        if (context >= d.min && context <= d.max) return &d;
    return nullptr;
}

const TStatusDef* TStatusLine::currentDef() const {
    const std::uint16_t context = TProgram::application ? TProgram::application->currentHelpCtx()
                                                        : std::uint16_t{hcNoContext};
    return defFor(context);
}

const TStatusItem* TStatusLine::itemAt(int x) const {
    const TStatusDef* def = currentDef();
    if (!def) return nullptr;
    int col = 1;
    for (const auto& item : def->items) {
        if (item.text.empty()) continue;
        // Must advance just as draw does. Each item owns the blank on either side of its text: a
        // first item 5 wide is drawn at columns 1 to 5 and answers to 0 to 6, and the next one
        // starts at 7.
        const int w = hotTextWidth(item.text) + 2;
        if (x >= col - 1 && x < col - 1 + w) return &item;
        col += w;
    }
    return nullptr;
}

void TStatusLine::draw(TDrawSurface& s) {
    s.fill(getExtent(), U' ', TColor::StatusNormal);
    const TStatusDef* def = currentDef();
    if (!def) return;
    int x = 1;
    for (const auto& item : def->items) {
        if (item.text.empty()) continue;
        // A disabled item keeps its place and only changes colour, so the columns do not depend on
        // which commands are enabled.
        const bool enabled = commandEnabled(item.command);
        const TColor normal = enabled ? TColor::StatusNormal : TColor::StatusDisabled;
        const TColor hot = enabled ? TColor::StatusHot : TColor::StatusDisabled;
        x += s.hotText(x, 0, item.text, normal, hot) + 2;
    }
}

void TStatusLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    const TStatusDef* def = currentDef();
    if (!def) return;
    if (event.what == evKeyDown) {
        for (const auto& item : def->items) {
            if (item.keyCode == event.keyDown.keyCode && commandEnabled(item.command)) {
                // The event is no longer a key after this, so the search has to stop here.
                event = TEvent::command(item.command);
                return;
            }
        }
    } else if (event.what == evMouseDown) {
        const TStatusItem* pressed = itemAt(makeLocal(event.mouse.where).x);
        // Follows the mouse on a copy until the button is released; the empty loop just uses up
        // the moves.
        TEvent e = event;
        while (mouseEvent(e, evMouseMove)) {
        }
        const TStatusItem* released =
            e.what == evMouseUp && containsMouse(e) ? itemAt(makeLocal(e.mouse.where).x) : nullptr;
        clearEvent(event);
        // The command is sent only if press and release hit the same item, so sliding off before
        // letting go cancels the click.
        if (pressed && pressed == released && commandEnabled(pressed->command))
            putEvent(TEvent::command(pressed->command));
    }
}

}  // namespace tui
