#include "tui/terminal/terminal_input.h"

#include <utility>

#include "tui/core/keys.h"
#include "tui/terminal/curses_tables.h"
#include "tui/terminal/key_decoder.h"

namespace tui {

namespace {

using Clock = TMouseTracker::Clock;

constexpr char kEsc = '\x1b';

void pushKey(std::deque<TEvent>& out, std::uint16_t keyCode) {
    if (keyCode != kbNoKey) out.push_back(TEvent::key(keyCode));
}

// The character at the start of BYTES in UTF-8 and its length; length 0
// when it is cut short, -1 in place of the character when it is no UTF-8.
std::pair<char32_t, std::size_t> decodeUtf8(std::string_view bytes) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned lead = byte(0);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    char32_t c = 0;
    char32_t least = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F, least = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F, least = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07, least = 0x10000;
    } else {
        return {char32_t(-1), 1};
    }
    for (std::size_t i = 1; i < length; ++i) {
        if (i >= bytes.size()) return {0, 0};
        if ((byte(i) & 0xC0) != 0x80) return {char32_t(-1), 1};
        c = c << 6 | (byte(i) & 0x3F);
    }
    // Too long a form, a surrogate, or past U+10FFFF.
    if (c < least || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return {char32_t(-1), 1};
    return {c, length};
}

}  // namespace

TTerminalInput::ByteChars TTerminalInput::latin1() {
    ByteChars chars{};
    for (std::size_t b = 0; b < chars.size(); ++b) chars[b] = static_cast<char32_t>(b);
    return chars;
}

TTerminalInput::TTerminalInput(TKeyTable keys, bool utf8, const ByteChars& byteChars)
    : keys_(std::move(keys)), utf8_(utf8), byteChars_(byteChars) {}

std::size_t TTerminalInput::take(std::string_view bytes, bool atEnd, Clock::time_point now,
                                 std::deque<TEvent>& out) {
    if (bytes.empty()) return 0;
    const TMouseDecode mouse = decodeMouseReport(bytes, atEnd);
    switch (mouse.status) {
        case TMouseDecode::Status::Report:
            mouse_.take(mouse.report, now, out);
            return mouse.length;
        case TMouseDecode::Status::Dropped:
            return mouse.length;
        case TMouseDecode::Status::Incomplete:
            return 0;
        case TMouseDecode::Status::NotMouse:
            break;
    }
    // The terminal's own keys, the longest first.
    const TKeyTable::Match key = keys_.match(bytes, atEnd);
    if (key.status == TKeyTable::Status::Incomplete) return 0;
    if (key.status == TKeyTable::Status::Key) {
        pushKey(out, key.keyCode);
        return key.length;
    }
    if (bytes[0] == kEsc) return takeEscape(bytes, atEnd, now, out);
    return takeCharacter(bytes, atEnd, out);
}

std::size_t TTerminalInput::takeEscape(std::string_view bytes, bool atEnd, Clock::time_point now,
                                       std::deque<TEvent>& out) {
    const std::string_view rest = bytes.substr(1);
    if (!rest.empty()) {
        // ESC before a mouse report or a key of the terminal's: Alt sent as a
        // prefix. The report is taken as it is, and so is the key, but for
        // the plain F1..F12, which become Alt-F1..Alt-F12.
        const TMouseDecode mouse = decodeMouseReport(rest, atEnd);
        if (mouse.status == TMouseDecode::Status::Incomplete) return 0;
        if (mouse.status == TMouseDecode::Status::Report) {
            mouse_.take(mouse.report, now, out);
            return mouse.length + 1;
        }
        if (mouse.status == TMouseDecode::Status::Dropped) return mouse.length + 1;
        const TKeyTable::Match key = keys_.match(rest, atEnd);
        if (key.status == TKeyTable::Status::Incomplete) return 0;
        if (key.status == TKeyTable::Status::Key) {
            std::uint16_t code = key.keyCode;
            for (int n = 1; n <= 12; ++n)
                if (code == functionKey(n, 0)) code = functionKey(n, 3);
            pushKey(out, code);
            return key.length + 1;
        }
        // ESC before a character beyond ASCII is the Esc key, and the
        // character comes next.
        if (static_cast<unsigned char>(rest[0]) >= 0x80) {
            pushKey(out, kbEsc);
            return 1;
        }
    }
    const TKeyDecoder::Result r = TKeyDecoder::decode(bytes, atEnd);
    if (r.status == TKeyDecoder::Status::Incomplete) return 0;
    if (r.status == TKeyDecoder::Status::Key) pushKey(out, r.keyCode);
    return r.length;
}

std::size_t TTerminalInput::takeCharacter(std::string_view bytes, bool atEnd,
                                          std::deque<TEvent>& out) {
    char32_t c = 0;
    std::size_t length = 1;
    if (utf8_) {
        const auto [decoded, size] = decodeUtf8(bytes);
        // Cut short: the rest is waited for, or dropped once it cannot come.
        if (size == 0) return atEnd ? bytes.size() : 0;
        if (decoded == char32_t(-1)) return 1;  // no character: dropped
        c = decoded;
        length = size;
    } else {
        c = byteChars_[static_cast<unsigned char>(bytes[0])];
    }
    // Enter, Tab, Backspace and Ctrl-A .. Ctrl-Z, as every backend reads them.
    if (const std::uint16_t key = keyOfControl(c); key != kbNoKey)
        pushKey(out, key);
    else if (!curses_tables::isControl(c))
        out.push_back(TEvent::character(c));
    return length;
}

}  // namespace tui
