/*
 * Accepts every text by default; valid calls error only after isValid refuses, so a derived class
 * overrides just what it needs.
 */
#include "tui/controls/validator.h"

namespace tui {

bool TValidator::isValidInput(const std::string&) { return true; }
bool TValidator::isValid(const std::string&) { return true; }
void TValidator::error() {}

bool TValidator::valid(const std::string& text) {
    if (isValid(text)) return true;
    error();
    return false;
}

}  // namespace tui
