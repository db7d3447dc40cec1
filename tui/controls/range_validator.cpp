/*
 * Checks a number in two stages. The typing check looks at single characters, so it lets
 * unfinished text such as a lone sign through; the final check parses the whole text and compares
 * it with both limits, which are themselves allowed.
 */
#include "tui/controls/range_validator.h"

#include <cstdio>
#include <optional>

#include "text/decimal.h"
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
    const std::optional<long long> value = decimal::Parse(text, min_ < 0);
    // Text that does not parse leaves value empty and is refused before it is read.
    return value && *value >= min_ && *value <= max_;
}

void TRangeValidator::error() {
    char buf[96];
    std::snprintf(buf, sizeof buf, "Value not in the range %ld to %ld", min_, max_);
    MessageBox(buf, mfError | mfOKButton);
}

}  // namespace tui
