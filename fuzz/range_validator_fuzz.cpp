// The numeric input check of the value fields against a reference.
//
// Byte 0 picks the range [0, max] with max one of the screens' maxima
// (20, 100, 255); the rest is the text. valid() and error() are left alone:
// they talk to the user.

#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz/fuzz_support.h"
#include "tui/controls/range_validator.h"

namespace {

using fuzz_support::Require;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// An optional single '+', then one or more digits and nothing else, the value
// within [0, max]. The value is compared without ever overflowing.
bool ReferenceValid(const std::string& text, long max) {
    std::size_t i = 0;
    if (i < text.size() && text[i] == '+') ++i;
    if (i == text.size()) return false;
    long value = 0;
    bool tooBig = false;
    for (; i < text.size(); ++i) {
        if (!IsDigit(text[i])) return false;
        if (!tooBig) {
            value = value * 10 + (text[i] - '0');
            if (value > max) tooBig = true;
        }
    }
    return !tooBig;
}

bool ReferenceValidInput(const std::string& text) {
    for (const char c : text) {
        if (!IsDigit(c) && c != '+') return false;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    static constexpr long kMaxima[] = {20, 100, 255};
    const long max = kMaxima[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);

    tui::TRangeValidator validator(0, max);
    Require(validator.min() == 0 && validator.max() == max);
    Require(validator.isValid(text) == ReferenceValid(text, max));

    std::string typed = text;
    Require(validator.isValidInput(typed) == ReferenceValidInput(text));
    Require(typed == text);  // a pure check: the text is not altered
    return 0;
}
