/*
 * Asks the user whether to retry after a disk error, by building a small dialog and running it
 * modally. The call blocks until the dialog ends, and the program then destroys it.
 */
#include "tui/controls/sys_error.h"

#include "text/utf8.h"
#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/program.h"
#include "tui/controls/static_text.h"

namespace tui {

bool SystemErrorRetry(const std::string& problem) {
    TProgram* app = TProgram::application;
    if (!app) return false;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 50, 9), "Critical Error");
    dialog->options |= ofCentered;
    // The problem names a file: its control characters and stray bytes show escaped.
    dialog->insert(
        std::make_unique<TStaticText>(TRect(3, 2, 47, 5), "\x03" + utf8::escape(problem)));
    dialog->insert(std::make_unique<TButton>(TRect(12, 6, 24, 8), "~R~etry", cmYes, bfDefault));
    dialog->insert(std::make_unique<TButton>(TRect(26, 6, 38, 8), "Cancel", cmCancel, bfNormal));
    // Comes after the inserts, since there is nothing to select before them.
    dialog->selectNext(true);
    // Any ending other than Retry counts as a refusal. The dialog has no data to exchange, hence
    // the null.
    return app->executeDialog(std::move(dialog), nullptr) == cmYes;
}

}  // namespace tui
