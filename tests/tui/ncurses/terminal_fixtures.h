#pragma once
// What the terminal backend's tests share: a terminfo entry of their own, and
// events as one line each.

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/support/temp_dir.h"
#include "tui/core/event.h"

namespace tui::test_terminal {

// Compiles a terminfo entry into DIR.
inline bool Compile(const testing_support::TTempDir& dir, const std::string& source) {
    const std::string file = dir.PathOf("entry.src");
    std::FILE* out = std::fopen(file.c_str(), "w");
    if (out == nullptr) return false;
    std::fputs(source.c_str(), out);
    std::fclose(out);
    const std::string command = "tic -x -o '" + dir.Path().string() + "' '" + file + "'";
    return std::system(command.c_str()) == 0;
}

inline std::string Hex(unsigned v) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04x", v);
    return buf;
}

// A key, character or mouse event as one line: "key 4800", "char 0061 0061",
// "down 2 1 1" (the cell and the buttons), "double ..." for a double click,
// "wheel -1"; "other" for the rest.
inline std::string Describe(const TEvent& e) {
    const auto where = [&] {
        return std::to_string(e.mouse.where.x) + " " + std::to_string(e.mouse.where.y) + " " +
               std::to_string(e.mouse.buttons);
    };
    switch (e.what) {
        case evKeyDown:
            if (e.keyDown.charCode != 0)
                return "char " + Hex(e.keyDown.keyCode) + " " + Hex(e.keyDown.charCode);
            return "key " + Hex(e.keyDown.keyCode);
        case evMouseDown:
            return std::string(e.mouse.doubleClick ? "double " : "down ") + where();
        case evMouseUp:
            return "up " + where();
        case evMouseMove:
            return "move " + where();
        case evMouseWheel:
            return "wheel " + std::to_string(e.mouse.wheel);
        default:
            return "other";
    }
}

}  // namespace tui::test_terminal
