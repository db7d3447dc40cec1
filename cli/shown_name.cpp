/*
 * Makes names of any bytes printable, as escaped text or as JSON. Both functions decode the bytes
 * first, which tells stray bytes from real characters.
 */
#include "cli/shown_name.h"

#include "text/utf8.h"

namespace cli {

std::string Shown(std::string_view bytes) {
    std::string out;
    for (const char32_t c : utf8::decodeBytes(bytes)) {
        if (c == U'\\') {
            out += "\\\\";
        } else {
            utf8::appendShown(out, c);
        }
    }
    return out;
}

void PutName(TJson& object, const std::string& key, std::string_view bytes) {
    std::string text;
    bool stray = false;
    for (const char32_t c : utf8::decodeBytes(bytes)) {
        stray = stray || utf8::isRawByte(c);
        utf8::appendChar(text, utf8::isRawByte(c) ? U'\uFFFD' : c);
    }
    object[key] = text;
    if (!stray) return;
    constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (const char b : bytes) {
        // char may be signed, and a negative one would index outside kHex. Byte 0xe9 gives 14 and
        // 9, so "e9".
        const auto byte = static_cast<unsigned char>(b);
        hex += kHex[byte >> 4];
        hex += kHex[byte & 0xF];
    }
    object[key + "_bytes"] = hex;
}

}  // namespace cli
