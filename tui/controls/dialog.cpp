/*
 * Handles keys in two steps: Esc or Enter becomes a posted event, and a resulting command ends the
 * dialog when it comes back through handleEvent().
 */
#include "tui/controls/dialog.h"

#include "tui/core/keys.h"

namespace tui {

TDialog::TDialog(const TRect& bounds, std::string aTitle)
    : TWindow(bounds, std::move(aTitle), wnNoNumber) {
    flags = wfMove | wfClose;
}

void TDialog::handleEvent(TEvent& event) {
    // The base class goes first, so a control that uses Enter or Esc clears it before the dialog
    // translates it.
    TWindow::handleEvent(event);
    if (event.what == evKeyDown) {
        if (event.keyDown.keyCode == kbEsc) {
            clearEvent(event);
            putEvent(TEvent::command(cmCancel));
        } else if (event.keyDown.keyCode == kbEnter) {
            clearEvent(event);
            putEvent(TEvent::broadcast(cmDefault));
        }
    } else if (event.what == evCommand) {
        switch (event.message.command) {
            case cmOK:
            case cmCancel:
            case cmYes:
            case cmNo:
                // A dialog that is not modal leaves the command uncleared for others.
                if (state & sfModal) {
                    endModal(event.message.command);
                    clearEvent(event);
                }
                break;
            default:
                break;
        }
    }
}

bool TDialog::valid(std::uint16_t command) {
    return command == cmCancel || TWindow::valid(command);
}

}  // namespace tui
