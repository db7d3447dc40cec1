/*
 * Steps the caller's character and screen numbers in place, then derives from them which
 * navigation commands the framework offers; no position is kept here between calls.
 */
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

void enableIf(bool on, std::uint16_t command) {
    on ? tui::TView::enableCommands(tui::TCommandSet{command})
       : tui::TView::disableCommands(tui::TCommandSet{command});
}
}  // namespace

void MovePosition(std::uint16_t command, std::int16_t& CurChar, std::int16_t& CurScreen) {
    switch (command) {
        case cmNextChar:
            // The bound is checked before the step, so a command arriving at the last character
            // leaves CurChar as it is.
            if (CurChar < PartySize) ++CurChar;
            break;
        case cmPrevChar:
            if (CurChar > 1) --CurChar;
            break;
        case cmNextScr:
            if (CurScreen < ScreenCount) ++CurScreen;
            break;
        case cmPrevScr:
            if (CurScreen > 1) --CurScreen;
            break;
        default:
            break;
    }
    // Reached for an unknown command or a blocked step too, so the commands match the position
    // after every call.
    SetPositionCommands(CurChar, CurScreen);
}

void SetPositionCommands(std::int16_t CurChar, std::int16_t CurScreen) {
    // At character 1, cmPrevChar goes off and cmNextChar on.
    enableIf(CurChar > 1, cmPrevChar);
    enableIf(CurChar < PartySize, cmNextChar);
    enableIf(CurScreen > 1, cmPrevScr);
    enableIf(CurScreen < ScreenCount, cmNextScr);
}

}  // namespace app
