/*
 * Strips the blanks and the sign that the form allows, then builds the value digit by digit,
 * capped at kBeyond.
 */
#include "text/decimal.h"

#include <algorithm>

namespace decimal {

std::optional<long long> Parse(std::string_view text, const TForm& form) {
    if (form.leadingBlanks) text.remove_prefix(std::min(text.find_first_not_of(' '), text.size()));
    bool negative = false;
    if (!text.empty() && ((text[0] == '+' && form.plus) || (text[0] == '-' && form.minus))) {
        negative = text[0] == '-';
        text.remove_prefix(1);
    }
    if (text.empty()) return std::nullopt;
    long long value = 0;
    for (const char c : text) {
        if (c < '0' || c > '9') return std::nullopt;
        // Growth stops near ten times kBeyond, so nothing overflows, yet later characters are
        // still checked.
        if (value < kBeyond) value = value * 10 + (c - '0');
    }
    if (value > kBeyond) value = kBeyond;
    return negative ? -value : value;
}

}  // namespace decimal
