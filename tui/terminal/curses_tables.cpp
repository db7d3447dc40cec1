/*
 * Picks what to send a terminal for a character it may lack, and reads its terminfo description.
 * glyphOf gives either plain ASCII or an acsc letter flagged as line drawing, and
 * lineDrawingStandIn turns such a letter into ASCII where line drawing is not possible. The other
 * half needs a description already loaded (setupterm): capability hides the two ways tigetstr says
 * no, filled builds on it to expand parameters, and the two delay functions strip terminfo's
 * $<...> marks or turn the mandatory ones into pauses.
 */
#include "tui/terminal/curses_tables.h"

#include <curses.h>
#include <term.h>

#include <cstring>

#include "tui/terminal/curses_library.h"

namespace tui::curses_tables {

// ---- Characters ----

namespace {

constexpr TLetter line(char letter) { return {letter, true}; }

TLetter letterOf(char32_t c) {
    struct Range {
        char32_t first, last;
        TLetter letter;
    };
    // The letters of acsc: q a horizontal line, x a vertical one, l k m j
    // the corners, t u v w the tees, n a cross, o and s lines at the top and
    // the bottom, 0 a block, a a shade, , + - . arrows, ` a diamond, ~ a
    // bullet, f a degree sign, g plus-or-minus.
    static constexpr Range kRanges[] = {
        {0x2500, 0x2501, line('q')}, {0x2502, 0x2503, line('x')}, {0x2504, 0x2505, line('q')},
        {0x2506, 0x2507, line('x')}, {0x2508, 0x2509, line('q')}, {0x250A, 0x250B, line('x')},
        {0x250C, 0x250F, line('l')}, {0x2510, 0x2513, line('k')}, {0x2514, 0x2517, line('m')},
        {0x2518, 0x251B, line('j')}, {0x251C, 0x2523, line('t')}, {0x2524, 0x252B, line('u')},
        {0x252C, 0x2533, line('w')}, {0x2534, 0x253B, line('v')}, {0x253C, 0x254B, line('n')},
        {0x254C, 0x254D, line('q')}, {0x254E, 0x254F, line('x')}, {0x2550, 0x2550, line('q')},
        {0x2551, 0x2551, line('x')}, {0x2552, 0x2554, line('l')}, {0x2555, 0x2557, line('k')},
        {0x2558, 0x255A, line('m')}, {0x255B, 0x255D, line('j')}, {0x255E, 0x2560, line('t')},
        {0x2561, 0x2563, line('u')}, {0x2564, 0x2566, line('w')}, {0x2567, 0x2569, line('v')},
        {0x256A, 0x256C, line('n')}, {0x256D, 0x256D, line('l')}, {0x256E, 0x256E, line('k')},
        {0x256F, 0x256F, line('j')}, {0x2570, 0x2570, line('m')}, {0x2571, 0x2571, {'/'}},
        {0x2572, 0x2572, {'\\'}},    {0x2573, 0x2573, {'X'}},     {0x2580, 0x2580, line('o')},
        {0x2581, 0x2584, line('s')}, {0x2585, 0x2590, line('0')}, {0x2591, 0x2593, line('a')},
        {0x2594, 0x2594, line('o')}, {0x2595, 0x259F, line('0')}, {0x25A0, 0x25A0, line('0')},
        {0x2190, 0x2190, line(',')}, {0x2191, 0x2191, line('-')}, {0x2192, 0x2192, line('+')},
        {0x2193, 0x2193, line('.')}, {0x25B2, 0x25B3, line('-')}, {0x25B6, 0x25B7, line('+')},
        {0x25BA, 0x25BB, line('+')}, {0x25BC, 0x25BD, line('.')}, {0x25C0, 0x25C1, line(',')},
        {0x25C4, 0x25C5, line(',')}, {0x25C6, 0x25C6, line('`')}, {0x00B7, 0x00B7, line('~')},
        {0x2022, 0x2022, line('~')}, {0x00B0, 0x00B0, line('f')}, {0x00B1, 0x00B1, line('g')},
        {0x00AB, 0x00AB, {'<'}},     {0x00BB, 0x00BB, {'>'}},     {0x2039, 0x2039, {'<'}},
        {0x203A, 0x203A, {'>'}},
    };
    // U+2574..U+257F are half lines, horizontal and vertical by turns.
    if (c >= 0x2574 && c <= 0x257F) return line((c & 1) ? 'x' : 'q');
    // The ranges do not overlap, so their order does not affect the result; keep it so when adding
    // one, as the first hit wins.
    for (const Range& r : kRanges)
        if (c >= r.first && c <= r.last) return r.letter;
    // A default TLetter: '?' as plain text, not as a line-drawing letter.
    return {};
}

}  // namespace

TLetter glyphOf(char32_t c) {
    // Controls and DEL fail this test and lie in none of the ranges of letterOf, so they come out
    // as '?' and not as raw bytes.
    if (c >= 0x20 && c < 0x7F) return {static_cast<char>(c)};
    return letterOf(c);
}

// Covers the letters letterOf can flag, and further acsc letters (p, r, h, i, y, z and the braces
// and bar) that it does not produce.
char lineDrawingStandIn(char letter) {
    static constexpr struct {
        char letter, standIn;
    } kStandIns[] = {
        {'l', '+'}, {'m', '+'}, {'k', '+'}, {'j', '+'},  {'t', '+'}, {'u', '+'}, {'v', '+'},
        {'w', '+'}, {'n', '+'}, {'q', '-'}, {'x', '|'},  {'o', '-'}, {'p', '-'}, {'r', '-'},
        {'s', '_'}, {'`', '+'}, {'a', ':'}, {'f', '\''}, {'g', '#'}, {'~', 'o'}, {',', '<'},
        {'+', '>'}, {'.', 'v'}, {'-', '^'}, {'h', '#'},  {'i', '#'}, {'0', '#'}, {'y', '<'},
        {'z', '>'}, {'{', '*'}, {'|', '!'}, {'}', 'f'},
    };
    for (const auto& s : kStandIns)
        if (s.letter == letter) return s.standIn;
    return '?';
}

bool isControl(char32_t c) { return c < 0x20 || (c >= 0x7F && c < 0xA0); }

// ---- Terminal codes ----

const char* capability(const char* name) {
    char* text = tigetstr(name);
    // tigetstr returns -1 for a name that is no string capability and null for one the terminal
    // lacks; callers see null for both.
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

// tigetnum's value goes out unchanged: -1 for an absent number, -2 for a name that is not numeric,
// so a negative value covers both.
int number(const char* name) { return tigetnum(name); }

// tigetflag gives -1 for a name that is no flag, which must not count as true.
bool flag(const char* name) { return tigetflag(name) > 0; }

std::string withoutDelays(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            // A "$<" with no closing '>' is no delay and stays in the text.
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                // Leaves p on the '>', which the loop's own ++p then steps over.
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

std::string filled(const char* name, int first, int second) {
    const char* format = capability(name);
    if (format == nullptr) return {};
    // Delays go after expansion, and the result is copied into a string of its own, since tiparm's
    // buffer is reused by later calls.
    return withoutDelays(tiparm(format, first, second));
}

// The result has at least one part, and the last one has delay 0. "a$<5/>b" gives {"a", 5}, {"b",
// 0}; "a$<5>b" gives {"ab", 0}, because an optional delay vanishes and the text around it joins
// up.
std::vector<std::pair<std::string, int>> withMandatoryDelays(const char* text) {
    std::vector<std::pair<std::string, int>> parts(1);
    if (text == nullptr) return parts;
    for (const char* p = text; *p != '\0'; ++p) {
        const char* end = p[0] == '$' && p[1] == '<' ? std::strchr(p, '>') : nullptr;
        if (end == nullptr) {
            parts.back().first += *p;
            continue;
        }
        // $<5.5*/>: milliseconds (tenths dropped), * for each line, / when it must be kept.
        int ms = 0;
        const char* q = p + 2;
        // Digits stop counting once ms reaches 100000, so it stays below a million and cannot
        // overflow.
        for (; q < end && *q >= '0' && *q <= '9'; ++q) ms = ms < 100000 ? ms * 10 + (*q - '0') : ms;
        if (std::memchr(q, '/', static_cast<std::size_t>(end - q)) != nullptr && ms > 0)
            parts.back().second += ms, parts.emplace_back();
        p = end;
    }
    return parts;
}

}  // namespace tui::curses_tables
