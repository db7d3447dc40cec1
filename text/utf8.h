#pragma once

#include <string>
#include <string_view>

// UTF-8 for texts that are really bytes (file names, paths, messages naming
// them): decoding keeps every byte, so that what is decoded, edited and
// encoded again names the same file, and the shown form is always printable.
namespace utf8 {

// A byte that is not part of well-formed UTF-8 decodes to one of these code
// points (U+DC80 to U+DCFF, a lone surrogate that well-formed UTF-8 never
// holds) and encodes back to the very byte.
inline constexpr char32_t kByteBase = 0xDC00;
constexpr bool isRawByte(char32_t c) { return c >= kByteBase + 0x80 && c <= kByteBase + 0xFF; }

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF) decodes as usual; every other byte becomes its raw-byte code point.
std::u32string decodeBytes(std::string_view bytes);
// The inverse of decodeBytes: raw-byte code points become their bytes again.
std::string encodeBytes(std::u32string_view text);
void appendChar(std::string& out, char32_t c);

// True for what must not reach a terminal as it stands: the C0 controls,
// DEL, the C1 controls and raw bytes.
constexpr bool mustEscape(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || isRawByte(c);
}
// How c is shown: itself in UTF-8, or for what must be escaped "\xHH" for
// each of its bytes (ESC is "\x1b", the Latin-1 byte of "é" is "\xe9").
std::string shownForm(char32_t c);
void appendShown(std::string& out, char32_t c);
// The printable form of bytes: every character shown by shownForm.
std::string escape(std::string_view bytes);

}  // namespace utf8
