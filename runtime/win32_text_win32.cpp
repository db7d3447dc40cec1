/*
 * Converts names between UTF-8 and UTF-16, asking the system first for the length and then for the
 * text, and gives long file names the form that Win32 calls accept.
 */
#include <windows.h>

#include "runtime/win32_text.h"

namespace rt::win32 {

std::wstring Widen(std::string_view utf8) {
    // The conversion calls refuse a length of 0, so empty text is answered here.
    if (utf8.empty()) return {};
    const int size = static_cast<int>(utf8.size());
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(length), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
    return wide;
}

std::string Narrow(std::wstring_view utf16) {
    if (utf16.empty()) return {};
    const int size = static_cast<int>(utf16.size());
    const int length =
        ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<std::size_t>(length), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, utf16.data(), size, narrow.data(), length, nullptr, nullptr);
    return narrow;
}

std::wstring SystemName(std::string_view utf8) {
    std::wstring wide = Widen(utf8);
    // MAX_PATH (260) counts the terminator, so a name of 259 characters still goes as it is.
    if (wide.size() < MAX_PATH || wide.rfind(LR"(\\?\)", 0) == 0) return wide;
    const DWORD size = ::GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
    if (size == 0) return wide;
    std::wstring full(size, L'\0');
    const DWORD length = ::GetFullPathNameW(wide.c_str(), size, full.data(), nullptr);
    // The size from the first call counts the terminator and this length does not, so a length not
    // below size means the path did not fit.
    if (length == 0 || length >= size) return wide;
    full.resize(length);
    // A share (\\server\name) takes the prefix's own form.
    if (full.rfind(LR"(\\)", 0) == 0) return LR"(\\?\UNC\)" + full.substr(2);
    return LR"(\\?\)" + full;
}

}  // namespace rt::win32
