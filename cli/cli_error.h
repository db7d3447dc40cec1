#pragma once

#include <stdexcept>
#include <string>

namespace cli {

// A failure of a command: the one line for stderr (without the program's
// name) and the exit code from the table in exit_status.h.
class TCliError : public std::runtime_error {
  public:
    TCliError(int code, const std::string& message) : std::runtime_error(message), code_(code) {}
    int code() const { return code_; }

  private:
    int code_;
};

}  // namespace cli
