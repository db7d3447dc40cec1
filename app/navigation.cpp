#include "app/navigation.h"

#include "savegame/layout.h"
#include "screens/char_screen.h"
#include "tui/core/view.h"

namespace app {

using screens::cmNextChar;
using screens::cmNextScr;
using screens::cmPrevChar;
using screens::cmPrevScr;

namespace {
using savegame::PartySize;
using savegame::ScreenCount;

void enable(std::uint16_t command) { tui::TView::enableCommands(tui::TCommandSet{command}); }
void disable(std::uint16_t command) { tui::TView::disableCommands(tui::TCommandSet{command}); }
void enableIf(bool on, std::uint16_t command) { on ? enable(command) : disable(command); }
}  // namespace

bool IsNavigationCommand(std::uint16_t command) {
    return command >= cmNextChar && command <= cmPrevScr;
}

void MovePosition(std::uint16_t command, std::int16_t& CurChar, std::int16_t& CurScreen) {
    // Each change is keyed to the value reached, and every move is one step,
    // so the enabled set always matches the position.
    switch (command) {
        case cmNextChar:
            if (CurChar < PartySize) ++CurChar;
            if (CurChar == 2) enable(cmPrevChar);
            if (CurChar == PartySize) disable(cmNextChar);
            break;
        case cmPrevChar:
            if (CurChar > 1) --CurChar;
            if (CurChar == PartySize - 1) enable(cmNextChar);
            if (CurChar == 1) disable(cmPrevChar);
            break;
        case cmNextScr:
            if (CurScreen < ScreenCount) ++CurScreen;
            if (CurScreen == ScreenCount) disable(cmNextScr);
            if (CurScreen == 2) enable(cmPrevScr);
            break;
        case cmPrevScr:
            if (CurScreen > 1) --CurScreen;
            if (CurScreen == 1) disable(cmPrevScr);
            if (CurScreen == ScreenCount - 1) enable(cmNextScr);
            break;
        default:
            break;
    }
}

void SetPositionCommands(std::int16_t CurChar, std::int16_t CurScreen) {
    enableIf(CurChar > 1, cmPrevChar);
    enableIf(CurChar < PartySize, cmNextChar);
    enableIf(CurScreen > 1, cmPrevScr);
    enableIf(CurScreen < ScreenCount, cmNextScr);
}

}  // namespace app
