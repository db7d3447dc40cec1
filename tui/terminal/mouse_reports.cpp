#include "tui/terminal/mouse_reports.h"

namespace tui {

namespace {

using Status = TMouseDecode::Status;

// The largest cell a report may name, in either direction: no terminal is
// larger (the backend refuses one that is).
constexpr unsigned kMaxCell = 4096;
// A code beyond a byte's worth names no button xterm has.
constexpr unsigned kMaxCode = 255;

enum : unsigned { kRelease = 3, kShift = 4, kAlt = 8, kCtrl = 16, kMotion = 32, kWheel = 64 };

TMouseDecode cell(unsigned code, unsigned x, unsigned y, bool released, std::size_t length) {
    // 1 is the first column and row; 0 or one past the largest screen is off it.
    if (code > kMaxCode || x < 1 || y < 1 || x > kMaxCell || y > kMaxCell)
        return {Status::Dropped, length, {}};
    return {Status::Report,
            length,
            {code, {static_cast<int>(x - 1), static_cast<int>(y - 1)}, released}};
}

TMouseDecode oldForm(std::string_view bytes, bool atEnd) {
    if (bytes.size() < 6) {
        if (atEnd) return {Status::Dropped, bytes.size(), {}};
        return {Status::Incomplete, 0, {}};
    }
    const auto value = [&](std::size_t i) {
        const unsigned byte = static_cast<unsigned char>(bytes[i]);
        return byte >= 32 ? byte - 32 : kMaxCell + 1;  // below 32: no value at all
    };
    const unsigned code = value(3);
    return cell(code > kMaxCode ? kMaxCode + 1 : code, value(4), value(5), false, 6);
}

TMouseDecode sgrForm(std::string_view bytes, bool atEnd) {
    unsigned numbers[3] = {0, 0, 0};
    int count = 0;
    bool digits = false;
    for (std::size_t i = 3; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c >= '0' && c <= '9') {
            // Past the largest that makes sense, it only has to stay too large.
            if (numbers[count] <= 100000) numbers[count] = numbers[count] * 10 + (c - '0');
            digits = true;
        } else if (c == ';' && digits && count < 2) {
            ++count;
            digits = false;
        } else if ((c == 'M' || c == 'm') && digits && count == 2) {
            return cell(numbers[0], numbers[1], numbers[2], c == 'm', i + 1);
        } else {
            return {Status::NotMouse, 0, {}};
        }
    }
    if (atEnd) return {Status::NotMouse, 0, {}};
    return {Status::Incomplete, 0, {}};
}

}  // namespace

TMouseDecode decodeMouseReport(std::string_view bytes, bool atEnd) {
    if (bytes.size() < 3 || bytes[0] != '\x1b' || bytes[1] != '[') return {};
    if (bytes[2] == 'M') return oldForm(bytes, atEnd);
    if (bytes[2] == '<') return sgrForm(bytes, atEnd);
    return {};
}

void TMouseTracker::take(const TMouseReport& report, Clock::time_point now,
                         std::deque<TEvent>& out) {
    const TPoint where = report.where;
    const unsigned code = report.code & ~(kShift | kAlt | kCtrl);
    static constexpr std::uint8_t kButtonOf[3] = {mbLeftButton, mbMiddleButton, mbRightButton};
    if (code & kWheel) {
        // 64 up, 65 down; the sideways wheel and buttons 8 to 11 are none of ours.
        if (!(code & 128) && (code & kRelease) <= 1)
            out.push_back(TEvent::wheel(where, (code & kRelease) == 0 ? mwUp : mwDown));
    } else if (code & 128) {
        // Buttons 8 to 11: none of ours.
    } else if (report.released) {
        if ((code & kRelease) != kRelease)
            release(kButtonOf[code & kRelease], where, out);
        else
            releaseHeld(where, out);
    } else if ((code & kRelease) == kRelease && !(code & kMotion) && buttons_ != 0) {
        // The old form names no button: what was held is let go.
        releaseHeld(where, out);
    } else if ((code & kMotion) || (code & kRelease) == kRelease) {
        if (!(where == lastMouse_)) out.push_back(TEvent::mouseEvent(evMouseMove, where, buttons_));
    } else {
        press(kButtonOf[code & kRelease], where, now, out);
    }
    lastMouse_ = where;
}

void TMouseTracker::press(std::uint8_t button, TPoint where, Clock::time_point now,
                          std::deque<TEvent>& out) {
    TEvent e = TEvent::mouseEvent(evMouseDown, where, button);
    if (button == lastPressButton_ && where == lastPressAt_ &&
        now - lastPressTime_ <= kDoubleClickTime) {
        e.mouse.doubleClick = true;
        lastPressButton_ = 0;  // a third press starts over
    } else {
        lastPressButton_ = button;
        lastPressAt_ = where;
        lastPressTime_ = now;
    }
    buttons_ |= button;
    out.push_back(e);
}

void TMouseTracker::release(std::uint8_t button, TPoint where, std::deque<TEvent>& out) {
    buttons_ &= static_cast<std::uint8_t>(~button);
    out.push_back(TEvent::mouseEvent(evMouseUp, where, button));
}

void TMouseTracker::releaseHeld(TPoint where, std::deque<TEvent>& out) {
    for (const std::uint8_t b : {mbLeftButton, mbRightButton, mbMiddleButton})
        if (buttons_ & b) release(b, where, out);
}

}  // namespace tui
