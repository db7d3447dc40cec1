/*
 * Composes the help texts and the window that shows them. HelpLines() chooses by help context: the
 * character screen's lines are built from the key table and the focused field, while the dialogs
 * and the changes window have fixed texts. MakeHelpWindow() then sizes a dialog to the lines it is
 * given; running it is left to the caller.
 */
#include "app/help.h"

#include "app/key_table.h"
#include "screens/char_screen.h"
#include "tui/controls/button.h"
#include "tui/controls/dialog.h"
#include "tui/controls/static_text.h"

namespace app {

namespace {

constexpr int kWidth = 64;
// The key column of a line.
constexpr std::size_t kKeyWidth = 17;

// Pads the key to 17 columns, or to one blank past its end if it is longer, so a key is never cut
// or joined to its text. "F1" gets 15 blanks; a key of 19 characters gets one.
std::string keyLine(std::string key, const std::string& does) {
    key.resize(std::max(key.size() + 1, kKeyWidth), ' ');
    return key + does;
}

std::vector<std::string> charScreenHelp(const TFocusedField& field) {
    std::vector<std::string> lines;
    for (const TEditorKey& key : EditorKeys()) {
        // Rows without a window text, such as Alt-D and Esc, are left out. Enter has none either,
        // but enterLine keeps it in, and its text comes from the focus of the moment.
        if (key.windowText.empty() && !key.enterLine) continue;
        lines.push_back(keyLine(std::string(key.windowKey.empty() ? key.key : key.windowKey),
                                key.enterLine ? field.enter : std::string(key.windowText)));
    }
    lines.emplace_back();
    if (field.label.empty())
        lines.push_back("A button has the focus; the fields take " + field.range + ".");
    else
        lines.push_back("Field \"" + field.label + "\" takes " + field.range + ".");
    lines.push_back("A value is recorded when its screen is left.");
    return lines;
}

std::vector<std::string> fileDialogHelp() {
    return {
        "Choose the saved game to edit.",
        "",
        keyLine("Tab, Shift-Tab", "name line, file list, buttons"),
        keyLine("Up / Down", "moves in the file list"),
        keyLine("Enter", "opens the file named, or enters a directory"),
        keyLine("Esc", "ends the program; nothing is written"),
        keyLine("Ctrl-F5", "moves the dialog: arrows, then Enter"),
        "",
        "Field \"File name\" takes the name of a saved game, or a",
        "wildcard such as *.dbs that filters the list.",
    };
}

// These lines repeat facts set in editing_flow.cpp and must change with them: the capacity of 21,
// the Done button's hot key and its not being the default button, which is why Enter does nothing.
std::vector<std::string> nameDialogHelp() {
    return {
        "Type the name of the party's first character.",
        "",
        keyLine("Alt-D", "confirms the name (the Done button)"),
        keyLine("Enter", "does nothing in the name line; use Alt-D"),
        keyLine("Tab", "to the Done button and back"),
        keyLine("Esc", "ends the program; nothing is written"),
        keyLine("Ctrl-F5", "moves the dialog: arrows, then Enter"),
        "",
        "Field \"Name\" takes at most 21 characters; case does not",
        "matter.",
    };
}

// Alt-R and Alt-A are the hot keys in the button titles of TChangesWindow; Del and F2 are handled
// in its handleEvent().
std::vector<std::string> changesHelp() {
    return {
        "Every value that differs from the saved game, in the order",
        "NEW.DBS gets them; the open screen's edits are recorded",
        "when it is left.",
        "",
        keyLine("Up / Down", "moves in the list"),
        keyLine("Del, Alt-R", "sets the value back to the one loaded"),
        keyLine("Alt-A", "sets every value back (asks first)"),
        keyLine("Esc, F2", "closes the list"),
    };
}

}  // namespace

std::vector<std::string> HelpLines(std::uint16_t helpCtx, const TFocusedField& field) {
    switch (helpCtx) {
        case screens::hcCharScreen:
            return charScreenHelp(field);
        case hcFileDialog:
            return fileDialogHelp();
        case hcNameDialog:
            return nameDialogHelp();
        case hcChanges:
            return changesHelp();
        default:
            return {};
    }
}

std::unique_ptr<tui::TDialog> MakeHelpWindow(const std::vector<std::string>& lines) {
    using namespace tui;
    // One row is counted for each line, so a line must fit the text's 60 columns. Eight lines give
    // a height of 13: text in rows 1 to 8, a blank row, the button in rows 10 and 11.
    const int rows = static_cast<int>(lines.size());
    auto window = std::make_unique<TDialog>(TRect(0, 0, kWidth, rows + 5), "Help");
    window->options |= ofCentered;
    window->helpCtx = hcHelp;
    std::string text;
    for (std::size_t i = 0; i < lines.size(); ++i) text += (i > 0 ? "\n" : "") + lines[i];
    window->insert(std::make_unique<TStaticText>(TRect(2, 1, kWidth - 2, rows + 1), text));
    const int x = (kWidth - 10) / 2;
    window->insert(
        std::make_unique<TButton>(TRect(x, rows + 2, x + 10, rows + 4), "O~K~", cmOK, bfDefault));
    return window;
}

}  // namespace app
