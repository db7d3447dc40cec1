#pragma once

#include <optional>
#include <string_view>

// The one reader of typed numbers, for every place that reads one: the
// screens' fields, the command line's CHANGEs and field numbers, and the
// byte a committed text becomes.
namespace decimal {

// A value far beyond any range a field takes; a longer number reads as this
// (with its sign) instead of overflowing.
inline constexpr long long kBeyond = 1'000'000'000'001LL;

// What may stand before the digits. Each reader says which of these it takes.
struct TForm {
    bool plus = true;            // a leading "+"
    bool minus = false;          // a leading "-"
    bool leadingBlanks = false;  // blanks before the sign or the first digit
};

// The value of TEXT: decimal digits (leading zeros allowed) after what FORM
// allows. Nothing when TEXT is no such number (empty, a sign alone, any other
// character, a blank after the number).
std::optional<long long> Parse(std::string_view text, const TForm& form);

// As a field reads it: an optional "+", or "-" where ALLOW_MINUS.
inline std::optional<long long> Parse(std::string_view text, bool allowMinus) {
    return Parse(text, TForm{.plus = true, .minus = allowMinus});
}

}  // namespace decimal
