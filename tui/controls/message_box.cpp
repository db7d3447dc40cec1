/*
 * Builds a modal dialog from option bits and returns the command that closed it. The low two bits
 * choose the title, higher bits the buttons, and TProgram::executeDialog runs the result.
 */
#include "tui/controls/message_box.h"

#include <memory>
#include <vector>

#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/program.h"
#include "tui/controls/static_text.h"

namespace tui {

namespace {
// Indexed by options & 3, so the order must match mfWarning to mfConfirmation, 0 to 3.
constexpr const char* kTitles[4] = {"Warning", "Error", "Information", "Confirm"};

struct ButtonSpec {
    std::uint16_t flag;
    const char* text;
    std::uint16_t command;
};
// The order here is the order on screen, and the first button asked for becomes the default.
constexpr ButtonSpec kButtons[4] = {{mfYesButton, "~Y~es", cmYes},
                                    {mfNoButton, "~N~o", cmNo},
                                    {mfOKButton, "O~K~", cmOK},
                                    {mfCancelButton, "Cancel", cmCancel}};
}  // namespace

std::uint16_t MessageBox(const std::string& message, std::uint16_t options) {
    TProgram* app = TProgram::application;
    if (!app) return cmCancel;
    auto dialog = std::make_unique<TDialog>(TRect(0, 0, 40, 9), kTitles[options & 3]);
    dialog->options |= ofCentered;
    dialog->insert(std::make_unique<TStaticText>(TRect(3, 2, 37, 6), message));

    std::vector<const ButtonSpec*> wanted;
    for (const auto& b : kButtons)
        if (options & b.flag) wanted.push_back(&b);
    // Each button takes 10 columns plus a gap of 2: three make 34, so the first starts at column
    // 3.
    const int width = static_cast<int>(wanted.size()) * 12 - 2;
    // Without a No button mfDefaultNo has no effect.
    const bool noIsDefault = (options & mfDefaultNo) && (options & mfNoButton);
    int x = (40 - width) / 2;
    TView* chosen = nullptr;
    for (const ButtonSpec* b : wanted) {
        const bool isDefault = noIsDefault ? b->flag == mfNoButton : chosen == nullptr;
        auto button = std::make_unique<TButton>(TRect(x, 6, x + 10, 8), b->text, b->command,
                                                isDefault ? bfDefault : bfNormal);
        // Noted before the move, which hands the button to the dialog.
        if (isDefault) chosen = button.get();
        dialog->insert(std::move(button));
        x += 12;
    }
    // The default button holds the focus.
    if (chosen) chosen->select();
    return app->executeDialog(std::move(dialog), nullptr);
}

}  // namespace tui
