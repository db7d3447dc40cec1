#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

// Internal to the ncurses backend: how our characters map to the terminal's,
// and what its description says. Plain types keep <term.h> (whose macros name
// its capabilities: lines, columns, ...) out of this header.
namespace tui::curses_tables {

// A character as a terminal without UTF-8 is sent it: a letter, which in the
// line-drawing set names one of its line-drawing characters (acsc's letters).
struct TLetter {
    char letter = '?';
    bool lineDrawing = false;
    friend bool operator==(const TLetter&, const TLetter&) = default;
};

// What shows a character where the locale is not UTF-8: printable ASCII as
// it is, lines, blocks, shades and arrows as the terminal's line-drawing
// characters, a few others as ASCII, anything else "?".
TLetter glyphOf(char32_t c);

// What stands for a line-drawing character (its acsc letter, as glyphOf
// gives it) on a terminal that cannot draw it: '+' for corners, '-' for
// lines and so on.
char lineDrawingStandIn(char letter);

// A C0 or C1 control character, which is never put on the screen as it is.
bool isControl(char32_t c);

// The loaded description's string capability NAME, null when it has none.
const char* capability(const char* name);
// Its number NAME, -1 when it has none; and whether it has the flag NAME.
int number(const char* name);
bool flag(const char* name);
// TEXT without the delays written into terminfo strings ($<5>): no terminal
// of today needs them. "" for null.
std::string withoutDelays(const char* text);
// The string capability NAME with its parameters filled in, without its
// delays; "" when the terminal has none.
std::string filled(const char* name, int first, int second = 0);
// The delays of TEXT that the terminal must have (a mandatory one, $<5/>), in
// milliseconds after each part: TEXT as parts, each followed by its delay.
std::vector<std::pair<std::string, int>> withMandatoryDelays(const char* text);

}  // namespace tui::curses_tables
