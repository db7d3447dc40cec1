#include "tui/controls/input_line.h"

#include "tui/core/group.h"
#include "tui/core/keys.h"
#include "tui/core/text.h"

namespace tui {

TInputLine::TInputLine(const TRect& bounds, int maxLen, std::unique_ptr<TValidator> validator)
    : TView(bounds), maxLen_(maxLen), validator_(std::move(validator)) {
    state |= sfCursorVis;
    options |= ofSelectable | ofFirstClick;
}

void TInputLine::setValidator(std::unique_ptr<TValidator> validator) {
    validator_ = std::move(validator);
}

std::string TInputLine::text() const { return encodeUtf8(data_); }

void TInputLine::setText(const std::string& utf8) {
    data_ = decodeUtf8(utf8);
    if (static_cast<int>(data_.size()) > maxLen_) data_.resize(static_cast<std::size_t>(maxLen_));
    selectAll(true);
}

void TInputLine::selectAll(bool enable) {
    selStart_ = 0;
    selEnd_ = enable ? static_cast<int>(data_.size()) : 0;
    curPos_ = enable ? selEnd_ : 0;
    firstPos_ = 0;
    adjustView();
}

void TInputLine::adjustView() {
    const int room = std::max(size.x - 2, 1);
    if (curPos_ < firstPos_) firstPos_ = curPos_;
    if (curPos_ - firstPos_ >= room) firstPos_ = curPos_ - room + 1;
    if (firstPos_ < 0) firstPos_ = 0;
    setCursor(curPos_ - firstPos_ + 1, 0);
}

void TInputLine::draw(TDrawSurface& s) {
    const bool focused = state & sfFocused;
    const TColor normal = focused ? TColor::InputFocused : TColor::InputNormal;
    s.fill(getExtent(), U' ', normal);
    const int room = size.x - 2;
    for (int i = 0; i < room; ++i) {
        const int idx = firstPos_ + i;
        if (idx >= static_cast<int>(data_.size())) break;
        const bool sel = focused && idx >= selStart_ && idx < selEnd_;
        const char32_t c = data_[static_cast<std::size_t>(idx)];
        s.put(1 + i, 0, c < 0x20 ? U' ' : c, sel ? TColor::InputSelection : normal);
    }
    if (firstPos_ > 0) s.put(0, 0, U'◄', TColor::InputArrow);
    if (static_cast<int>(data_.size()) - firstPos_ > room)
        s.put(size.x - 1, 0, U'►', TColor::InputArrow);
}

bool TInputLine::acceptable(const std::u32string& candidate) {
    if (static_cast<int>(candidate.size()) > maxLen_) return false;
    if (!validator_) return true;
    std::string t = encodeUtf8(candidate);
    return validator_->isValidInput(t, false);
}

void TInputLine::deleteSelection() {
    if (selStart_ >= selEnd_) return;
    data_.erase(static_cast<std::size_t>(selStart_), static_cast<std::size_t>(selEnd_ - selStart_));
    curPos_ = selStart_;
    selStart_ = selEnd_ = 0;
}

bool TInputLine::insertChar(char32_t c) {
    std::u32string candidate = data_;
    int pos = curPos_;
    if (selStart_ < selEnd_) {
        candidate.erase(static_cast<std::size_t>(selStart_),
                        static_cast<std::size_t>(selEnd_ - selStart_));
        pos = selStart_;
    }
    candidate.insert(candidate.begin() + pos, c);
    // A refused character changes nothing at all, the selection included.
    if (!acceptable(candidate)) return false;
    data_ = std::move(candidate);
    curPos_ = pos + 1;
    selStart_ = selEnd_ = 0;
    return true;
}

void TInputLine::handleEvent(TEvent& event) {
    TView::handleEvent(event);
    if (!(state & sfSelected)) return;
    const int len = static_cast<int>(data_.size());
    if (event.what == evMouseDown) {
        const TPoint p = makeLocal(event.mouse.where);
        curPos_ = std::clamp(firstPos_ + p.x - 1, 0, len);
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
    if (aState & sfSelected) selectAll(enable);
}

void TInputLine::getData(TDataRecord& rec) { rec.push_back(text()); }

void TInputLine::setData(const TDataRecord& rec, std::size_t& index) {
    if (index < rec.size()) setText(rec[index]);
    ++index;
    if (!(state & sfSelected)) selectAll(false);
}

bool TInputLine::valid(std::uint16_t command) {
    if (!validator_ || command == cmValid || command == cmCancel || command == cmReleasedFocus)
        return true;
    if (validator_->valid(text())) return true;
    // The line that failed takes the focus, its window too.
    if (owner) {
        if (owner->options & ofSelectable) owner->select();
        select();
    }
    return false;
}

}  // namespace tui
