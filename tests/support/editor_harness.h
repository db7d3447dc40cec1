#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "app/editor_app.h"
#include "savegame/session.h"
#include "tests/support/scripted_terminal.h"

namespace test {

// The editor on an in-memory terminal, past its start notice, with a party
// in the table as if loaded from a file whose party starts at offset 1000.
class EditorHarness : public ScriptedTerminal {
  public:
    EditorHarness();
    ~EditorHarness();

    // Puts the loaded texts of the sample party into the session.
    void loadSampleParty();
    // The text the sample party holds for a value.
    static std::string sampleText(int charNo, int screen, int k);
    // The sample party's names, ALDRIC to FENELLA, by character 1..6.
    static std::string sampleName(int charNo);
    // A saved game of SIZE bytes for the whole flow: FILLER(offset) at every
    // offset, the sample party's names (each ended by a 0) at BASE, and
    // value k of screen s of character c set to VALUE(c, s, k).
    static std::vector<std::uint8_t> sampleGame(
        std::size_t size, std::size_t base, const std::function<std::uint8_t(std::size_t)>& filler,
        const std::function<std::uint8_t(int, int, int)>& value);

    // Opens a screen the way the flow does for the first one.
    void openFirstScreen();

    // Runs the event loop until the script is used up. A loop that ends
    // first (Alt-X, or a fault) fails the test, naming the step left.
    void runLoop(Where where = Where::current());
    // Whether steps may be left when the flow has ended.
    enum class Leftover { fails, allowed };
    // Runs the whole editing flow; false when it asked for more input than the
    // script had. A flow that ends with steps left fails the test unless allowed.
    bool runFlow(Leftover leftover = Leftover::fails, Where where = Where::current());

    // Replaces the text of the focused field.
    void retype(const std::string& text, Where where = Where::current());

    // In the name dialog: names ALDRIC, types VALUE over the first item and
    // ends with Alt-X, answering the three boxes that follow ("Making
    // Change", "Checking for Changes", "Changes will appear in NEW.DBS").
    void changeFirstItemAndEnd(const std::string& value, Where where = Where::current());

    // Checks that the system-error prompt ("Critical Error", Retry or
    // Cancel) is shown with WORDS in its text.
    void expectCriticalError(const std::string& words, Where where = Where::current());

    // What the editor works on, made here as main makes it; it outlives the editor.
    savegame::TSession session;
    std::unique_ptr<app::TEditorApp> editor;

  private:
    bool leftoverAllowed_ = false;
};

}  // namespace test
