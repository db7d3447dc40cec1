#include "tui/terminal/curses_tables.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <term.h>

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "tui/core/keys.h"
#include "tui/terminal/curses_library.h"
#include "tui/terminal/key_decoder.h"

namespace tui::curses_tables {

// glyphOf hands a chtype back as a std::uint32_t.
static_assert(sizeof(chtype) <= sizeof(std::uint32_t), "chtype wider than 32 bits");

// ---- Characters ----

namespace {

chtype acsOf(char32_t c) {
    struct Range {
        char32_t first, last;
        chtype acs;
    };
    const Range ranges[] = {
        {0x2500, 0x2501, ACS_HLINE},    {0x2502, 0x2503, ACS_VLINE},
        {0x2504, 0x2505, ACS_HLINE},    {0x2506, 0x2507, ACS_VLINE},
        {0x2508, 0x2509, ACS_HLINE},    {0x250A, 0x250B, ACS_VLINE},
        {0x250C, 0x250F, ACS_ULCORNER}, {0x2510, 0x2513, ACS_URCORNER},
        {0x2514, 0x2517, ACS_LLCORNER}, {0x2518, 0x251B, ACS_LRCORNER},
        {0x251C, 0x2523, ACS_LTEE},     {0x2524, 0x252B, ACS_RTEE},
        {0x252C, 0x2533, ACS_TTEE},     {0x2534, 0x253B, ACS_BTEE},
        {0x253C, 0x254B, ACS_PLUS},     {0x254C, 0x254D, ACS_HLINE},
        {0x254E, 0x254F, ACS_VLINE},    {0x2550, 0x2550, ACS_HLINE},
        {0x2551, 0x2551, ACS_VLINE},    {0x2552, 0x2554, ACS_ULCORNER},
        {0x2555, 0x2557, ACS_URCORNER}, {0x2558, 0x255A, ACS_LLCORNER},
        {0x255B, 0x255D, ACS_LRCORNER}, {0x255E, 0x2560, ACS_LTEE},
        {0x2561, 0x2563, ACS_RTEE},     {0x2564, 0x2566, ACS_TTEE},
        {0x2567, 0x2569, ACS_BTEE},     {0x256A, 0x256C, ACS_PLUS},
        {0x256D, 0x256D, ACS_ULCORNER}, {0x256E, 0x256E, ACS_URCORNER},
        {0x256F, 0x256F, ACS_LRCORNER}, {0x2570, 0x2570, ACS_LLCORNER},
        {0x2571, 0x2571, '/'},          {0x2572, 0x2572, '\\'},
        {0x2573, 0x2573, 'X'},          {0x2580, 0x2580, ACS_S1},
        {0x2581, 0x2584, ACS_S9},       {0x2585, 0x2590, ACS_BLOCK},
        {0x2591, 0x2593, ACS_CKBOARD},  {0x2594, 0x2594, ACS_S1},
        {0x2595, 0x259F, ACS_BLOCK},    {0x25A0, 0x25A0, ACS_BLOCK},
        {0x2190, 0x2190, ACS_LARROW},   {0x2191, 0x2191, ACS_UARROW},
        {0x2192, 0x2192, ACS_RARROW},   {0x2193, 0x2193, ACS_DARROW},
        {0x25B2, 0x25B3, ACS_UARROW},   {0x25B6, 0x25B7, ACS_RARROW},
        {0x25BA, 0x25BB, ACS_RARROW},   {0x25BC, 0x25BD, ACS_DARROW},
        {0x25C0, 0x25C1, ACS_LARROW},   {0x25C4, 0x25C5, ACS_LARROW},
        {0x25C6, 0x25C6, ACS_DIAMOND},  {0x00B7, 0x00B7, ACS_BULLET},
        {0x2022, 0x2022, ACS_BULLET},   {0x00B0, 0x00B0, ACS_DEGREE},
        {0x00B1, 0x00B1, ACS_PLMINUS},  {0x00AB, 0x00AB, '<'},
        {0x00BB, 0x00BB, '>'},          {0x2039, 0x2039, '<'},
        {0x203A, 0x203A, '>'},
    };
    // U+2574..U+257F are half lines, horizontal and vertical by turns.
    if (c >= 0x2574 && c <= 0x257F) return (c & 1) ? ACS_VLINE : ACS_HLINE;
    for (const Range& r : ranges)
        if (c >= r.first && c <= r.last) return r.acs;
    return 0;
}

}  // namespace

std::uint32_t glyphOf(char32_t c) {
    if (c >= 0x20 && c < 0x7F) return static_cast<std::uint32_t>(c);
    const chtype acs = acsOf(c);
    return acs != 0 ? acs : '?';
}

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
    return text == reinterpret_cast<char*>(-1) ? nullptr : text;
}

std::string withoutDelays(const char* text) {
    std::string out;
    if (text == nullptr) return out;
    for (const char* p = text; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* end = std::strchr(p, '>');
            if (end != nullptr) {
                p = end;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

// ---- Keys ----

std::uint16_t keyOfCurses(int code) {
    static constexpr struct {
        int curses;
        std::uint16_t key;
    } kKeys[] = {
        {KEY_UP, kbUp},        {KEY_DOWN, kbDown},      {KEY_LEFT, kbLeft},
        {KEY_SLEFT, kbLeft},   {KEY_RIGHT, kbRight},    {KEY_SRIGHT, kbRight},
        {KEY_HOME, kbHome},    {KEY_SHOME, kbHome},     {KEY_A1, kbHome},
        {KEY_END, kbEnd},      {KEY_SEND, kbEnd},       {KEY_C1, kbEnd},
        {KEY_PPAGE, kbPgUp},   {KEY_A3, kbPgUp},        {KEY_NPAGE, kbPgDn},
        {KEY_C3, kbPgDn},      {KEY_IC, kbIns},         {KEY_DC, kbDel},
        {KEY_SIC, kbShiftIns}, {KEY_SDC, kbShiftDel},   {KEY_BTAB, kbShiftTab},
        {KEY_ENTER, kbEnter},  {KEY_BACKSPACE, kbBack},
    };
    for (const auto& k : kKeys)
        if (k.curses == code) return k.key;
    if (code >= KEY_F(1) && code <= KEY_F(60)) {
        // xterm's terminfo numbers modified F-keys in blocks of twelve:
        // plain, Shift, Ctrl, Ctrl-Shift, Alt.
        static constexpr int kModifier[5] = {0, 1, 2, 2, 3};
        const int n = code - KEY_F(1);
        return functionKey(n % 12 + 1, kModifier[n / 12]);
    }
    // Keys ncurses found among terminfo's extended capabilities.
    const char* name = keyname(code);
    if (name == nullptr) return kbNoKey;
    static constexpr struct {
        const char* name;
        std::uint16_t key;
    } kExtended[] = {{"kLFT5", kbCtrlLeft}, {"kRIT5", kbCtrlRight}, {"kHOM5", kbCtrlHome},
                     {"kEND5", kbCtrlEnd},  {"kDC2", kbShiftDel},   {"kIC2", kbShiftIns}};
    for (const auto& e : kExtended)
        if (std::strcmp(name, e.name) == 0) return e.key;
    // Any other: what the terminal sends for it, read as our decoder reads it
    // (the linux console's Shift-Tab, ESC [ Z, is such a "kcbt2").
    char* sent = keybound(code, 0);
    if (sent == nullptr) return kbNoKey;
    const std::string_view bytes(sent);
    const TKeyDecoder::Result r = TKeyDecoder::decode(bytes, true);
    const bool whole = r.status == TKeyDecoder::Status::Key && r.length == bytes.size();
    std::free(sent);
    return whole ? r.keyCode : std::uint16_t{kbNoKey};
}

}  // namespace tui::curses_tables
