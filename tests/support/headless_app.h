#pragma once

#include <source_location>
#include <string>

#include "tests/support/screen_text.h"
#include "tests/support/script.h"
#include "tests/support/scripted_terminal.h"
#include "tui/controls/program.h"

namespace test {

using namespace tui;

// A program on an in-memory terminal, with its views built. A test that
// runs a modal dialog on it directly must use up its script too: the steps
// still left when the program goes fail the test.
struct HeadlessApp : ScriptedTerminal {
    TApplication app{backend};
    HeadlessApp() { app.initViews(); }
    ~HeadlessApp() { ExpectScriptUsedUp(backend); }

    // Runs the event loop until the script is used up; a loop that ends
    // first fails the test.
    void runScript(std::source_location where = std::source_location::current()) {
        RunScript(
            backend, [this] { app.run(); }, where);
    }
    // Draws and returns row y of the screen (also when no loop runs to draw it).
    std::string row(int y) {
        app.redraw();
        return backend.row(y);
    }
    std::string screen() {
        app.redraw();
        return backend.text();
    }
};

}  // namespace test
