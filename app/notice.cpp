/*
 * Forwards the editor's messages to the library's message box, fixing its flags.
 */
#include "app/notice.h"

#include "tui/controls/message_box.h"

namespace app {

void ShowNotice(const std::string& message) {
    tui::MessageBox(message, tui::mfInformation | tui::mfOKButton);
}

}  // namespace app
