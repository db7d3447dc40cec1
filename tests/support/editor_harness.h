#pragma once

#include <memory>
#include <source_location>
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

    // Puts the loaded texts of the sample party into the editor's session.
    void loadSampleParty();
    // The text the sample party holds for a value.
    static std::string sampleText(int charNo, int screen, int k);

    // Opens a screen the way the flow does for the first one.
    void openFirstScreen();
    using Where = std::source_location;

    // Runs the event loop until the script is used up. A loop that ends
    // first (Alt-X, or a fault) fails the test, naming the step left.
    void runLoop(Where where = Where::current());
    // Whether steps may be left when the flow has ended.
    enum class Leftover { fails, allowed };
    // Runs the whole editing flow; false when it asked for more input than the
    // script had. A flow that ends with steps left fails the test unless allowed.
    bool runFlow(Leftover leftover = Leftover::fails, Where where = Where::current());

    // Script steps; each remembers the line that added it.
    void key(std::uint16_t keyCode, Where where = Where::current()) {
        backend.pushKey(keyCode, where);
    }
    void type(const std::string& text, Where where = Where::current()) {
        backend.pushText(text, where);
    }
    // Replaces the text of the focused field.
    void retype(const std::string& text, Where where = Where::current());
    // Reads the message box on the screen into seen, then dismisses it with Enter.
    void answerBox(std::vector<std::string>* seen = nullptr, Where where = Where::current());
    void check(std::function<void()> fn, Where where = Where::current()) {
        backend.then(std::move(fn), where);
    }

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

  private:
    bool leftoverAllowed_ = false;
};

}  // namespace test
