#pragma once

#include <cstdint>

#include "tui/controls/validator.h"

namespace tui {

// Accepts a whole decimal number within [min, max]: while typing only digits
// and "+" (and "-" when negative numbers are in range); an out-of-range text
// shows "Value not in the range MIN to MAX".
class TRangeValidator : public TValidator {
  public:
    TRangeValidator(long min, long max);

    bool isValidInput(const std::string& text) override;
    bool isValid(const std::string& text) override;
    void error() override;

    long min() const { return min_; }
    long max() const { return max_; }

  private:
    long min_;
    long max_;
};

}  // namespace tui
