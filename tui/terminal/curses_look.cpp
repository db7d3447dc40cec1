#include "tui/terminal/curses_look.h"

#define NCURSES_WIDECHAR 1
#define NCURSES_NOMACROS 1
#include <curses.h>
#include <langinfo.h>

#include <cstdlib>
#include <cstring>
#include <cwchar>

#include "tui/terminal/curses_tables.h"

namespace tui {

using curses_tables::glyphOf;
using curses_tables::isControl;

void TCursesLook::setUp() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr &&
            (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    const char* noColor = std::getenv("NO_COLOR");
    mono_ = !has_colors() || (noColor != nullptr && *noColor != '\0') || start_color() != OK;
    constexpr std::size_t kRoles = static_cast<std::size_t>(TColor::Count);
    if (mono_) {
        for (std::size_t role = 0; role < kRoles; ++role) {
            const std::uint8_t mono = styleOf(static_cast<TColor>(role)).mono;
            attr_t attrs = A_NORMAL;
            if (mono & monoBold) attrs |= A_BOLD;
            if (mono & monoReverse) attrs |= A_REVERSE;
            if (mono & monoDim) attrs |= A_DIM;
            if (mono & monoUnderline) attrs |= A_UNDERLINE;
            // Of these a blank shows only reverse (a block of the foreground)
            // and underline; bold and dim do not show on it.
            looks_[role] = {static_cast<unsigned>(attrs), 0,
                            ((attrs & A_REVERSE) ? 1 : 0) | ((attrs & A_UNDERLINE) ? 2 : 0)};
        }
        return;
    }
    // What ncurses resets to after each update is then the terminal's own
    // colours, which nothing here draws with, instead of white on black.
    use_default_colors();
    depth_ = COLORS >= 256  ? TColorDepth::Colors256
             : COLORS >= 16 ? TColorDepth::Colors16
                            : TColorDepth::Colors8;
    // Narrow output packs the pair into a chtype, which holds 255 of them.
    const int limit = utf8_ ? 32767 : 256;
    const int maxPairs = COLOR_PAIRS < limit ? COLOR_PAIRS : limit;
    // With 8 colours a bright foreground is its colour in bold.
    const auto sent = [&](std::size_t role) {
        TColorPair p = colorsOf(static_cast<TColor>(role), depth_);
        if (depth_ == TColorDepth::Colors8 && p.fg >= 8) p.fg = static_cast<std::uint8_t>(p.fg - 8);
        return p;
    };
    const auto bold = [&](std::size_t role) {
        return depth_ == TColorDepth::Colors8 &&
               colorsOf(static_cast<TColor>(role), depth_).fg >= 8;
    };
    short next = 1;
    for (std::size_t role = 0; role < kRoles; ++role) {
        const TColorPair want = sent(role);
        short pair = 0;
        for (std::size_t before = 0; before < role && pair == 0; ++before) {
            const TColorPair other = sent(before);
            if (other.fg == want.fg && other.bg == want.bg) pair = looks_[before].pair;
        }
        if (pair == 0 && next < maxPairs && init_pair(next, want.fg, want.bg) == OK) pair = next++;
        // Pair 0 is the terminal's own colours, none of the palette's.
        looks_[role] = {bold(role) ? static_cast<unsigned>(A_BOLD) : 0u, pair,
                        pair == 0 ? -1 : want.bg};
    }
}

void TCursesLook::draw(int x, int y, const TCell& cell) const {
    const Look look = looks_[static_cast<std::size_t>(cell.color)];
    const char32_t c = cell.ch;
    if (utf8_) {
        wchar_t text[2] = {L'?', L'\0'};
        if (!isControl(c) && wcwidth(static_cast<wchar_t>(c)) == 1)
            text[0] = static_cast<wchar_t>(c);
        cchar_t cc;
        setcchar(&cc, text, static_cast<attr_t>(look.attrs), look.pair, nullptr);
        mvwadd_wch(stdscr, y, x, &cc);
        return;
    }
    const chtype glyph = glyphOf(c);
    mvwaddch(stdscr, y, x,
             glyph | static_cast<chtype>(look.attrs) | static_cast<chtype>(COLOR_PAIR(look.pair)));
}

bool TCursesLook::alike(const TCell& a, const TCell& b) const {
    if (a.ch != b.ch) return false;
    const Look& la = looks_[static_cast<std::size_t>(a.color)];
    const Look& lb = looks_[static_cast<std::size_t>(b.color)];
    if (la.attrs == lb.attrs && la.pair == lb.pair) return true;
    return a.ch == U' ' && la.blank == lb.blank;
}

}  // namespace tui
