// The terminal's input over arbitrary bytes, read the way the terminal
// backend reads it: all the bytes so far, and once more with the end marked
// when it waits for more (the escape delay passed without any).
//
// Every byte is consumed (each step takes at least one once the end is
// marked and never more than it was given), a key is a real key code, and a
// mouse event names a cell of a possible screen.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "tui/core/keys.h"
#include "tui/terminal/terminal_input.h"

namespace {

using fuzz_support::Require;
using tui::TEvent;
using tui::TKeyTable;
using tui::TTerminalInput;

// Keys like a real description's: some sharing their start, one a plain
// byte, one none of ours.
TKeyTable Table() {
    TKeyTable table;
    table.add("\x1bOA", tui::kbUp);
    table.add("\x1bOP", tui::functionKey(1, 0));
    table.add("\x1b[1;2P", tui::functionKey(1, 1));
    table.add("\x1b[1;2", tui::kbDown);
    table.add("\x1b[3~", tui::kbDel);
    table.add("\x1b[M", tui::kbHome);  // a key that is a mouse report's start
    table.add("\x7f", tui::kbBack);
    table.add("\x1bOE", tui::kbNoKey);
    return table;
}

void Check(const TEvent& e) {
    if (e.what == tui::evKeyDown) {
        Require(e.keyDown.keyCode != tui::kbNoKey);
    } else if (e.what &
               (tui::evMouseDown | tui::evMouseUp | tui::evMouseMove | tui::evMouseWheel)) {
        Require(e.mouse.where.x >= 0 && e.mouse.where.x < 4096);
        Require(e.mouse.where.y >= 0 && e.mouse.where.y < 4096);
    }
}

void Run(std::string_view bytes, bool utf8) {
    TTerminalInput input(Table(), utf8, TTerminalInput::latin1());
    const auto now = std::chrono::steady_clock::now();
    std::deque<TEvent> events;
    for (std::size_t at = 0; at < bytes.size();) {
        const std::string_view rest = bytes.substr(at);
        std::size_t taken = input.take(rest, false, now, events);
        if (taken == 0) taken = input.take(rest, true, now, events);
        Require(taken >= 1 && taken <= rest.size());
        at += taken;
        for (const TEvent& e : events) Check(e);
        events.clear();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    Run(bytes, true);
    Run(bytes, false);
    return 0;
}
