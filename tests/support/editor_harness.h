#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/editor_app.h"
#include "tui/terminal/headless_backend.h"

namespace test {

// The editor on an in-memory terminal, past its start notice, with a party
// in the table as if loaded from a file whose party starts at offset 1000.
class EditorHarness {
  public:
    EditorHarness();
    ~EditorHarness();

    // Puts the loaded texts of the sample party into the table.
    static void loadSampleParty();
    // The text the sample party holds for a value.
    static std::string sampleText(int charNo, int screen, int k);

    // Opens a screen the way the flow does for the first one.
    void openFirstScreen();
    // Runs the event loop until the script is used up or Alt-X is accepted.
    void runLoop();
    // Runs the whole editing flow; false when it asked for more input than the script had.
    bool runFlow();

    // Script steps.
    void key(std::uint16_t keyCode) { backend.pushKey(keyCode); }
    void type(const std::string& text) { backend.pushText(text); }
    // Replaces the text of the focused field.
    void retype(const std::string& text);
    // Reads the message box on the screen into seen, then dismisses it with Enter.
    void answerBox(std::vector<std::string>* seen = nullptr);
    void check(std::function<void()> fn) { backend.then(std::move(fn)); }

    // A message box is up (a modal 40 by 9 dialog on the desktop).
    bool boxShown() const;
    // What that message box says on the screen (its title and text), or "".
    std::string boxTitle() const;
    std::string boxText() const;
    // Row y of the last drawn screen.
    std::string row(int y) const { return backend.row(y); }
    std::string screen() const { return backend.text(); }

    tui::THeadlessBackend backend{tui::TPoint{80, 25}};
    std::unique_ptr<app::TEditorApp> editor;
};

// Trims blanks and the box's frame characters from both ends.
std::string trim(const std::string& s);

}  // namespace test
