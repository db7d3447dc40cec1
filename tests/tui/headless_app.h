#pragma once

#include <source_location>
#include <string>

#include "tests/support/script.h"
#include "tui/controls/program.h"
#include "tui/core/text.h"
#include "tui/terminal/headless_backend.h"

namespace test {

using namespace tui;

// The column at which text starts in a row of the screen, or -1.
inline int columnOf(const std::string& row, const std::string& text) {
    const auto r = decodeUtf8(row);
    const auto pos = r.find(decodeUtf8(text));
    return pos == std::u32string::npos ? -1 : static_cast<int>(pos);
}

// A program on an in-memory terminal, with its views built.
struct HeadlessApp {
    THeadlessBackend backend{TPoint{80, 25}};
    TApplication app{backend};
    HeadlessApp() { app.initViews(); }

    // Runs the event loop until the script is used up; a loop that ends
    // first fails the test.
    void runScript(std::source_location where = std::source_location::current()) {
        RunScript(
            backend, [this] { app.run(); }, where);
    }
    // Draws and returns row y of the screen.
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
