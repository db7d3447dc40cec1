#pragma once

#include <string>

namespace tui {

// Checks what an input line holds: while typing (isValidInput) and as a whole
// (isValid). valid() also tells the user when the text is not acceptable.
class TValidator {
  public:
    virtual ~TValidator() = default;
    virtual bool isValidInput(const std::string& text);
    virtual bool isValid(const std::string& text);
    virtual void error();
    bool valid(const std::string& text);
};

}  // namespace tui
