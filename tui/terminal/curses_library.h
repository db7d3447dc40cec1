#pragma once

// The terminal description's library (terminfo: ncurses' tinfo), for the
// files of the terminal backend that call it; nothing else of curses is used.
//
// Where the build opens it by name (PARTYEDIT_CURSES_SONAME), the program
// does not link it: the commands that never start the terminal then load
// nothing of it, and the editor opens it when it takes the terminal. Its
// functions are called by their own names, through forwarders defined in
// curses_library.cpp; its variable cur_term is read where the library keeps it.

// <term.h> wants curses' types declared first on some systems.
#define NCURSES_NOMACROS 1
#include <curses.h>

#include <string>

struct term;  // TERMINAL, of <term.h>

namespace tui::curses_library {

// Opens the library and finds every function and variable the backend uses;
// false, with what is missing in `error`, when that fails. Done once: later
// calls give the first answer.
bool load(std::string& error);

#ifdef PARTYEDIT_CURSES_SONAME
term*& currentTerminal();
#endif

}  // namespace tui::curses_library

#if defined(PARTYEDIT_CURSES_SONAME) && !defined(PARTYEDIT_CURSES_FORWARDERS)
// The library's own variables, as its thread-safe build names them too. Included
// after <term.h>, which declares cur_term.
#undef cur_term
#define cur_term (::tui::curses_library::currentTerminal())
#endif
