#include "tui/controls/range_validator.h"

#include <cstdio>

#include "tui/controls/message_box.h"

namespace tui {

TRangeValidator::TRangeValidator(long min, long max) : min_(min), max_(max) {}

bool TRangeValidator::isValidInput(const std::string& text) {
    for (char c : text) {
        const bool ok = (c >= '0' && c <= '9') || c == '+' || (c == '-' && min_ < 0);
        if (!ok) return false;
    }
    return true;
}

bool TRangeValidator::isValid(const std::string& text) {
    std::size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || (text[i] == '-' && min_ < 0))) {
        negative = text[i] == '-';
        ++i;
    }
    if (i == text.size()) return false;
    long long value = 0;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
        if (value > 1'000'000'000'000LL) return false;  // far beyond any long range we take
    }
    if (negative) value = -value;
    return value >= min_ && value <= max_;
}

void TRangeValidator::error() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Value not in the range %ld to %ld", min_, max_);
    MessageBox(buf, mfError | mfOKButton);
}

}  // namespace tui
