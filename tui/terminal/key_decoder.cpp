#include "tui/terminal/key_decoder.h"

#include "tui/core/keys.h"

namespace tui {

namespace {

using Status = TKeyDecoder::Status;
using Result = TKeyDecoder::Result;

constexpr char kEsc = '\x1b';
constexpr std::uint16_t kNone = kbNoKey;

enum Modifier { modNone = 0, modShift = 1, modCtrl = 2, modAlt = 3 };

Result keyOf(std::uint16_t code, std::size_t length) {
    if (code == kbNoKey) return {Status::Unknown, kbNoKey, length};
    return {Status::Key, code, length};
}

// What is not whole yet is waited for, unless nothing more can come or it is
// as long as anything the decoder takes; then it is dropped.
Result incomplete(std::string_view bytes, bool atEnd) {
    if (atEnd || bytes.size() >= TKeyDecoder::kLongest)
        return {Status::Unknown, kbNoKey, bytes.size()};
    return {Status::Incomplete, kbNoKey, 0};
}

// xterm's modifier parameter: 1 + (Shift 1 | Alt 2 | Ctrl 4). Our key codes
// carry one modifier; Ctrl wins over Alt over Shift.
int modifierOf(int param) {
    const int bits = param > 1 ? param - 1 : 0;
    if (bits & 4) return modCtrl;
    if (bits & 2) return modAlt;
    if (bits & 1) return modShift;
    return modNone;
}

// The final letter of CSI/SS3 cursor and F1..F4 sequences.
std::uint16_t letterKey(char final, int modifier, bool ss3) {
    switch (final) {
        case 'A':
            return kbUp;
        case 'B':
            return kbDown;
        case 'C':
            return modifiedKey(kbRight, modifier);
        case 'D':
            return modifiedKey(kbLeft, modifier);
        case 'H':
            return modifiedKey(kbHome, modifier);
        case 'F':
            return modifiedKey(kbEnd, modifier);
        case 'P':
        case 'Q':
        case 'R':
        case 'S':
            return functionKey(final - 'P' + 1, modifier);
        case 'Z':
            return ss3 ? kbNoKey : kbShiftTab;
        case 'M':
            return ss3 ? kbEnter : kbNoKey;  // keypad Enter
        default:
            return kbNoKey;
    }
}

// The number of a "CSI n ~" sequence (vt220, xterm, rxvt).
std::uint16_t tildeKey(int n, int modifier) {
    switch (n) {
        case 1:
        case 7:
            return modifiedKey(kbHome, modifier);
        case 2:
            return modifiedKey(kbIns, modifier);
        case 3:
            return modifiedKey(kbDel, modifier);
        case 4:
        case 8:
            return modifiedKey(kbEnd, modifier);
        case 5:
            return kbPgUp;
        case 6:
            return kbPgDn;
        default:
            break;
    }
    if (n >= 11 && n <= 15) return functionKey(n - 10, modifier);
    if (n >= 17 && n <= 21) return functionKey(n - 11, modifier);
    if (n == 23 || n == 24) return functionKey(n - 12, modifier);
    // rxvt sends Shift-F3..F10 as 25, 26, 28, 29, 31..34.
    static constexpr int kRxvtShifted[] = {25, 26, 28, 29, 31, 32, 33, 34};
    for (int i = 0; i < 8; ++i)
        if (n == kRxvtShifted[i]) return functionKey(i + 3, modShift);
    return kbNoKey;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The parts of a CSI or SS3 sequence (ECMA-48): parameter bytes 0x30..0x3F,
// intermediate bytes 0x20..0x2F, one final byte 0x40..0x7E.
bool isParameter(char c) { return c >= 0x30 && c <= 0x3F; }
bool isIntermediate(char c) { return c >= 0x20 && c <= 0x2F; }
bool isFinal(char c) { return c >= 0x40 && c <= 0x7E; }

// Parameters, intermediates and the final byte of a CSI or SS3 sequence whose
// body starts at `start`. A sequence out of order (a parameter byte after an
// intermediate, a private marker or ':' among the numbers) still runs to its
// final byte and is dropped whole; any other byte breaks it off before it.
Result parseSequence(std::string_view bytes, std::size_t start, bool ss3, bool atEnd) {
    int params[2] = {0, 0};
    int count = 0;
    bool privateMarker = false;
    std::size_t i = start;
    for (; i < bytes.size() && isParameter(bytes[i]); ++i) {
        const char c = bytes[i];
        if (isDigit(c)) {
            if (count == 0) count = 1;
            if (count <= 2 && params[count - 1] < 10000)
                params[count - 1] = params[count - 1] * 10 + (c - '0');
        } else if (c == ';') {
            count = (count == 0 ? 1 : count) + 1;
        } else {  // ':' or one of < = > ?
            privateMarker = true;
        }
    }
    // rxvt ends Shift variants with '$' (an intermediate byte in ECMA-48).
    if (i < bytes.size() && bytes[i] == '$' && !ss3)
        return keyOf(privateMarker ? kNone : tildeKey(params[0], modShift), i + 1);
    bool malformed = false;
    for (; i < bytes.size() && (isIntermediate(bytes[i]) || isParameter(bytes[i])); ++i)
        if (isParameter(bytes[i])) malformed = true;
    // A reply with many parameters (device attributes, say) may be longer
    // than any key: it is waited for as a control string is.
    if (i >= bytes.size()) return incomplete(bytes, atEnd);
    const char final = bytes[i];
    const std::size_t length = i + 1;
    if (!isFinal(final)) return {Status::Unknown, kbNoKey, i};  // broken off
    // Mouse reports, terminal replies and the like.
    if (privateMarker || malformed) return {Status::Unknown, kbNoKey, length};
    const int modifier = modifierOf(count >= 2 ? params[1] : (ss3 ? params[0] : 0));
    switch (final) {
        case '~':
            return keyOf(ss3 ? kNone : tildeKey(params[0], modifier), length);
        case '^':
        case '@':
            return keyOf(ss3 ? kNone : tildeKey(params[0], modCtrl), length);  // rxvt Ctrl
        default:
            return keyOf(letterKey(final, modifier, ss3), length);
    }
}

// ESC and the second byte of a control string: DCS (P), SOS (X), OSC (]),
// PM (^), APC (_). Its body runs to the string terminator ESC \, or, for OSC,
// to BEL as well.
bool startsString(char second) {
    return second == 'P' || second == 'X' || second == ']' || second == '^' || second == '_';
}

// The control string that starts at bytes[0], dropped whole up to its
// terminator. An ESC inside that does not begin the terminator ends the
// string before it; the ESC starts what comes next.
Result skipString(std::string_view bytes, bool atEnd) {
    const bool belEnds = bytes[1] == ']';
    for (std::size_t i = 2; i < bytes.size(); ++i) {
        if (belEnds && bytes[i] == '\a') return {Status::Unknown, kbNoKey, i + 1};
        if (bytes[i] != kEsc) continue;
        if (i + 1 == bytes.size()) break;
        return {Status::Unknown, kbNoKey, bytes[i + 1] == '\\' ? i + 2 : i};
    }
    return incomplete(bytes, atEnd);
}

}  // namespace

TKeyDecoder::Result TKeyDecoder::decode(std::string_view bytes, bool atEnd) {
    if (bytes.empty()) return {Status::Incomplete, kbNoKey, 0};
    if (bytes[0] != kEsc) return {Status::Unknown, kbNoKey, 1};
    if (bytes.size() == 1) return atEnd ? keyOf(kbEsc, 1) : incomplete(bytes, atEnd);

    const char second = bytes[1];
    if (second == kEsc) return keyOf(kbEsc, 1);  // the first ESC stands alone
    if (second == '[') {
        if (bytes.size() == 2) return incomplete(bytes, atEnd);
        if (bytes[2] == '[') {  // linux console F1..F5: ESC [ [ A..E
            if (bytes.size() == 3) return incomplete(bytes, atEnd);
            const char c = bytes[3];
            return keyOf(c >= 'A' && c <= 'E' ? functionKey(c - 'A' + 1, modNone) : kNone, 4);
        }
        if (bytes[2] == 'M') {  // X10 mouse report: three raw bytes follow
            if (bytes.size() < 6) return incomplete(bytes, atEnd);
            return {Status::Unknown, kbNoKey, 6};
        }
        return parseSequence(bytes, 2, false, atEnd);
    }
    if (second == 'O') {
        // ESC O alone is Alt-O; otherwise SS3.
        if (bytes.size() == 2) return atEnd ? keyOf(kbAltO, 2) : incomplete(bytes, atEnd);
        return parseSequence(bytes, 2, true, atEnd);
    }
    if (startsString(second) && (bytes.size() > 2 || !atEnd)) {
        // ESC P and ESC X alone are Alt-Shift-P and Alt-Shift-X; with more
        // bytes behind them in the same burst, the start of a string.
        if (bytes.size() == 2) return {Status::Incomplete, kbNoKey, 0};
        return skipString(bytes, atEnd);
    }
    return keyOf(getAltCode(static_cast<unsigned char>(second)), 2);
}

}  // namespace tui
