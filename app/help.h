#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace tui {
class TDialog;
}

namespace app {

// Help contexts of the editor's screens besides the character screen's.
inline constexpr std::uint16_t hcFileDialog = 0xF001;
inline constexpr std::uint16_t hcNameDialog = 0xF002;
inline constexpr std::uint16_t hcChanges = 0xF003;
inline constexpr std::uint16_t hcHelp = 0xF004;

// The field that has the focus on a character screen: its label and range
// ("2. Intelligence", "0 to 20"); an empty label when a button has it. And
// what Enter does there, as the help's Enter line says it ("presses \"Prev
// Char\", the marked button").
struct TFocusedField {
    std::string label;
    std::string range;
    std::string enter;
};

// What help says for the screen of a help context, one line a row: the keys
// of that screen and what the focused field takes. Empty for a context
// without help (a message box, say).
std::vector<std::string> HelpLines(std::uint16_t helpCtx, const TFocusedField& field);

// The help window for those lines: modal, closed with Esc, Enter or its button.
std::unique_ptr<tui::TDialog> MakeHelpWindow(const std::vector<std::string>& lines);

}  // namespace app
