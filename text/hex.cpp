/*
 * Writes each byte's high half first, then its low.
 */
#include "text/hex.h"

namespace hex {

std::string Lower(std::string_view bytes) {
    constexpr char kDigits[] = "0123456789abcdef";
    std::string digits;
    digits.reserve(2 * bytes.size());
    for (const char b : bytes) {
        // A negative char would index before the start of kDigits.
        const auto byte = static_cast<unsigned char>(b);
        digits += kDigits[byte >> 4];
        digits += kDigits[byte & 0xF];
    }
    return digits;
}

}  // namespace hex
