#pragma once
// The editor's keys, in one table. The status line's items, the routing of
// the editor's own keys and commands (getEvent, handleEvent) and the keys of
// the character screen's help window are made from it; the manual page's
// KEYS and the README's key table are checked against it.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

namespace app {

// Where a key acts.
enum class EActs {
    Everywhere,  // in every box and dialog, from getEvent
    Editing,     // while the screens are edited, from handleEvent
    Screen,      // on the character screen, in its own views
    Framework,   // the framework's views and commands (status line, windows)
    Dialogs,     // in the file dialog, the name dialog and the boxes
};

// What the editor does for a key of its own.
enum class EAction { None, Navigate, Help, Changes, Quit };

// One key that reaches a command: on the status line when TEXT is there.
struct TKeyBinding {
    std::uint16_t keyCode = 0;
    std::uint16_t command = 0;  // 0: the key itself is routed
    std::string_view statusText = {};
};

struct TEditorKey {
    std::string_view key;  // as the manual page names it: "F3 / F4"
    EActs acts;
    EAction action;
    std::array<TKeyBinding, 2> bindings;
    // The line of the character screen's help window: its key column (KEY
    // when empty) and what it does; no line when both are empty. An Enter
    // line is worked out from the position (TFocusedField::enter).
    std::string_view windowKey;
    std::string_view windowText;
    bool enterLine = false;
};

// Every key of the editor, in the order of the help window; the status line
// takes its items in this order too.
std::span<const TEditorKey> EditorKeys();

// What the editor does for a command (COMMAND not 0) or a key pressed
// (KEY_CODE, COMMAND 0) where ACTS says; None when the table has no row
// for it there.
EAction ActionOf(EActs acts, std::uint16_t keyCode, std::uint16_t command);

}  // namespace app
