#pragma once
// Names cross the Win32 boundary as UTF-16; inside the program they are UTF-8.

#include <string>
#include <string_view>

namespace rt::win32 {

// UTF-8 to UTF-16; bytes that are not UTF-8 become U+FFFD.
std::wstring Widen(std::string_view utf8);
// UTF-16 to UTF-8; a lone surrogate becomes U+FFFD.
std::string Narrow(std::wstring_view utf16);
// A file's name as the Win32 calls take it: UTF-16, and past MAX_PATH made
// absolute with the "\\?\" prefix, which lifts that limit.
std::wstring SystemName(std::string_view utf8);

}  // namespace rt::win32
