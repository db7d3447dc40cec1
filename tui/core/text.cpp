/*
 * Converts between UTF-8 bytes and code points through the utf8 helpers, shortens names for
 * display, and reads the width and hot letter of ~tilde~ texts.
 */
#include "tui/core/text.h"

#include <algorithm>
#include <cctype>

#include "text/utf8.h"

namespace tui {

std::u32string decodeUtf8(std::string_view s) {
    std::u32string out = utf8::decodeBytes(s);
    for (char32_t& c : out)
        if (utf8::isRawByte(c)) c = 0xFFFD;
    return out;
}

void appendUtf8(std::string& out, char32_t c) { utf8::appendChar(out, c); }

std::string encodeUtf8(std::u32string_view s) { return utf8::encodeBytes(s); }

std::string shownName(std::string_view bytes, int maxChars) {
    std::u32string shown = utf8::decodeBytes(utf8::escape(bytes));
    // A name cut short ends in a marker, so that it is not taken for another.
    if (static_cast<int>(shown.size()) > maxChars) {
        // One place is kept for the marker: with maxChars 5, seven characters become four and the
        // marker; with 0 or less nothing is left.
        shown.resize(static_cast<std::size_t>(std::max(maxChars - 1, 0)));
        if (maxChars > 0) shown += U'\u2026';
    }
    return utf8::encodeBytes(shown);
}

int hotTextWidth(std::string_view tildeText) {
    int n = 0;
    for (char32_t c : decodeUtf8(tildeText))
        if (c != '~') ++n;
    return n;
}

char hotKeyOf(std::string_view tildeText) {
    const auto p = tildeText.find('~');
    // Without a tilde, or with the first one at the very end, there is no hot letter.
    if (p == std::string_view::npos || p + 1 >= tildeText.size()) return 0;
    return static_cast<char>(std::toupper(static_cast<unsigned char>(tildeText[p + 1])));
}

}  // namespace tui
