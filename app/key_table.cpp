/*
 * Keeps the editor's keys in one constant table and finds the action for a key or command. The
 * same rows supply the status line's items, the key lines of the character screen's help and the
 * routing in getEvent() and handleEvent(). Rows marked Framework, Screen or Dialogs have no action
 * here; they only describe keys.
 */
#include "app/key_table.h"

#include "app/changes_window.h"
#include "screens/char_screen.h"
#include "tui/core/commands.h"
#include "tui/core/keys.h"

namespace app {

namespace {

using namespace tui;
using screens::cmNextChar;
using screens::cmNextScr;
using screens::cmPrevChar;
using screens::cmPrevScr;

// F5 and F6 are the framework's too (zoom, next window): the status line
// has the editor's items first, so the navigation takes them.
constexpr TEditorKey kKeys[] = {
    {"F3 / F4",
     EActs::Editing,
     EAction::Navigate,
     {{{kbF3, cmNextChar, "~F3~ NxtChar"}, {kbF4, cmPrevChar, "~F4~ PrvChar"}}},
     {},
     "next / previous character, same screen"},
    {"F5 / F6",
     EActs::Editing,
     EAction::Navigate,
     {{{kbF5, cmNextScr, "~F5~ NxtScrn"}, {kbF6, cmPrevScr, "~F6~ PrvScrn"}}},
     {},
     "next / previous screen, same character"},
    {"Tab, Shift-Tab", EActs::Framework, EAction::None, {}, {}, "next / previous field or button"},
    {"Up / Down", EActs::Screen, EAction::None, {}, {}, "previous / next value field"},
    {"Enter", EActs::Framework, EAction::None, {}, {}, {}, true},
    {"Left / Right",
     EActs::Framework,
     EAction::None,
     {},
     {},
     "buttons of a row; in a field, the cursor"},
    {"Alt-N, Alt-P, Alt-V",
     EActs::Screen,
     EAction::None,
     {},
     "Alt-N / P / V",
     "the buttons Next Char, Prev Char, Prev Scr"},
    {"Alt-D", EActs::Dialogs, EAction::None, {}, {}, {}},
    {"F1", EActs::Everywhere, EAction::Help, {{{kbF1, cmHelp, "~F1~ Help"}}}, {}, {}},
    {"F2",
     EActs::Editing,
     EAction::Changes,
     {{{kbF2, cmChanges, "~F2~ Changes"}}},
     {},
     "the changes so far; Del there reverts one"},
    {"Alt-F3",
     EActs::Framework,
     EAction::None,
     {},
     {},
     "closes the screen; its edits are recorded"},
    {"Ctrl-F5", EActs::Framework, EAction::None, {}, {}, "moves the window: arrows, then Enter"},
    {"Esc", EActs::Dialogs, EAction::None, {}, {}, {}},
    {"Alt-X",
     EActs::Framework,
     EAction::None,
     {},
     {},
     "ends the editing: the report, then NEW.DBS"},
    {"Ctrl-C",
     EActs::Everywhere,
     EAction::Quit,
     {{{kbCtrlC, 0}}},
     {},
     "quits without writing NEW.DBS (asks first)"},
};

}  // namespace

// The table's order is the order of the status line's items and of the help lines. The span stays
// valid for the whole run.
std::span<const TEditorKey> EditorKeys() { return kKeys; }

// ACTS must equal the row's own: a lookup for Editing doesn't find Help, even with cmHelp. Callers
// leave the event alone on None.
EAction ActionOf(EActs acts, std::uint16_t keyCode, std::uint16_t command) {
    for (const TEditorKey& key : kKeys) {
        if (key.acts != acts || key.action == EAction::None) continue;
        for (const TKeyBinding& binding : key.bindings) {
            // A given command decides alone. A key code counts only for a binding without a
            // command, as Ctrl-C has: kbF2 by itself finds nothing, cmChanges finds Changes. The
            // test for 0 keeps a lookup with neither from matching an empty binding.
            const bool matches =
                command != 0 ? binding.command == command
                             : binding.command == 0 && binding.keyCode == keyCode && keyCode != 0;
            if (matches) return key.action;
        }
    }
    return EAction::None;
}

}  // namespace app
