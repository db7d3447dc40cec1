#include "tui/terminal/curses_look.h"

#include <langinfo.h>
#include <term.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <string>
#include <vector>

#include "tui/terminal/curses_library.h"
#include "tui/terminal/curses_tables.h"

namespace tui {

using curses_tables::capability;
using curses_tables::glyphOf;
using curses_tables::isControl;
using curses_tables::withoutDelays;

namespace {

// A string capability of the terminal, "" when it has none.
std::string code(const char* name) { return withoutDelays(capability(name)); }

using curses_tables::flag;

// The code with its parameters filled in, or "" where the terminal has none.
template <typename... Args>
std::string filled(const char* format, Args... args) {
    if (format == nullptr) return {};
    return withoutDelays(tiparm(format, args...));
}

// The older colour codes number red and blue the other way round.
int inOldOrder(int color) {
    static constexpr int kSwap[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return color < 8 ? kSwap[color] : color;
}

std::function<std::string(int)> colorCode(const char* ansi, const char* old) {
    if (const char* format = capability(ansi))
        return [format](int color) { return filled(format, color); };
    if (const char* format = capability(old))
        return [format](int color) { return filled(format, inOldOrder(color)); };
    return {};
}

// Whether the terminal has colours, and a way to set both of a cell's.
bool hasColours() {
    if (tigetnum("colors") < 0 || tigetnum("pairs") < 0) return false;
    return (capability("setaf") != nullptr && capability("setab") != nullptr) ||
           (capability("setf") != nullptr && capability("setb") != nullptr) ||
           capability("scp") != nullptr;
}

TTerminalCodes terminalCodes(bool monochrome) {
    TTerminalCodes c;
    const char* cup = capability("cup");
    c.moveTo = [cup](int x, int y) { return filled(cup, y, x); };
    if (const char* hpa = capability("hpa"))
        c.moveToColumn = [hpa](int x) { return filled(hpa, x); };
    // An erase that fills with the current background; elsewhere it would
    // leave the terminal's own.
    if (const char* ech = capability("ech"); ech != nullptr && flag("bce"))
        c.eraseCells = [ech](int count) { return filled(ech, count); };
    if (!monochrome) {
        c.foreground = colorCode("setaf", "setf");
        c.background = colorCode("setab", "setb");
    }
    c.clearScreen = code("clear");
    c.plain = code("sgr0");
    c.defaultColors = code("op");
    c.bold = code("bold");
    c.dim = code("dim");
    c.reverse = code("rev");
    c.underline = code("smul");
    c.lineDrawingOn = code("smacs");
    c.lineDrawingOff = code("rmacs");
    // xterm-mono's, for one, leaves it on.
    c.plainEndsLineDrawing =
        c.lineDrawingOff.empty() || c.plain.find(c.lineDrawingOff) != std::string::npos;
    c.movesKeepAttributes = flag("msgr");
    c.lastCellScrolls = flag("am") && !flag("xenl");
    return c;
}

}  // namespace

void TCursesLook::setUp() {
    const char* codeset = nl_langinfo(CODESET);
    utf8_ = codeset != nullptr &&
            (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
    mono_ = !hasColours() || coloursTurnedOff(std::getenv("NO_COLOR"));
    constexpr std::size_t kRoles = static_cast<std::size_t>(TColor::Count);
    if (mono_) {
        for (std::size_t role = 0; role < kRoles; ++role) {
            const std::uint8_t mono = styleOf(static_cast<TColor>(role)).mono;
            std::uint8_t attrs = 0;
            if (mono & monoBold) attrs |= kSentBold;
            if (mono & monoReverse) attrs |= kSentReverse;
            if (mono & monoDim) attrs |= kSentDim;
            if (mono & monoUnderline) attrs |= kSentUnderline;
            looks_[role] = {attrs, -1, -1};
        }
        return;
    }
    const int colours = tigetnum("colors");
    depth_ = colours >= 256  ? TColorDepth::Colors256
             : colours >= 16 ? TColorDepth::Colors16
                             : TColorDepth::Colors8;
    for (std::size_t role = 0; role < kRoles; ++role) {
        TColorPair p = colorsOf(static_cast<TColor>(role), depth_);
        // With 8 colours a bright foreground is its colour in bold.
        const bool bright = depth_ == TColorDepth::Colors8 && p.fg >= 8;
        if (bright) p.fg = static_cast<std::uint8_t>(p.fg - 8);
        looks_[role] = {static_cast<std::uint8_t>(bright ? kSentBold : 0), p.fg, p.bg};
    }
}

TScreenWriter TCursesLook::writer() const {
    TScreenWriter::Encoder encode;
    if (utf8_) {
        encode = [](char32_t c) {
            if (isControl(c) || wcwidth(static_cast<wchar_t>(c)) != 1) c = U'?';
            TGlyph g;
            const auto byte = [](char32_t v) { return static_cast<char>(v); };
            if (c < 0x80) {
                g.bytes[0] = byte(c);
            } else if (c < 0x800) {
                g = {{byte(0xC0 | c >> 6), byte(0x80 | (c & 0x3F))}, 2};
            } else if (c < 0x10000) {
                g = {{byte(0xE0 | c >> 12), byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))},
                     3};
            } else {
                g = {{byte(0xF0 | c >> 18), byte(0x80 | (c >> 12 & 0x3F)),
                      byte(0x80 | (c >> 6 & 0x3F)), byte(0x80 | (c & 0x3F))},
                     4};
            }
            return g;
        };
    } else {
        // The terminal's byte for each line-drawing letter it has (acsc
        // pairs them), in its line-drawing set where it has one to switch to;
        // a PC console's are bytes of its own character set, and a letter
        // that stands for itself there is only a letter. A stand-in for the
        // others.
        std::array<char, 128> drawn{};
        const std::string pairs = code("acsc");
        const bool switches = !code("smacs").empty();
        for (std::size_t i = 0; i + 1 < pairs.size(); i += 2)
            if (static_cast<unsigned char>(pairs[i]) < drawn.size() &&
                (switches || pairs[i + 1] != pairs[i]))
                drawn[static_cast<unsigned char>(pairs[i])] = pairs[i + 1];
        encode = [drawn, switches](char32_t c) {
            const curses_tables::TLetter glyph = glyphOf(c);
            const char letter = glyph.letter;
            TGlyph g;
            g.bytes[0] = letter;
            if (glyph.lineDrawing) {
                const char byte = drawn[static_cast<unsigned char>(letter) & 0x7F];
                g.bytes[0] = byte != 0 ? byte : curses_tables::lineDrawingStandIn(letter);
                g.lineDrawing = byte != 0 && switches;
            }
            return g;
        };
    }
    return TScreenWriter(terminalCodes(mono_),
                         std::vector<TSentLook>(std::begin(looks_), std::end(looks_)),
                         std::move(encode));
}

}  // namespace tui
