#pragma once

// The curses library, for the files of the terminal backend that call it.
//
// Where the build opens it by name (PARTYEDIT_CURSES_SONAME), the program
// does not link it: the commands that never start the terminal then load
// nothing of it, and the editor opens it when it takes the terminal. Its
// functions are called by their own names, through forwarders defined in
// curses_library.cpp; its variables are read where the library keeps them.

#define NCURSES_WIDECHAR 1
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
WINDOW*& standardScreen();
WINDOW*& currentScreen();
int& colorCount();
chtype* lineDrawingMap();
term*& currentTerminal();
#endif

}  // namespace tui::curses_library

#if defined(PARTYEDIT_CURSES_SONAME) && !defined(PARTYEDIT_CURSES_FORWARDERS)
// The library's own variables, as its thread-safe build names them too. Included
// after <term.h>, which declares cur_term.
#undef stdscr
#undef curscr
#undef COLORS
#undef NCURSES_ACS
#undef cur_term
#define stdscr (::tui::curses_library::standardScreen())
#define curscr (::tui::curses_library::currentScreen())
#define COLORS (::tui::curses_library::colorCount())
#define cur_term (::tui::curses_library::currentTerminal())
#define NCURSES_ACS(c) (::tui::curses_library::lineDrawingMap()[static_cast<unsigned char>(c)])
#endif
