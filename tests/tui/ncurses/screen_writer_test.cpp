// The writer's frames played on a model terminal: whatever the screens and
// whatever the terminal can do, the terminal ends up showing the screen, in
// its own colours between frames; and a focus move costs only its cells.
#include "tui/terminal/screen_writer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <tuple>
#include <vector>

namespace tui {
namespace {

// The looks of the roles used here, by TColor value.
std::vector<TSentLook> Looks() {
    std::vector<TSentLook> looks(static_cast<std::size_t>(TColor::Count));
    looks[0] = {0, 7, 4};
    looks[1] = {0, 0, 6};
    looks[2] = {kSentBold, 15, 4};
    looks[3] = {kSentReverse, 3, 1};
    looks[4] = {kSentUnderline, 2, -1};
    looks[5] = {kSentDim, -1, -1};
    looks[6] = {0, -1, 4};
    looks[7] = {kSentReverse | kSentDim, 3, 5};
    return looks;
}
constexpr int kRoles = 8;

// Codes of a made-up terminal, one token each, easy to read back.
TTerminalCodes Codes(bool erase, bool column, bool ownColors, bool msgr, bool scrolls,
                     bool lineDrawingOff = true, bool clear = true,
                     bool plainEndsLineDrawing = true) {
    TTerminalCodes c;
    c.moveTo = [](int x, int y) {
        return "{m" + std::to_string(x) + "," + std::to_string(y) + "}";
    };
    if (column) c.moveToColumn = [](int x) { return "{c" + std::to_string(x) + "}"; };
    if (erase) c.eraseCells = [](int n) { return "{e" + std::to_string(n) + "}"; };
    c.foreground = [](int n) { return "{f" + std::to_string(n) + "}"; };
    c.background = [](int n) { return "{b" + std::to_string(n) + "}"; };
    if (clear) c.clearScreen = "{C}";
    c.plain = "{P}";
    if (ownColors) c.defaultColors = "{D}";
    c.bold = "{B}";
    c.dim = "{d}";
    c.reverse = "{R}";
    c.underline = "{U}";
    c.lineDrawingOn = "{A}";
    if (lineDrawingOff) c.lineDrawingOff = "{a}";
    c.plainEndsLineDrawing = plainEndsLineDrawing;
    c.movesKeepAttributes = msgr;
    c.lastCellScrolls = scrolls;
    return c;
}

// "-" and "|" go as the line-drawing set's "q" and "x".
TGlyph Encode(char32_t c) {
    TGlyph g;
    g.bytes[0] = c == U'-' ? 'q' : c == U'|' ? 'x' : static_cast<char>(c);
    g.lineDrawing = c == U'-' || c == U'|';
    return g;
}

// A terminal that understands the codes above, with xterm's pending wrap.
class TModelTerminal {
  public:
    struct Cell {
        char ch = ' ';
        bool lineDrawing = false;
        TSentLook look;
    };

    // What was on the terminal before is anything at all.
    TModelTerminal(int w, int h)
        : w_(w), h_(h), cells_(static_cast<std::size_t>(w * h), Cell{'#', false, {0, 1, 1}}) {}

    // Plays BYTES; false, with the reason in `error`, on anything a real
    // terminal would have done wrong.
    bool play(const std::string& bytes, bool lastCellScrolls) {
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            if (bytes[i] != '{') {
                if (!print(bytes[i], lastCellScrolls)) return false;
                continue;
            }
            const std::size_t end = bytes.find('}', i);
            const char kind = bytes[i + 1];
            const std::string arg = bytes.substr(i + 2, end - i - 2);
            i = end;
            if (kind == 'm' || kind == 'c') {
                if (kind == 'm') {
                    x_ = std::stoi(arg);
                    y_ = std::stoi(arg.substr(arg.find(',') + 1));
                } else {
                    if (y_ < 0) return fail("column move with the row not known");
                    x_ = std::stoi(arg);
                }
                wrapPending_ = false;
                if (!attrs_ok()) return fail("moved with attributes on");
            } else if (kind == 'e') {
                if (!known()) return fail("erase at an unknown place");
                for (int n = std::stoi(arg), x = x_; n > 0 && x < w_; --n, ++x)
                    at(x, y_) = {' ', false, {0, -1, look_.bg}};
            } else if (kind == 'f') {
                look_.fg = static_cast<std::int16_t>(std::stoi(arg));
            } else if (kind == 'b') {
                look_.bg = static_cast<std::int16_t>(std::stoi(arg));
            } else if (kind == 'C') {
                for (Cell& c : cells_) c = {' ', false, {0, -1, look_.bg}};
                x_ = y_ = 0;
            } else if (kind == 'P') {
                look_ = {};
                if (plainEndsLineDrawing) lineDrawing_ = false;
            } else if (kind == 'D') {
                look_.fg = look_.bg = -1;
            } else if (kind == 'B' || kind == 'd' || kind == 'R' || kind == 'U') {
                look_.attrs |= kind == 'B'   ? kSentBold
                               : kind == 'd' ? kSentDim
                               : kind == 'R' ? kSentReverse
                                             : kSentUnderline;
            } else if (kind == 'A' || kind == 'a') {
                lineDrawing_ = kind == 'A';
            }
        }
        return true;
    }

    Cell& at(int x, int y) { return cells_[static_cast<std::size_t>(y * w_ + x)]; }
    TPoint cursor() const { return {x_, y_}; }
    bool resting() const { return look_ == TSentLook{} && !lineDrawing_; }
    std::string error;
    bool strictMoves = false;  // no move with attributes on
    bool plainEndsLineDrawing = true;

  private:
    bool known() const { return x_ >= 0 && y_ >= 0 && x_ < w_ && y_ < h_; }
    bool attrs_ok() const { return !strictMoves || (look_.attrs == 0 && !lineDrawing_); }
    bool fail(const std::string& why) {
        error = why;
        return false;
    }
    bool print(char ch, bool lastCellScrolls) {
        if (wrapPending_) {
            if (y_ + 1 >= h_) return fail("scrolled");
            x_ = 0;
            ++y_;
            wrapPending_ = false;
        }
        if (!known()) return fail("printed at an unknown place");
        if (lastCellScrolls && x_ == w_ - 1 && y_ == h_ - 1) return fail("scrolled");
        at(x_, y_) = {ch, lineDrawing_, look_};
        if (x_ + 1 < w_)
            ++x_;
        else
            wrapPending_ = true;
        return true;
    }

    int w_, h_;
    int x_ = -1, y_ = -1;
    bool wrapPending_ = false;
    TSentLook look_;
    bool lineDrawing_ = false;
    std::vector<Cell> cells_;
};

// Whether the model shows SCREEN: the same characters, in the same look, a
// blank only in what it shows (its background, or foreground when reversed).
::testing::AssertionResult Shows(TModelTerminal& term, const TScreenBuffer& screen,
                                 const std::vector<TSentLook>& looks, TPoint skip = {-1, -1}) {
    for (int y = 0; y < screen.size().y; ++y) {
        for (int x = 0; x < screen.size().x; ++x) {
            if (TPoint{x, y} == skip) continue;
            const TCell& want = screen.at(x, y);
            const TGlyph g = Encode(want.ch);
            const TSentLook& look = looks[static_cast<std::size_t>(want.color)];
            const TModelTerminal::Cell& got = term.at(x, y);
            // Reversed, a blank is a block of the foreground, dimmed or
            // brightened along with it.
            const auto shows = [](const TSentLook& l) {
                const bool reversed = (l.attrs & kSentReverse) != 0;
                return std::make_tuple(reversed ? l.fg + 100 : l.bg,
                                       l.attrs & (reversed ? ~0 : kSentUnderline));
            };
            const bool blank = g.bytes[0] == ' ' && !g.lineDrawing;
            const bool same = got.ch == g.bytes[0] && got.lineDrawing == g.lineDrawing &&
                              (blank ? shows(got.look) == shows(look) : got.look == look);
            if (!same)
                return ::testing::AssertionFailure()
                       << "cell " << x << "," << y << ": '" << got.ch << "' in " << int(got.look.fg)
                       << "/" << int(got.look.bg) << "/" << int(got.look.attrs) << ", want '"
                       << g.bytes[0] << "' in role " << int(want.color);
        }
    }
    return ::testing::AssertionSuccess();
}

TEST(ScreenWriter, AnySeriesOfFramesLeavesTheTerminalShowingTheScreen) {
    const std::u32string chars = U"  ab-|";
    for (int config = 0; config < 256; ++config) {
        const bool erase = config & 1, column = config & 2, own = config & 4, msgr = config & 8,
                   scrolls = config & 16, off = !(config & 32), clear = !(config & 64);
        // Without a code of its own, only plain can end the line-drawing set.
        const bool plainEnds = !off || !(config & 128);
        const std::string what = "configuration " + std::to_string(config);
        std::mt19937 random(static_cast<unsigned>(config));
        const auto pick = [&](int n) {
            return static_cast<int>(random() % static_cast<unsigned>(n));
        };
        TScreenWriter writer(Codes(erase, column, own, msgr, scrolls, off, clear, plainEnds),
                             Looks(), Encode);
        TPoint size{12, 5};
        TModelTerminal term(size.x, size.y);
        term.strictMoves = !msgr;
        term.plainEndsLineDrawing = plainEnds;
        TScreenBuffer shown;
        TScreenBuffer screen(size);
        for (int frame = 0; frame < 300; ++frame) {
            if (pick(40) == 0) {
                // A new size: the terminal is repainted whole.
                size = {6 + pick(10), 2 + pick(5)};
                term = TModelTerminal(size.x, size.y);
                term.strictMoves = !msgr;
                term.plainEndsLineDrawing = plainEnds;
                screen = TScreenBuffer(size);
                shown = TScreenBuffer();
            }
            for (int edits = pick(8); edits >= 0; --edits) {
                // A stretch of one role, as views draw.
                const int y = pick(size.y), x = pick(size.x), n = 1 + pick(size.x - x);
                const auto role = static_cast<TColor>(pick(kRoles));
                for (int i = 0; i < n; ++i)
                    screen.at(x + i, y) = {chars[static_cast<std::size_t>(pick(6))], role};
            }
            const TPoint cursor{pick(size.x), pick(size.y)};
            const std::string bytes = writer.frame(shown, screen, size, cursor);
            ASSERT_TRUE(term.play(bytes, scrolls))
                << what << ", frame " << frame << ": " << term.error << " in " << bytes;
            ASSERT_TRUE(Shows(term, screen, Looks(),
                              scrolls ? TPoint{size.x - 1, size.y - 1} : TPoint{-1, -1}))
                << what << ", frame " << frame << ": " << bytes;
            ASSERT_TRUE(term.resting()) << what << ", frame " << frame << ": " << bytes;
            ASSERT_EQ(term.cursor(), cursor) << what << ", frame " << frame << ": " << bytes;
            shown = screen;
        }
    }
}

// Two rows of a form, label and field; the focus goes from the first field
// to the second: its text is selected, as a field that takes the focus does.
TEST(ScreenWriter, AFocusMoveSendsTheTwoFieldsAndLeavesTheCursorInPlace) {
    const std::vector<TSentLook> looks = Looks();
    TScreenWriter writer(Codes(true, true, true, true, false), looks, Encode);
    TScreenBuffer screen({40, 3});
    const auto row = [&](int y, const std::u32string& text, TColor field, TColor selection) {
        for (int x = 0; x < 8; ++x) screen.at(x, y) = {U"1. Item:"[x], TColor(0)};
        for (int x = 0; x < 12; ++x)
            screen.at(20 + x, y) = {x < static_cast<int>(text.size()) ? text[x] : U' ', field};
        for (int x = 1; x < static_cast<int>(text.size()); ++x)
            screen.at(20 + x, y).color = selection;
    };
    row(0, U" 240", TColor(1), TColor(2));
    row(1, U" 99", TColor(0), TColor(0));
    writer.frame(TScreenBuffer(), screen, screen.size(), TPoint{24, 0});
    const TScreenBuffer shown = screen;
    row(0, U" 240", TColor(0), TColor(0));
    row(1, U" 99", TColor(1), TColor(2));
    EXPECT_EQ(writer.frame(shown, screen, screen.size(), TPoint{23, 1}),
              "{c20}{f7}{b4} 240{e8}{m20,1}{f0}{b6} {B}{f15}{b4}99{P}{f0}{b6}{e9}{D}");
}

TEST(ScreenWriter, CellsBetweenChangesGoAlongWhenThatIsCheaperThanAMove) {
    const std::vector<TSentLook> looks = Looks();
    TScreenWriter writer(Codes(false, true, true, true, false), looks, Encode);
    TScreenBuffer screen({20, 1});
    for (int x = 0; x < 20; ++x) screen.at(x, 0) = {U'a', TColor(0)};
    writer.frame(TScreenBuffer(), screen, screen.size(), std::nullopt);
    TScreenBuffer next = screen;
    next.at(2, 0).ch = U'b';
    next.at(4, 0).ch = U'b';   // one cell between: printed in passing
    next.at(15, 0).ch = U'b';  // ten cells on: a move
    EXPECT_EQ(writer.frame(screen, next, next.size(), std::nullopt), "{m2,0}{f7}{b4}bab{c15}b{D}");
}

TEST(ScreenWriter, NothingChangedSendsNothing) {
    TScreenWriter writer(Codes(true, true, true, true, false), Looks(), Encode);
    TScreenBuffer screen({10, 2});
    for (int x = 0; x < 10; ++x) screen.at(x, 1) = {U'a', TColor(3)};
    writer.frame(TScreenBuffer(), screen, screen.size(), TPoint{3, 1});
    EXPECT_EQ(writer.frame(screen, screen, screen.size(), TPoint{3, 1}), "");
    // A blank whose colours change where no blank shows them stays too.
    TScreenBuffer next = screen;
    next.at(0, 0).color = TColor(6);  // the background of role 0, another foreground
    EXPECT_EQ(writer.frame(screen, next, next.size(), TPoint{3, 1}), "");
}

}  // namespace
}  // namespace tui
