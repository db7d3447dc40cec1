#pragma once

#include <optional>
#include <string_view>

// Numbers as the number fields take them, for every place that reads one.
namespace decimal {

// A value far beyond any range a field takes; a longer number reads as this
// (with its sign) instead of overflowing.
inline constexpr long long kBeyond = 1'000'000'000'001LL;

// The value of TEXT: decimal digits after an optional "+", or "-" where
// ALLOW_MINUS. Nothing when TEXT is no such number (empty, a sign alone, any
// other character).
std::optional<long long> Parse(std::string_view text, bool allowMinus);

}  // namespace decimal
