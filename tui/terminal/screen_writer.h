#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tui/core/cell_buffer.h"

// Internal to the ncurses backend: the bytes that bring the terminal from
// the cells it shows to the next ones. Curses describes the terminal (its
// codes, below) and reads the keys; the drawing is done here, so that a
// frame sends only the cells that look different, each colour change only
// where the colour does change, and runs of blanks as one erase.
namespace tui {

// What the terminal is sent for each thing it can do, as its description
// gives it; empty where it cannot.
struct TTerminalCodes {
    std::function<std::string(int x, int y)> moveTo;  // required
    std::function<std::string(int x)> moveToColumn;   // on the cursor's row
    // Blanks `count` cells from the cursor on in the current background,
    // leaving the cursor where it is; only for a terminal that erases so.
    std::function<std::string(int count)> eraseCells;
    std::function<std::string(int color)> foreground;
    std::function<std::string(int color)> background;
    std::string clearScreen;
    std::string plain;          // every attribute off, the colours with them
    std::string defaultColors;  // the terminal's own colours
    std::string bold, dim, reverse, underline;
    std::string lineDrawingOn, lineDrawingOff;
    // Whether `plain` turns the line-drawing set off too.
    bool plainEndsLineDrawing = true;
    // Whether the cursor may move with attributes on.
    bool movesKeepAttributes = true;
    // Whether printing in the bottom-right cell scrolls the screen; that
    // cell is then only ever erased.
    bool lastCellScrolls = false;
};

enum : std::uint8_t { kSentBold = 1, kSentDim = 2, kSentReverse = 4, kSentUnderline = 8 };

// A colour role as the terminal is told to show it.
struct TSentLook {
    std::uint8_t attrs = 0;  // kSent* bits
    std::int16_t fg = -1;    // a colour number, -1 for the terminal's own
    std::int16_t bg = -1;
    friend bool operator==(const TSentLook&, const TSentLook&) = default;
};

// A character as the terminal is sent it.
struct TGlyph {
    char bytes[4] = {'?'};
    std::uint8_t size = 1;
    bool lineDrawing = false;  // one byte of the terminal's line-drawing set
};

class TScreenWriter {
  public:
    using Encoder = std::function<TGlyph(char32_t)>;

    TScreenWriter() = default;
    // LOOKS holds one look per colour role, in the roles' order.
    TScreenWriter(TTerminalCodes codes, std::vector<TSentLook> looks, Encoder encode);

    // The bytes that turn the terminal from showing SHOWN into showing
    // SCREEN, both seen through an area of AREA cells from the top left; a
    // SHOWN of another size than SCREEN's is repainted whole, from a cleared
    // screen. The terminal is left in its own colours, with the cursor at
    // CURSOR when one is given.
    std::string frame(const TScreenBuffer& shown, const TScreenBuffer& screen, TPoint area,
                      std::optional<TPoint> cursor);

    // Something else wrote to the terminal and left it in its own colours:
    // where the cursor is is no longer known.
    void forgetCursor() { at_ = {-1, -1}; }

    // Whether the terminal shows the two cells alike: the same character in
    // the same look, or blanks that show the same.
    bool alike(const TCell& a, const TCell& b) const;

  private:
    struct Range {
        int first, last;
    };

    const TSentLook& lookOf(const TCell& cell) const;
    // ENCODE_'s glyph for C. The last one is kept: most cells of a frame
    // repeat the character before them (the desktop, frames, blanks).
    const TGlyph& glyphOf(char32_t c);
    // What a blank in LOOK shows: a block of its background (its foreground,
    // bold or dim, where reversed), maybe underlined.
    static int blankKey(const TSentLook& look);
    bool shownCleared(const TCell& cell) const;

    void drawRow(const TScreenBuffer& screen, int y, int width, const std::vector<Range>& ranges);
    void drawRange(const TScreenBuffer& screen, int y, int width, Range r);
    // Cells from x on that can go as one erase, 0 when printing them is as cheap.
    int erasableRun(const TScreenBuffer& screen, int y, int x, int last);
    void put(const TCell& cell, int width);
    void moveTo(int x, int y);
    // What moves the cursor from FROM (x -1: not known) to (x, y).
    std::string moveCodes(TPoint from, int x, int y) const;
    void setLook(const TSentLook& look, bool lineDrawing);
    // Every attribute off, the colours and the line-drawing set with them.
    void sendPlain();
    void rest();

    TTerminalCodes codes_;
    std::vector<TSentLook> looks_;
    Encoder encode_;
    bool encodedKept_ = false;
    char32_t encodedChar_ = 0;
    TGlyph encoded_;
    std::string out_;

    // What the terminal has now; the state between frames is its own
    // colours, no attribute and the normal character set.
    TPoint at_{-1, -1};      // -1: not known
    TPoint corner_{-1, -1};  // the terminal's bottom-right cell
    TSentLook current_;
    bool lineDrawing_ = false;
};

}  // namespace tui
