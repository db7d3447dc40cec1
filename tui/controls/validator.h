#pragma once

#include <string>

namespace tui {

enum : std::uint16_t { vsOk = 0, vsSyntax = 1 };
enum : std::uint16_t { voFill = 0x0001, voTransfer = 0x0002, voOnAppend = 0x0004 };

// Checks what an input line holds: while typing (isValidInput) and as a whole
// (isValid). valid() also tells the user when the text is not acceptable.
class TValidator {
  public:
    virtual ~TValidator() = default;
    virtual bool isValidInput(std::string& text, bool suppressFill);
    virtual bool isValid(const std::string& text);
    virtual void error();
    bool valid(const std::string& text);

    std::uint16_t status = vsOk;
    std::uint16_t options = 0;
};

}  // namespace tui
