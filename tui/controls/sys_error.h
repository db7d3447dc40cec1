#pragma once

#include <string>

namespace tui {

// The prompt for a critical disk error: the problem and Retry or Cancel.
// True when the user chose Retry. Without a running program it answers Cancel.
bool SystemErrorRetry(const std::string& problem);

}  // namespace tui
