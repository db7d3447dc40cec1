#pragma once

#include <string>
#include <string_view>

namespace tui {

// Decodes UTF-8; an invalid byte becomes U+FFFD so that no input can stall the decoder.
std::u32string decodeUtf8(std::string_view s);
std::string encodeUtf8(std::u32string_view s);
void appendUtf8(std::string& out, char32_t c);

// How a name (a file's, a path) is shown: its printable form, control
// characters and stray bytes escaped ("\x1b"), cut to at most maxChars
// characters, the last of them "…" where it was cut.
std::string shownName(std::string_view bytes, int maxChars);

// Columns a text with ~tilde~ marks takes on the screen, the marks not counted.
int hotTextWidth(std::string_view tildeText);
// The letter between the first pair of tildes, upper-cased, or 0.
char hotKeyOf(std::string_view tildeText);

}  // namespace tui
