// The byte-keeping UTF-8 of file names and messages, on any bytes.
//
// Decoding is checked against the C library's UTF-8 decoder (glibc's, in the
// C.UTF-8 locale, less what lies past U+10FFFF); encoding must give back the
// very bytes; the escaped form must be UTF-8 without anything a terminal
// would take as a command, and leave printable UTF-8 as it is.

#include <clocale>
#include <cstddef>
#include <cstdint>
#include <cwchar>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "text/utf8.h"

namespace {

using fuzz_support::Require;

// What the C library makes of the bytes, a raw-byte code point where it finds no character.
std::u32string ReferenceDecode(std::string_view bytes) {
    std::u32string out;
    while (!bytes.empty()) {
        std::mbstate_t state{};
        wchar_t c = 0;
        const std::size_t n = std::mbrtowc(&c, bytes.data(), bytes.size(), &state);
        if (n == 0) {  // a zero byte
            out.push_back(0);
            bytes.remove_prefix(1);
        } else if (n > bytes.size() || static_cast<char32_t>(c) > 0x10FFFF) {
            out.push_back(utf8::kByteBase + static_cast<unsigned char>(bytes[0]));
            bytes.remove_prefix(1);
        } else {
            out.push_back(static_cast<char32_t>(c));
            bytes.remove_prefix(n);
        }
    }
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    Require(std::setlocale(LC_ALL, "C.UTF-8") != nullptr);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::u32string decoded = utf8::decodeBytes(bytes);
    Require(decoded == ReferenceDecode(bytes));
    Require(utf8::encodeBytes(decoded) == bytes);

    bool printable = true;
    for (const char32_t c : decoded) printable = printable && !utf8::mustEscape(c);
    const std::string shown = utf8::escape(bytes);
    Require(printable == (shown == bytes));
    for (const char32_t c : utf8::decodeBytes(shown)) Require(!utf8::mustEscape(c));
    return 0;
}
