#pragma once

#include <cstdint>

// Internal to the ncurses backend: how our characters, colours and keys map
// to curses' own. Plain integer types keep <curses.h> out of this header.
namespace tui::curses_tables {

// The ACS stand-in (a curses chtype) of a line, block or arrow character, or 0.
std::uint32_t acsOf(char32_t c);

// A C0 or C1 control character, which is never put on the screen as it is.
bool isControl(char32_t c);

// PC colour numbers (blue 1, red 4) to curses' (red 1, blue 4); bright
// colours (8..15) stay eight above their dark ones.
short cursesColor(int pc);

// Our code for an ncurses key code, or kbNoKey.
std::uint16_t keyOfCurses(int code);

}  // namespace tui::curses_tables
