#pragma once

#include <cstdint>
#include <string>

// Internal to the ncurses backend: how our characters, colours and keys map
// to curses' own. Plain integer types keep <curses.h> out of this header.
namespace tui::curses_tables {

// What shows a character where the locale is not UTF-8 (a curses chtype):
// printable ASCII as it is, lines, blocks, shades and arrows as the
// terminal's line-drawing characters (ncurses puts plain ASCII in their place
// where the terminal has none), a few others as ASCII, anything else "?".
std::uint32_t glyphOf(char32_t c);

// What stands for a line-drawing character (its acsc letter, as glyphOf
// gives it) on a terminal that cannot draw it: '+' for corners, '-' for
// lines and so on.
char lineDrawingStandIn(char letter);

// A C0 or C1 control character, which is never put on the screen as it is.
bool isControl(char32_t c);

// The running terminal's string capability NAME, null when it has none.
const char* capability(const char* name);
// TEXT without the delays written into terminfo strings ($<5>): no terminal
// of today needs them. "" for null.
std::string withoutDelays(const char* text);

// Our code for an ncurses key code, or kbNoKey.
std::uint16_t keyOfCurses(int code);

}  // namespace tui::curses_tables
