/*
 * Edits one line held as decoded characters in data_; curPos_, firstPos_ and the selection are
 * indexes into it, not byte offsets or screen cells. A typed character goes through withChar,
 * which builds the text as it would become, and acceptable, which judges it, before data_ is
 * replaced. After an edit or a cursor move adjustView has to run, since it scrolls the line and
 * places the screen cursor. The selection runs from selStart_ up to but not including selEnd_, and
 * is empty when the two are equal.
 */
#include "tui/controls/input_line.h"

#include "text/utf8.h"
#include "tui/core/group.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TInputLine::TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator)
    : TView(bounds), maxLen_(maxLen), validator_(std::move(validator)) {
    // TProgram::redraw shows the cursor only for a focused view that has sfCursorVis.
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

// The text already in the line is not checked here; the new validator first sees it at the next
// typed character or in valid.
void TInputLine::setValidator(std::unique_ptr<TValidator> validator) {
    validator_ = std::move(validator);
}

std::string TInputLine::text() const { return utf8::encodeBytes(data_); }

void TInputLine::setText(const std::string& bytes) {
    data_ = utf8::decodeBytes(bytes);
    // The cut counts characters, not bytes, and the validator is not asked: with a maxLen_ of 3,
    // "abcd" becomes "abc".
    if (static_cast<int>(data_.size()) > maxLen_) data_.resize(static_cast<std::size_t>(maxLen_));
    selectAll(true);
}

// Both ways start again from firstPos_ 0. Enabling puts the cursor at the end, so adjustView
// scrolls a long text to show its tail; disabling shows its beginning.
void TInputLine::selectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
    curPos_ = enable ? selEnd_ : 0;
    firstPos_ = 0;
    adjustView();
}

// An escape such as "\x1b" takes four cells; a character shown as itself counts as one.
int TInputLine::cellsOf(char32_t c) {
    return utf8::mustEscape(c) ? static_cast<int>(utf8::shownForm(c).size()) : 1;
}

int TInputLine::cellsBetween(int from, int to) const {
    int cells = 0;
    for (int i = from; i < to; ++i) cells += cellsOf(data_[static_cast<std::size_t>(i)]);
    return cells;
}

void TInputLine::adjustView() {
    // The first and last columns are kept for the scroll arrows.
    const int room = std::max(size.x - 2, 1);
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    if (firstPos_ < 0) firstPos_ = 0;
    // The cursor stays inside the line: what lies before it scrolls off.
    int before = cellsBetween(firstPos_, curPos_);
    // Stopping below room leaves a cell for a cursor that stands after the last character. With
    // size.x 10, room is 8: ten plain characters with the cursor at 10 scroll until firstPos_ is 3
    // and before is 7, which puts the cursor in column 8.
    while (before >= room && firstPos_ < curPos_)
        before -= cellsOf(data_[static_cast<std::size_t>(firstPos_++)]);
    setCursor(before + 1, 0);
}

void TInputLine::draw(TDrawSurface& s) {
    const bool focused = state & sfFocused;
    // The test runs on every draw with the whole text encoded anew, so it should be quick. Without
    // a test the field counts as unchanged.
    const bool changed = changedTest_ && changedTest_(text());
    const TColor normal = changed ? (focused ? TColor::InputChangedFocused : TColor::InputChanged)
                                  : (focused ? TColor::InputFocused : TColor::InputNormal);
    s.fill(getExtent(), U' ', normal);
    const int room = size.x - 2;
    const int len = static_cast<int>(data_.size());
    int x = 0;
    int idx = firstPos_;
    // idx counts characters and x counts cells; the two part ways at an escape.
    for (; idx < len && x < room; ++idx) {
        const bool sel = focused && idx >= selStart_ && idx < selEnd_;
        const TColor color = sel ? TColor::InputSelection : normal;
        const char32_t c = data_[static_cast<std::size_t>(idx)];
        // A control character or a stray byte shows as its escape, "\x1b".
        if (utf8::mustEscape(c))
            x += s.text(1 + x, 0, utf8::shownForm(c), color, room - x);
        else
            s.put(1 + x++, 0, c, color);
    }
    if (firstPos_ > 0) s.put(0, 0, U'◄', TColor::InputArrow);
    // Measured in cells, so that an escape cut off at the right edge brings up the arrow too:
    // seven plain characters and "\x1b" need 11 cells where room may be 8.
    if (cellsBetween(firstPos_, len) > room) s.put(size.x - 1, 0, U'►', TColor::InputArrow);
}

bool TInputLine::acceptable(const std::u32string& candidate) {
    // The length is that of the finished text, so a full line still takes a character that
    // replaces a selection.
    if (static_cast<int>(candidate.size()) > maxLen_) return false;
    if (!validator_) return true;
    std::string t = utf8::encodeBytes(candidate);
    return validator_->isValidInput(t);
}

// Deletions do not go through acceptable, so the text may be one the validator refuses until valid
// is called.
void TInputLine::deleteSelection() {
    if (selStart_ >= selEnd_) return;
    data_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
    selStart_ = selEnd_ = 0;
}

std::u32string TInputLine::withChar(char32_t c, int& pos) const {
    std::u32string candidate = data_;
    pos = curPos_;
    if (selStart_ < selEnd_) {
        candidate.erase(static_cast<std::size_t>(selStart_),
                        static_cast<std::size_t>(selEnd_ - selStart_));
        // The cursor may have stood at the end of the erased run, so the character goes in at its
        // start: "abcd" with "bc" selected and X typed gives "aXd", with pos 1.
        pos = selStart_;
    }
    candidate.insert(candidate.begin() + pos, c);
    return candidate;
}

// Only asks and changes nothing. TProgram::readEighthBitAlt uses the answer to tell a typed letter
// from an Alt key.
bool TInputLine::takesCharacter(char32_t c) {
    if (c < 0x20 || c == 0x7F || (asciiOnly_ && c >= 0x80)) return false;
    int pos = 0;
    return acceptable(withChar(c, pos));
}

// Control characters are not tested here, because handleEvent passes none on.
bool TInputLine::insertChar(char32_t c) {
    if (asciiOnly_ && c >= 0x80) return false;
    int pos = 0;
    std::u32string candidate = withChar(c, pos);
    // A refused character changes nothing at all, the selection included.
    if (!acceptable(candidate)) return false;
    data_ = std::move(candidate);
    curPos_ = pos + 1;
    selStart_ = selEnd_ = 0;
    return true;
}

void TInputLine::handleEvent(TEvent& event) {
    // Read before the base handles the event, since that may give the line the focus; afterwards a
    // first click would look like a later one.
    const bool hadFocus = state & sfFocused;
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;
    const int len = static_cast<int>(data_.size());
    if (event.what == evMouseDown && !hadFocus) {
        // A click that brings the focus selects the text, as Tab does, so
        // that typing replaces it; the next click places the cursor.
        selectAll(true);
        clearEvent(event);
        return;
    }
    if (event.what == evMouseDown) {
        // Before the character whose cells hold the click.
        const int target = makeLocal(event.mouse.where).x - 1;
        // Walks over whole characters while they end at or before the click. With "a", an escape
        // of four cells and "b", a click on the escape's second cell (target 2) stops at pos 1,
        // before the escape. A click past the text ends at len.
        int pos = std::clamp(firstPos_, 0, len), cells = 0;
        while (pos < len && cells + cellsOf(data_[static_cast<std::size_t>(pos)]) <= target)
            cells += cellsOf(data_[static_cast<std::size_t>(pos++)]);
        curPos_ = pos;
        selStart_ = selEnd_ = 0;
        adjustView();
        clearEvent(event);
        return;
    }
    if (event.what != evKeyDown) return;
    const std::uint16_t key = event.keyDown.keyCode;
    bool handled = true;
    switch (key) {
        case kbLeft:
            // The step starts from curPos_ even when text is selected: right after selectAll, Left
            // lands one before the end.
            if (curPos_ > 0) --curPos_;
            selStart_ = selEnd_ = 0;
            break;
        case kbRight:
            if (curPos_ < len) ++curPos_;
            selStart_ = selEnd_ = 0;
            break;
        case kbHome:
            curPos_ = 0;
            selStart_ = selEnd_ = 0;
            break;
        case kbEnd:
            curPos_ = len;
            selStart_ = selEnd_ = 0;
            break;
        case kbBack:
            if (selStart_ < selEnd_)
                deleteSelection();
            else if (curPos_ > 0) {
                data_.erase(static_cast<std::size_t>(curPos_ - 1), 1);
                --curPos_;
            }
            break;
        case kbDel:
            if (selStart_ < selEnd_)
                deleteSelection();
            else if (curPos_ < len)
                data_.erase(static_cast<std::size_t>(curPos_), 1);
            break;
        case kbCtrlY:
            data_.clear();
            curPos_ = 0;
            selStart_ = selEnd_ = 0;
            break;
        default:
            handled = false;
    }
    // A code with anything in its high byte is not taken as plain text, even when it carries a
    // character; kNonAsciiKey is let in by the next branch.
    if (!handled && event.keyDown.charCode >= 0x20 && event.keyDown.charCode != 0x7F &&
        (key & 0xFF00) == 0) {
        insertChar(event.keyDown.charCode);
        handled = true;
    } else if (!handled && key == TEvent::kNonAsciiKey && event.keyDown.charCode >= 0x80) {
        insertChar(event.keyDown.charCode);
        handled = true;
    }
    if (handled) {
        adjustView();
        clearEvent(event);
    }
}

void TInputLine::setState(std::uint16_t aState, bool enable) {
    TView::setState(aState, enable);
    // Gaining sfSelected marks the whole text; losing it drops the selection and scrolls back to
    // the start.
    if (aState & sfSelected) selectAll(enable);
}

void TInputLine::getData(TDataRecord& rec) { rec.push_back(text()); }

void TInputLine::setData(const TDataRecord& rec, std::size_t& index) {
    if (index < rec.size()) setText(rec[index]);
    // Moves on even when the record is too short, so that each line accounts for one string, as
    // getData pushes one.
    ++index;
    // setText has selected everything, which is taken back for a line that is not the selected
    // one.
    if (!(state & sfSelected)) selectAll(false);
}

bool TInputLine::valid(std::uint16_t command) {
    // A wrong text must not keep the user from cancelling or from moving to another field.
    if (!validator_ || command == cmValid || command == cmCancel || command == cmReleasedFocus)
        return true;
    if (validator_->valid(text())) return true;
    // The line that failed takes the focus, its window too, with its text
    // selected as on any first focus: the next character typed replaces it.
    if (owner) {
        if (owner->options & ofSelectable) owner->select();
        select();
    }
    // Repeated here for a line that was selected already, where select() may bring no change of
    // state.
    selectAll(true);
    return false;
}

}  // namespace tui
