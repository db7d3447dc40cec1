/*
 * Converts between bytes and code points without losing a byte, and builds the printable form.
 * Decoding takes one well-formed sequence at a time, or a single stray byte as its raw code point.
 * appendChar is the way back, and the shown form uses it too, to get the bytes it has to escape.
 */
#include "text/utf8.h"

namespace utf8 {

namespace {

// The length of the well-formed sequence at the start of s, or 0.
std::size_t sequenceLength(std::string_view s) {
    const auto byte = [&s](std::size_t i) { return static_cast<unsigned char>(s[i]); };
    // s must not be empty; decodeBytes sees to that in its loop condition.
    const unsigned char lead = byte(0);
    if (lead < 0x80) return 1;
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    // Leads 0x80 to 0xC1 match no branch and give 0: they are continuation bytes, or could only
    // begin an overlong form.
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;   // no overlong forms
        if (lead == 0xED) high = 0x9F;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        // A smaller second byte would give a value below 0x10000, which fits in three bytes.
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
    } else {
        return 0;
    }
    // The size is tested first, so a sequence cut off by the end of the text is not read past it.
    if (s.size() < length || byte(1) < low || byte(1) > high) return 0;
    for (std::size_t i = 2; i < length; ++i)
        if ((byte(i) & 0xC0) != 0x80) return 0;
    return length;
}

constexpr char kHex[] = "0123456789abcdef";
}  // namespace

std::u32string decodeBytes(std::string_view bytes) {
    std::u32string out;
    // Each code point uses up at least one byte, so this is always enough.
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const std::size_t length = sequenceLength(bytes);
        const auto lead = static_cast<unsigned char>(bytes[0]);
        if (length == 0) {
            // ASCII has length 1, so lead is at least 0x80 here and the result lies in the
            // raw-byte range. Only this byte is dropped: E9 2E gives U+DCE9 and then ".".
            out.push_back(kByteBase + lead);
            bytes.remove_prefix(1);
            continue;
        }
        // Indexed by length: the bits of the lead byte that belong to the code point. For C3 A9
        // that is 0x03, and (0x03 << 6) | 0x29 = 0xE9.
        static constexpr unsigned char kLeadMask[] = {0, 0x7F, 0x1F, 0x0F, 0x07};
        char32_t c = lead & kLeadMask[length];
        for (std::size_t i = 1; i < length; ++i)
            c = (c << 6) | (static_cast<unsigned char>(bytes[i]) & 0x3Fu);
        out.push_back(c);
        bytes.remove_prefix(length);
    }
    return out;
}

void appendChar(std::string& out, char32_t c) {
    // Has to come before the range tests, or a raw byte would be written as a three-byte sequence.
    if (isRawByte(c)) {
        out.push_back(static_cast<char>(c - kByteBase));
    } else if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::string encodeBytes(std::u32string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) appendChar(out, c);
    return out;
}

void appendShown(std::string& out, char32_t c) {
    if (!mustEscape(c)) {
        appendChar(out, c);
        return;
    }
    std::string bytes;
    appendChar(bytes, c);
    // Escaped byte by byte: the control U+0085 is C2 85 in UTF-8 and shows as "\xc2\x85", while a
    // raw byte gives a single "\xHH".
    for (char b : bytes) {
        // Unsigned, because a negative char would give an index outside kHex.
        const auto v = static_cast<unsigned char>(b);
        out += "\\x";
        out += kHex[v >> 4];
        out += kHex[v & 0x0F];
    }
}

std::string shownForm(char32_t c) {
    std::string out;
    appendShown(out, c);
    return out;
}

std::string escape(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size());
    // Decoding first keeps well-formed characters whole, so only controls and stray bytes are
    // escaped.
    for (char32_t c : decodeBytes(bytes)) appendShown(out, c);
    return out;
}

}  // namespace utf8
