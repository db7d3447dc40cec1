#pragma once

#include <cstdint>
#include <functional>
#include <source_location>
#include <string>
#include <vector>

#include "tui/terminal/headless_backend.h"

namespace test {

// An in-memory terminal of 80 by 25 for the program a test runs on it: the
// steps of its script, and the screen as text, with the message box on it
// read out. Each step remembers the line that added it.
class ScriptedTerminal {
  public:
    using Where = std::source_location;

    void key(std::uint16_t keyCode, Where where = Where::current()) {
        backend.pushKey(keyCode, where);
    }
    void type(const std::string& text, Where where = Where::current()) {
        backend.pushText(text, where);
    }
    void check(std::function<void()> fn, Where where = Where::current()) {
        backend.then(std::move(fn), where);
    }
    // Reads the message box on the screen into seen, then dismisses it with Enter.
    void answerBox(std::vector<std::string>* seen = nullptr, Where where = Where::current());

    // A message box is up: a modal 40 by 9 dialog in front on the running
    // program's desktop.
    bool boxShown() const;
    // What that message box says on the screen (its title and text), or "".
    std::string boxTitle() const;
    std::string boxText() const;
    // Row y of the last drawn screen.
    std::string row(int y) const { return backend.row(y); }
    std::string screen() const { return backend.text(); }

    tui::THeadlessBackend backend{tui::TPoint{80, 25}};
};

}  // namespace test
