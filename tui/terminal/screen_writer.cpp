/*
 * Compares two cell buffers row by row and turns the differences into one string of terminal codes
 * and glyph bytes. frame() collects the differing stretches of a row, drawRow() joins neighbours
 * where that costs no more, and drawRange() erases or prints their cells by way of moveTo() and
 * setLook(). These add to out_ and record in at_, current_ and lineDrawing_ what the terminal will
 * have once it has read the bytes. That record carries over to the next frame, so each string has
 * to reach the terminal whole and in order.
 */
#include "tui/terminal/screen_writer.h"

#include <algorithm>
#include <utility>

namespace tui {

TScreenWriter::TScreenWriter(TTerminalCodes codes, std::vector<TSentLook> looks, Encoder encode)
    : codes_(std::move(codes)), looks_(std::move(looks)), encode_(std::move(encode)) {}

// The reference is to the one kept glyph, which a call for another character overwrites: copy what
// must outlast the next call.
const TGlyph& TScreenWriter::glyphOf(char32_t c) {
    if (!encodedKept_ || c != encodedChar_) {
        encoded_ = encode_(c);
        encodedChar_ = c;
        encodedKept_ = true;
    }
    return encoded_;
}

// A role past the end of looks_ gets the terminal's own colours without attributes; kOwn is static
// so that the reference stays valid.
const TSentLook& TScreenWriter::lookOf(const TCell& cell) const {
    static const TSentLook kOwn;
    const auto role = static_cast<std::size_t>(cell.color);
    return role < looks_.size() ? looks_[role] : kOwn;
}

// The colour goes above the four attribute bits, moved up by one so that -1 becomes 0. Bold on
// background 4 gives 5 << 4 = 80, the same as without bold; reversed with foreground 4 it gives 80
// | 4 = 84, so a reversed blank never equals a plain one.
int TScreenWriter::blankKey(const TSentLook& look) {
    const bool reversed = (look.attrs & kSentReverse) != 0;
    const int shows = (reversed ? look.fg : look.bg) + 1;
    // Bold and dim change the foreground, and so a reversed blank (xterm
    // shows a dim one darker).
    const int attrs = look.attrs & (reversed ? kSentReverse | kSentBold | kSentDim | kSentUnderline
                                             : kSentUnderline);
    return shows << 4 | attrs;
}

bool TScreenWriter::alike(const TCell& a, const TCell& b) const {
    if (a.ch != b.ch) return false;
    const TSentLook& la = lookOf(a);
    const TSentLook& lb = lookOf(b);
    return la == lb || (a.ch == U' ' && blankKey(la) == blankKey(lb));
}

bool TScreenWriter::shownCleared(const TCell& cell) const {
    return cell.ch == U' ' && blankKey(lookOf(cell)) == blankKey(TSentLook{});
}

std::string TScreenWriter::frame(const TScreenBuffer& shown, const TScreenBuffer& screen,
                                 TPoint area, std::optional<TPoint> cursor) {
    out_.clear();
    const bool whole = shown.size() != screen.size();
    const int width = std::min(area.x, screen.size().x);
    const int height = std::min(area.y, screen.size().y);
    if (whole) {
        // Cleared in the terminal's own colours, which is what shownCleared() counts on when it
        // skips blanks.
        rest();
        out_ += codes_.clearScreen;
        at_ = {-1, -1};
    }
    // Taken from the area, not from the clipped width and height: a screen smaller than the
    // terminal never reaches this corner.
    corner_ = {area.x - 1, area.y - 1};
    std::vector<Range> ranges;
    for (int y = 0; y < height; ++y) {
        // A terminal that cannot clear has every cell drawn.
        const auto differs = [&](int x) {
            // With sizes that differ, `shown` is not read at all, so its bounds do not matter
            // here.
            if (whole) return codes_.clearScreen.empty() || !shownCleared(screen.at(x, y));
            return !alike(screen.at(x, y), shown.at(x, y));
        };
        ranges.clear();
        for (int x = 0; x < width; ++x) {
            if (!differs(x)) continue;
            const int first = x;
            while (x + 1 < width && differs(x + 1)) ++x;
            // Both ends are inclusive: differences at columns 2, 3 and 6 give {2, 3} and {6, 6}.
            ranges.push_back({first, x});
        }
        drawRow(screen, y, width, ranges);
    }
    rest();
    if (cursor) moveTo(cursor->x, cursor->y);
    return out_;
}

void TScreenWriter::drawRow(const TScreenBuffer& screen, int y, int width,
                            const std::vector<Range>& ranges) {
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        Range r = ranges[i];
        // The unchanged cells between two ranges go along in passing when
        // that is no dearer than moving over them: same look, few bytes.
        while (i + 1 < ranges.size()) {
            const Range next = ranges[i + 1];
            const TSentLook& look = lookOf(screen.at(r.last, y));
            // Copied, since the glyphOf() calls below reuse the glyph; the look may stay a
            // reference, as looks_ does not change.
            const bool lineDrawing = glyphOf(screen.at(r.last, y).ch).lineDrawing;
            std::size_t bytes = 0;
            bool sameLook = true;
            for (int x = r.last + 1; x < next.first && sameLook; ++x) {
                const TCell& c = screen.at(x, y);
                const TGlyph& glyph = glyphOf(c.ch);
                sameLook = lookOf(c) == look && glyph.lineDrawing == lineDrawing;
                bytes += glyph.size;
            }
            // Between {2, 3} and {6, 6} lie two cells: at one byte each they cost 2, so a move of
            // 4 bytes loses and the range becomes {2, 6}. A tie joins too.
            if (!sameLook || bytes > moveCodes({r.last + 1, y}, next.first, y).size()) break;
            r.last = next.last;
            ++i;
        }
        drawRange(screen, y, width, r);
    }
}

void TScreenWriter::drawRange(const TScreenBuffer& screen, int y, int width, Range r) {
    moveTo(r.first, y);
    for (int x = r.first; x <= r.last;) {
        if (const int run = erasableRun(screen, y, x, r.last); run > 0) {
            // An erase prints no glyph, so the character set is left as it is rather than switched
            // for nothing.
            setLook(lookOf(screen.at(x, y)), lineDrawing_);
            out_ += codes_.eraseCells(run);
            x += run;
            // at_ still holds the start of the run, as the erase did not move the cursor.
            if (x <= r.last) moveTo(x, y);
            continue;
        }
        // The bottom-right cell of a terminal that scrolls when it is printed
        // in stays as it is, unless erased: better than a scrolled screen.
        if (codes_.lastCellScrolls && TPoint{x, y} == corner_) break;
        put(screen.at(x, y), width);
        ++x;
    }
}

int TScreenWriter::erasableRun(const TScreenBuffer& screen, int y, int x, int last) {
    if (!codes_.eraseCells) return 0;
    const TCell& cell = screen.at(x, y);
    const TSentLook& look = lookOf(cell);
    // An erase shows the background only: no reverse, no underline.
    if (cell.ch != U' ' || (look.attrs & (kSentReverse | kSentUnderline))) return 0;
    int end = x;
    while (end <= last && screen.at(end, y).ch == U' ' &&
           blankKey(lookOf(screen.at(end, y))) == blankKey(look))
        ++end;
    const int run = end - x;
    std::size_t cost = codes_.eraseCells(run).size();
    // The cursor stays at x; the rest of the range goes on from `end`.
    if (end <= last) cost += moveCodes({x, y}, end, y).size();
    // A printed blank counts as one byte. With an erase of 4 bytes and a move of 5, a run of 10 is
    // erased and one of 9 is printed.
    return cost < static_cast<std::size_t>(run) ? run : 0;
}

void TScreenWriter::put(const TCell& cell, int width) {
    const TGlyph& glyph = glyphOf(cell.ch);
    setLook(lookOf(cell), glyph.lineDrawing);
    out_.append(glyph.bytes, glyph.size);
    // Past the last column the terminal either wrapped or waits to: not known.
    if (++at_.x >= width) at_ = {-1, -1};
}

std::string TScreenWriter::moveCodes(TPoint from, int x, int y) const {
    std::string codes = codes_.moveTo(x, y);
    // The column code needs the cursor known to be on this row; an unknown position has x -1 and
    // gets the full move.
    if (from.y == y && from.x >= 0 && codes_.moveToColumn) {
        std::string column = codes_.moveToColumn(x);
        if (!column.empty() && column.size() < codes.size()) codes = std::move(column);
    }
    return codes;
}

void TScreenWriter::moveTo(int x, int y) {
    if (at_ == TPoint{x, y}) return;
    // Colours alone do not count here. What sendPlain() turns off, the next setLook() sends again.
    if (!codes_.movesKeepAttributes && (current_.attrs != 0 || lineDrawing_)) sendPlain();
    out_ += moveCodes(at_, x, y);
    at_ = {x, y};
}

void TScreenWriter::setLook(const TSentLook& look, bool lineDrawing) {
    const bool ownColours = (look.fg < 0 && current_.fg >= 0) || (look.bg < 0 && current_.bg >= 0);
    // Attributes go off only all together, and so do the colours where the
    // terminal has no code for its own.
    if ((current_.attrs & ~look.attrs) != 0 ||
        (lineDrawing_ && !lineDrawing && codes_.lineDrawingOff.empty()) ||
        (ownColours && codes_.defaultColors.empty()))
        sendPlain();
    // This and all below compare with the state after a possible sendPlain(). From bold and
    // underline to bold, 9 & ~1 leaves 8, so everything goes off and bold is sent anew.
    if (lineDrawing != lineDrawing_) {
        out_ += lineDrawing ? codes_.lineDrawingOn : codes_.lineDrawingOff;
        lineDrawing_ = lineDrawing;
    }
    const std::uint8_t added = look.attrs & ~current_.attrs;
    if (added & kSentBold) out_ += codes_.bold;
    if (added & kSentDim) out_ += codes_.dim;
    if (added & kSentReverse) out_ += codes_.reverse;
    if (added & kSentUnderline) out_ += codes_.underline;
    current_.attrs = look.attrs;
    if ((look.fg < 0 && current_.fg >= 0) || (look.bg < 0 && current_.bg >= 0)) {
        out_ += codes_.defaultColors;
        // The code resets both colours, so one that is to stay is sent again below: from 7 on 4 to
        // 7 on the terminal's own, foreground 7 goes out a second time.
        current_.fg = current_.bg = -1;
    }
    if (look.fg >= 0 && look.fg != current_.fg && codes_.foreground) {
        out_ += codes_.foreground(look.fg);
        current_.fg = look.fg;
    }
    if (look.bg >= 0 && look.bg != current_.bg && codes_.background) {
        out_ += codes_.background(look.bg);
        current_.bg = look.bg;
    }
}

void TScreenWriter::sendPlain() {
    out_ += codes_.plain;
    if (lineDrawing_ && !codes_.plainEndsLineDrawing) out_ += codes_.lineDrawingOff;
    current_ = {};
    lineDrawing_ = false;
}

// Tries the narrower codes first and falls back on sendPlain() for whatever is still on; sends
// nothing when the terminal is already at rest.
void TScreenWriter::rest() {
    if ((current_.fg >= 0 || current_.bg >= 0) && !codes_.defaultColors.empty()) {
        out_ += codes_.defaultColors;
        current_.fg = current_.bg = -1;
    }
    if (current_.attrs == 0 && current_.fg < 0 && current_.bg < 0 && lineDrawing_ &&
        !codes_.lineDrawingOff.empty()) {
        out_ += codes_.lineDrawingOff;
        lineDrawing_ = false;
    }
    if (current_.attrs != 0 || current_.fg >= 0 || current_.bg >= 0 || lineDrawing_) sendPlain();
}

}  // namespace tui
